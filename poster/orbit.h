#pragma once

#include "engine_state.h"
#include "hit_grid.h"
#include "orbit_step.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

namespace kvirla::poster {

// Points are drawn in blocks, between which a run looks whether it should
// stop and tells how far it has come.
inline constexpr std::uint64_t BlockPoints = 1 << 16;

// What one orbit did: how many of its points it drew, and whether it ended
// early.
struct OrbitOutcome {
    std::uint64_t drawn = 0;
    bool stopped = false;
    std::string error; // the engine's message, when a step failed
};

// Settles the orbit for `settle` passes and then counts `count` points into
// the grid, as the plot run does: map step, X := NextX, Y := NextY, the pixel.
// The map is chosen once for the run, as the mode cannot change during it;
// the steps are inlined into this loop, so the point stays in registers.
template <bool Icon, typename Mapping, bool MapWhileSettling>
OrbitOutcome drawOrbitIn(EngineState& s, std::uint64_t settle, std::uint64_t count,
                         const Mapping& mapping, HitGrid& grid, const std::atomic<bool>& stop,
                         std::atomic<std::uint64_t>& done) {
    OrbitOutcome outcome;
    std::uint64_t i = 0;
    try {
        for (std::uint64_t c = 0; c < settle; ++c) {
            AdvanceOrbitIn<Icon>(s);
            if constexpr (MapWhileSettling) {
                static_cast<void>(mapping.cell(s)); // for the errors it raises
            }
        }
        while (i < count) {
            if (stop.load(std::memory_order_relaxed)) {
                outcome.stopped = true;
                break;
            }
            const std::uint64_t begin = i;
            const std::uint64_t end = std::min(count, begin + BlockPoints);
            for (; i < end; ++i) {
                AdvanceOrbitIn<Icon>(s);
                const std::int64_t cell = mapping.cell(s);
                if (cell >= 0) {
                    grid.hit(std::size_t(cell));
                }
            }
            done.fetch_add(end - begin, std::memory_order_relaxed);
        }
    } catch (const FloatingPointError& e) {
        outcome.error = e.what();
    }
    outcome.drawn = i;
    return outcome;
}

} // namespace kvirla::poster
