#pragma once

#include "engine_state.h"
#include "examine.h"
#include "fp_errors.h"
#include "orbit_lanes.h"

#include <memory>

namespace kvirla::discover {

// The exact engine's orbit for the judgement, whose shadow takes its steps
// beside it in the AVX2 lanes: the two share one set of lanes, and the pair
// costs one step of the lanes instead of two of the x87 unit. Alone (the
// transient) it steps in the x87 unit. The points are the engine's either
// way, bit for bit.
template <bool Icon> struct LaneOrbit : EngineOrbit<Icon> {
    std::shared_ptr<lanes::OrbitLanes> lanes; // the orbit's and its shadow's

    explicit LaneOrbit(const EngineState& start)
        : EngineOrbit<Icon>{start}, lanes(std::make_shared<lanes::OrbitLanes>(start)) {}
};

// The orbit's step and then the shadow's, as the judgement takes them: the
// orbit's error is raised before the shadow's.
template <bool Icon> void advanceBoth(LaneOrbit<Icon>& orbit, LaneOrbit<Icon>& shadow) {
    lanes::OrbitLanes& side = *orbit.lanes;
    side.load(0, orbit.s);
    side.load(1, shadow.s);
    double x[lanes::Width], y[lanes::Width];
    side.advance(1, x, y);
    for (int lane = 0; lane < 2; ++lane) {
        if (side.failedStep(lane) >= 0) {
            throw FloatingPointError(side.error(lane));
        }
    }
    for (LaneOrbit<Icon>* o : {&orbit, &shadow}) {
        const int lane = o == &orbit ? 0 : 1;
        o->s.X.setKept(x[lane]);
        o->s.Y.setKept(y[lane]);
        o->s.RandSeed = side.seed(lane);
    }
}

} // namespace kvirla::discover
