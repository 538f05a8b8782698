/*
 * Runs the checks of a poster in a fixed order and returns at the first refusal; the layout
 * changes the caller's request, and the steps after it read the options as it left them.
 */
#include "poster_plan.h"

#include "orbit_colour.h"
#include "poster_shots.h"
#include "quilt_layout.h"

namespace kvirla {

PosterPlan planPoster(PosterRequest& request, const EngineState& state, int asked,
                      poster::Drawn drawn, std::uint64_t reserved) {
    PosterPlan plan;
    poster::Options& o = request.options;
    if ((plan.refusal = poster::layOutFor(o, state))) {
        return plan;
    }
    if ((plan.refusal = poster::whyNotColoured(o, state))) {
        return plan;
    }
    // The memory with the layout known: a quilt's cell and tiles.
    const poster::Threads fit = poster::threadsFor(o, asked, reserved);
    if (fit.refusal) {
        plan.refusal = poster::refusalMessage(*fit.refusal, o, drawn);
        return plan;
    }
    plan.threads = fit.count;
    // The thread count is already set when this refuses, so callers go by `refusal` and not by the
    // other fields.
    plan.refusal = posterShots(state, request, plan.shots);
    return plan;
}

} // namespace kvirla
