#pragma once

#include "engine_state.h"
#include "frame.h"
#include "hit_grid.h"
#include "orbit.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace kvirla::poster {

// A chunk's orbit, or a piece of one, to be drawn: `settle` passes from
// `state`, then `count` points.
struct ChunkTask {
    EngineState state;
    std::uint64_t settle = 0;
    std::uint64_t count = 0;
    std::uint64_t id = 0;                         // the caller's own
    double colourBlend = OrbitColour::StartBlend; // colour by map: where the orbit's coordinate is
};

// Hands out the next task, or false when none is left.
using NextTask = std::function<bool(ChunkTask&)>;
// Takes a task's outcome and the state its orbit reached.
using TaskDone = std::function<void(const ChunkTask&, const OrbitOutcome&, const EngineState&)>;

// Draws the tasks on the lanes, four orbits at a time, into `grid` with an
// affine mapping: the same cells drawChunk counts for each task alone, and
// the same outcomes. A stop leaves the tasks in hand unfinished. Needs the
// lanes' path (lanes/path.h).
void drawChunksInLanes(const NextTask& next, const TaskDone& finished, const AffineMapping& mapping,
                       HitGrid& grid, const std::atomic<bool>& stop,
                       std::atomic<std::uint64_t>& done);

// The same into a coloured grid, each point's colour coordinate by `rule`
// counted beside its hit.
void drawColouredChunksInLanes(const NextTask& next, const TaskDone& finished,
                               const AffineMapping& mapping, const ColourRule& rule, HitGrid& grid,
                               const std::atomic<bool>& stop, std::atomic<std::uint64_t>& done);

} // namespace kvirla::poster
