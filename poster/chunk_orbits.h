#pragma once

#include "engine_state.h"
#include "frame.h"
#include "hit_grid.h"
#include "lane_chunks.h"
#include "options.h"
#include "orbit.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::poster {

// How a poster's chunks (see plan.h) find their orbits: shared by a poster
// drawn at once and a picture that refines, so that both count the same
// points into the same cells.

// The points of the window's run at the start of the orbit, from which the
// fit frame is measured and the other chunks take their start points.
inline constexpr std::uint64_t ProbePoints = std::uint64_t{1} << 16;

struct ProbePoint {
    Real6 x, y;
    std::uint32_t seed;
};

struct Probe {
    std::vector<ProbePoint> points;
    Message error;              // the engine's message, when it failed
    std::uint64_t failedAt = 0; // the failing point's index
};

// Follows the start of chunk 0's orbit for min(points, ProbePoints) points:
// the same steps from the same state.
Probe probe(const EngineState& start, std::uint64_t points);

// Chunk c's own start (c >= 1), from a point of the probe.
EngineState chunkStart(const EngineState& start, const std::vector<ProbePoint>& probed,
                       std::uint64_t c);

// The mapping of points to cells for the options' frame on a grid of
// supersampled cells. `exactWindow` tells that the window's own mapping is
// to be used instead: the poster is the window's surface, cell for pixel.
AffineMapping mappingFor(const Options& options, const EngineState& start,
                         const std::vector<ProbePoint>& probed, bool& exactWindow);

// Draws `count` points of an orbit into the grid after `settle` passes,
// watching `stop` between blocks and adding to `done`. The state moves on,
// so that a chunk can be drawn in pieces: a later piece with no settling
// goes on where the one before stopped.
//
// With a colour rule (on a coloured grid), each point's colour coordinate is
// counted beside it, starting from `blend` for colour by map.
OrbitOutcome drawChunk(EngineState& s, std::uint64_t settle, std::uint64_t count, bool exactWindow,
                       const AffineMapping& affine, HitGrid& grid, const std::atomic<bool>& stop,
                       std::atomic<std::uint64_t>& done, const ColourRule* rule = nullptr,
                       double blend = OrbitColour::StartBlend);

// How many orbits a thread of drawChunks follows at once: the lanes' width
// where it draws on the lanes (the processor has them, lanes/path.h, the
// family has a lane stepper, and the mapping is not the window's own), else
// one. Tasks handed out that many to a thread keep every lane busy.
int orbitsAtOnce(bool exactWindow, families::Family family);

// Draws every task `next` hands out, reporting each to `finished`: on the
// lanes where orbitsAtOnce() says so, else one orbit at a time with
// drawChunk. Either way the same cells are counted and the same outcomes
// reported.
void drawChunks(const NextTask& next, const TaskDone& finished, families::Family family,
                bool exactWindow, const AffineMapping& affine, HitGrid& grid,
                const std::atomic<bool>& stop, std::atomic<std::uint64_t>& done,
                const ColourRule* rule = nullptr);

// How far from the centre of the plane the probe's points reach, which
// colour by speed and by radius measure against.
Reach reachOf(const std::vector<ProbePoint>& probed);

} // namespace kvirla::poster
