#pragma once

#include "engine_state.h"
#include "judgement.h"

#include <vector>

namespace kvirla::discover {

// Judges the orbits from `starts` in the AVX2 lanes, two at a time: each
// judgement's orbit in one lane and, once past its transient, its shadow in
// the next. The orbits may differ in their points, generators and real
// values, in nothing else a step reads. Every point is the engine's, so every
// verdict is the one the x87 unit's steps give. Needs AVX2 with FMA.
std::vector<Verdict> examineInLanes(const std::vector<EngineState>& starts, bool icon,
                                    int transientSteps, int measuredSteps);

} // namespace kvirla::discover
