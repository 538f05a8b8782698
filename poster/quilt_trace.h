#pragma once

#include "engine_state.h"
#include "options.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kvirla::poster {

// One step of a quilt poster's orbit: its pass (0 the first step from the
// state), the point, and the pixel of the poster's cell it falls in (of the
// cell's lower half, for a hexagonal quilt, which is what the poster counts).
struct OrbitStep {
    std::int64_t pass = 0;
    Real6 x, y;
    std::int64_t column = 0, row = 0;
    bool drawn = false; // past the settling passes, so counted
};

// Follows the orbit a quilt poster's first chunk follows from `start`, with
// the engine's own steps: its settling passes, then `points` points, handing
// each step to `each` until it returns false. For checking the maps from
// outside: the poster's later chunks start elsewhere on the orbit. Returns
// the engine's message where a step fails, or no message.
Message traceQuiltOrbit(const EngineState& start, const Options& options, std::uint64_t points,
                        const std::function<bool(const OrbitStep&)>& each);

} // namespace kvirla::poster
