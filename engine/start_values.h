#pragma once

#include "real6.h"

namespace kvirla {

// Constants of the engine that are kept as 6-byte reals. Each is the 6-byte
// value nearest to its decimal.
inline Real6 IconStartX() {
    return Real6::fromBytes({0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23});
} // 0.01
inline Real6 IconStartY() {
    return Real6::fromBytes({0x78, 0x54, 0xE3, 0xA5, 0x9B, 0x44});
} // 0.003
inline Real6 PiApproximation() {
    return Real6::keep(355.0L / 113.0L);
}

// Extended constants of the scale controls: the extended values nearest to
// 0.1 and 0.01, not 6-byte ones.
inline constexpr long double ZoomStep = 0.1L;
inline constexpr long double ScaleBarUnit = 0.01L;

// The view constants that stand except between a pattern that changes them
// and the end of the next plot run.
inline constexpr int StandingAreaWidth = 680;
inline constexpr int StandingAreaHeight = 480;
inline constexpr int StandingCentreX = 300;

} // namespace kvirla
