#pragma once

#include "control_surface.h"
#include "engine_state.h"

#include <cstdint>

namespace kvirla {

// Watches every pass of the plot runs it is given to. Only tools that record
// a run install one; without it the run takes a loop that has no call at all.
class PlotObserver {
public:
    virtual ~PlotObserver() = default;
    virtual void runStarted() {}
    virtual void pass(std::int64_t pass, Real6 x, Real6 y, std::int64_t px, std::int64_t py,
                      bool drawn) = 0;
    virtual void runEnded() {}
};

// "Skapa Fraktal": Iterations + 1 map steps, each point mapped to a pixel and,
// from the 52nd point on, set in the foreground colour. However the run ends,
// the cursors go back to the default one and AreaWidth, AreaHeight, CentreX to
// their standing values before an error goes on to the caller.
void PlotRun(EngineState& s, ControlSurface& surface, PlotObserver* observer = nullptr);

// The points before this pass only settle the orbit; they are not drawn.
inline constexpr std::int64_t FirstDrawnPass = 51;

} // namespace kvirla
