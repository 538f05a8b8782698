#pragma once

#include "control_surface.h"
#include "engine_state.h"

namespace kvirla {

// PixelFactor := Round((AreaWidth - CentreX) / (Zoom * 2)).
void UpdatePixelFactor(EngineState& s);

// Scroll bars back to 100, 50, 0 (each running its handler if it moves), then
// ShiftX := 0 and ShiftY := -50.
void ResetView(EngineState& s, ControlSurface& surface);

// Scale controls in view, Mode 1, the orbit back at the icon start point.
void EnterIconMode(EngineState& s, ControlSurface& surface);

// Variant buttons in view, Mode 2; the point stays where it is.
void EnterSymmetricMode(EngineState& s, ControlSurface& surface);

} // namespace kvirla
