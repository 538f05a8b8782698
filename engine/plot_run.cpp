#include "plot_run.h"

#include "orbit_step.h"
#include "round.h"
#include "start_values.h"

namespace kvirla {

namespace {

template <bool Observed>
void makePasses(EngineState& s, std::int32_t n, const PixelTarget& target, std::uint32_t rgb,
                PlotObserver* observer) {
    for (std::int64_t c = 0; c <= n; ++c) {
        AdvanceOrbit(s);
        // The shifts are added as integers after rounding; 64 bits so that a
        // point near the edge of the 32-bit range cannot wrap into view.
        const std::int64_t px =
            std::int64_t{Round((s.X * s.Zoom) * s.PixelFactor + s.CentreX)} + s.ShiftX;
        const std::int64_t py =
            std::int64_t{Round(s.AreaHeight - (s.Y + s.Zoom) * s.PixelFactor)} + s.ShiftY;
        const bool drawn = c >= FirstDrawnPass;
        if (drawn) {
            target.set(px, py, rgb);
        }
        if constexpr (Observed) {
            observer->pass(c, s.X, s.Y, px, py, drawn);
        }
    }
}

} // namespace

void PlotRun(EngineState& s, ControlSurface& surface, PlotObserver* observer) {
    surface.setPlotCursors(true);
    const PixelTarget target = surface.beginPicture();
    // Nothing can change the colour while the run lasts, so it is read once.
    const std::uint32_t rgb = surface.foregroundRgb();
    const std::int32_t n = s.Iterations;

    auto finish = [&] {
        surface.endPicture();
        surface.setPlotCursors(false);
        s.AreaWidth = StandingAreaWidth;
        s.AreaHeight = StandingAreaHeight;
        s.CentreX = StandingCentreX;
        if (observer) {
            observer->runEnded();
        }
    };

    if (observer) {
        observer->runStarted();
    }
    try {
        if (observer) {
            makePasses<true>(s, n, target, rgb, observer);
        } else {
            makePasses<false>(s, n, target, rgb, nullptr);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace kvirla
