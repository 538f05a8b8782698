#pragma once

#include "real6.h"

#include <array>
#include <cstdint>

namespace kvirla {

inline constexpr int RotationTableSize = 100;

// Everything the engine knows, under the names every routine uses. The
// program keeps one instance for its whole run; tests, benchmarks and the
// pictures of the information windows make their own, so nothing but the
// user's actions moves the program's orbit or its random sequence.
//
// Every member starts at zero; the main window's creation gives the start
// values the user first meets.
struct EngineState {
    std::int32_t Iterations = 0;
    Real6 X, Y;
    Real6 NextX, NextY;
    Real6 Lambda, Alpha, Beta, Gamma, Omega;
    Real6 A11, A12, A21, A22, B1, B2;
    std::int32_t Degree = 0;
    Real6 Zoom;
    Real6 PiValue;
    std::int32_t AreaWidth = 0;
    std::int32_t AreaHeight = 0;
    std::int32_t CentreX = 0;
    std::int32_t ShiftX = 0;
    std::int32_t ShiftY = 0;
    std::int32_t PixelFactor = 0;
    // 1 icon mode, 2 symmetric mode; 3 and 4 a square and a hexagonal quilt,
    // which only the tool and the explorer set.
    std::int32_t Mode = 0;
    std::int32_t Reflect = 0;
    std::int32_t SkipRotateX = 0;
    std::int32_t SkipRotateY = 0;
    std::array<Real6, RotationTableSize> SinTable{};
    std::array<Real6, RotationTableSize> CosTable{};
    std::int32_t LoopCounter = 0;
    // The seed of Random: zero at start and never seeded from anything else,
    // so the same actions give the same picture in every run.
    std::uint32_t RandSeed = 0;
    // A quilt's whole multiple of the point and its shift (0 or 1/2), beside
    // Lambda to Omega, which it shares with the icon map.
    std::int32_t QuiltM = 0;
    Real6 QuiltV;
};

// Random(n): a linear congruential generator; returns floor(seed * n / 2^32)
// from the advanced seed, so 0 <= result < n for n >= 1. The count is taken as
// an unsigned 32-bit number, which is what the multiply does with a negative n.
inline std::uint32_t Random(EngineState& s, std::int32_t n) {
    s.RandSeed = s.RandSeed * 134775813u + 1u;
    return std::uint32_t((std::uint64_t(s.RandSeed) * std::uint32_t(n)) >> 32);
}

} // namespace kvirla
