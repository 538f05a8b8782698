/*
 * Works out the pixel scale from the zoom and switches the engine between Mode 1 and Mode 2. Both
 * switches set the controls and Mode first and end in ResetView, so a scroll bar handler that runs
 * there meets the new mode. UpdatePixelFactor is called by neither.
 */
#include "view.h"

#include "round.h"
#include "start_values.h"

namespace kvirla {

void UpdatePixelFactor(EngineState& s) {
    const std::int32_t d = s.AreaWidth - s.CentreX;
    const long double twiceZoom = s.Zoom * 2;
    if (twiceZoom == 0) {
        // 0/0 is the invalid operation, anything else over zero the division error.
        if (d == 0) {
            throw InvalidFloatingPointOperation();
        }
        throw FloatingPointDivisionByZero();
    }
    // With AreaWidth 680, CentreX 300 and Zoom 76 this is 380 / 152 = 2.5, kept as 2, the even
    // neighbour. A throw leaves PixelFactor as it was.
    s.PixelFactor = Round(d / twiceZoom);
}

void ResetView(EngineState& s, ControlSurface& surface) {
    surface.setScrollBar1Position(100);
    surface.setScrollBar2Position(50);
    surface.setScrollBar3Position(0);
    // Set after the bars, so these values stand whatever a handler did to the shifts.
    s.ShiftX = 0;
    s.ShiftY = -50;
}

void EnterIconMode(EngineState& s, ControlSurface& surface) {
    using C = ControlSurface::Control;
    surface.setControlVisible(C::RadioGroup1, false);
    surface.setControlVisible(C::GroupBox1, true);
    surface.setControlVisible(C::SpinButton1, true);
    surface.setControlVisible(C::ScrollBar1, true);
    s.Mode = 1;
    s.X = IconStartX();
    s.Y = IconStartY();
    ResetView(s, surface);
}

void EnterSymmetricMode(EngineState& s, ControlSurface& surface) {
    using C = ControlSurface::Control;
    surface.setControlVisible(C::GroupBox1, false);
    surface.setControlVisible(C::SpinButton1, false);
    surface.setControlVisible(C::ScrollBar1, false);
    surface.setControlVisible(C::RadioGroup1, true);
    s.Mode = 2;
    ResetView(s, surface);
}

} // namespace kvirla
