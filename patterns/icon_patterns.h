#pragma once

#include "control_surface.h"
#include "decimal.h"
#include "engine_state.h"

#include <array>
#include <cstdint>

namespace kvirla {

// One named parameter set of the icon map. The reals are written as their
// decimals and kept as the nearest 6-byte values when a command loads them.
struct IconPattern {
    const char* item;    // the menu item's name
    const char* caption; // the menu item's caption, with its access key
    int colour;          // palette index of the colour grid
    std::int32_t iterations;
    std::int32_t degree;
    Decimal lambda, alpha, beta, gamma, omega;
    Decimal zoom;
};

// The icon the program starts with, before any menu command.
extern const IconPattern StartupIcon;

// The "Ikoner" menu, in menu order.
extern const std::array<IconPattern, 11> IconPatterns;

// Iterations, Degree and the five coefficients of a pattern, nothing else.
void StoreIconValues(EngineState& s, const IconPattern& pattern);

// An "Ikoner" command: icon mode, the pattern's colour and values, its Zoom,
// and the pixel factor that goes with it.
void LoadIconPattern(EngineState& s, ControlSurface& surface, const IconPattern& pattern);

// The engine's part of the main window's creation: the angle constant, icon
// mode, yellow, the start-up icon and the standing view constants.
void LoadStartValues(EngineState& s, ControlSurface& surface);

} // namespace kvirla
