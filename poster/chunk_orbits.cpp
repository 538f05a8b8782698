/*
 * Turns a starting engine state into the orbits that fill a hit grid, chunk by chunk. A replay of
 * the orbit's start yields sample points, which seed later chunks, fit the frame and give the
 * reach for colouring. The mapping and its exactWindow flag are set together and belong together,
 * as the flag decides whether the affine mapping is used. Drawing runs on lanes or one orbit at a
 * time, and the latter settles family, mapping and colour mode as template arguments before it
 * loops.
 */
#include "chunk_orbits.h"

#include "family.h"
#include "path.h"
#include "plan.h"
#include "quilt_layout.h"
#include "quilt_orbit.h"

#include <algorithm>
#include <cmath>

namespace kvirla::poster {

Probe probe(const EngineState& start, std::uint64_t points) {
    Probe result;
    EngineState s = start;
    const std::uint64_t wanted = std::min(points, ProbePoints);
    result.points.reserve(wanted);
    try {
        // The settling passes run but are not recorded, so points[0] is the state after pass
        // FirstChunkSettle.
        for (std::uint64_t c = 0; c < FirstChunkSettle + wanted; ++c) {
            families::advanceAny(s);
            if (c >= FirstChunkSettle) {
                result.points.push_back({s.X, s.Y, s.RandSeed});
            }
        }
    } catch (const FloatingPointError& e) {
        result.error = e.message();
        // Points found before the failure are kept. A failure while settling gives index 0 and no
        // points.
        result.failedAt = result.points.size();
    }
    return result;
}

// A point of the probe, moved by a few parts in 2^40 of its size (more for
// later chunks), with the generator moved as well. Chaos takes such an orbit
// far from the one it came from within its settling.
EngineState chunkStart(const EngineState& start, const std::vector<ProbePoint>& probed,
                       std::uint64_t c) {
    EngineState s = start;
    // Chunk 1 takes point 0, and the points are reused in turn once c passes their number. The
    // list must not be empty, as its size is the divisor.
    const ProbePoint& p = probed[(c - 1) % probed.size()];
    // The added 2^-20 keeps the shift above zero for a point at the origin: there, chunk 1 moves X
    // by 2^-60.
    const long double size = fabsl(p.x) + fabsl(p.y) + 0x1p-20L;
    s.X = p.x + size * static_cast<long double>(c) * 0x1p-40L;
    s.Y = p.y;
    // The product is cut to its low 32 bits. As the multiplier is odd, chunk numbers below 2^32
    // all give different masks.
    s.RandSeed = p.seed ^ std::uint32_t(c * 2654435761u);
    return s;
}

AffineMapping mappingFor(const Options& options, const EngineState& start,
                         const std::vector<ProbePoint>& probed, bool& exactWindow) {
    const Options o = gridOptions(options);
    const int gridWidth = o.width * o.supersample;
    const int gridHeight = o.height * o.supersample;
    // A quilt cell overrides the frame option: the whole grid is one cell, whatever framing was
    // asked for.
    if (o.cell != QuiltCell::None) {
        exactWindow = false;
        AffineMapping cell;
        cell.width = gridWidth;
        cell.height = gridHeight;
        cell.quilt = o.cell;
        return cell;
    }
    // Sizes are compared after supersampling, so a window-sized poster at supersample 2 is not
    // exact.
    exactWindow =
        o.frame == Framing::Window && gridWidth == WindowWidth && gridHeight == WindowHeight;
    if (o.frame == Framing::Fit) {
        std::vector<SamplePoint> sample;
        sample.reserve(probed.size());
        for (const ProbePoint& p : probed) {
            sample.push_back({p.x.asDouble(), p.y.asDouble()});
        }
        return fitMapping(std::move(sample), gridWidth, gridHeight);
    }
    if (o.frame == Framing::View) {
        return viewMapping(o.view, gridWidth, gridHeight);
    }
    return scaledWindowMapping(start, gridWidth, gridHeight);
}

namespace {

template <typename Orbit, bool MapWhileSettling, typename Mapping>
OrbitOutcome drawWith(EngineState& s, std::uint64_t settle, std::uint64_t count,
                      const Mapping& mapping, HitGrid& grid, const std::atomic<bool>& stop,
                      std::atomic<std::uint64_t>& done, const ColourRule* rule, double blend) {
    if (rule) {
        // byMode hands the run-time colour mode back as a template argument, so each mode has its
        // own drawing loop.
        return byMode(rule->by, [&]<ColourBy By>() {
            return drawColouredOrbitIn<Orbit, Mapping, MapWhileSettling, By>(
                Orbit(s), settle, count, mapping, *rule, blend, grid, stop, done);
        });
    }
    return drawOrbitIn<Orbit, Mapping, MapWhileSettling>(Orbit(s), settle, count, mapping, grid,
                                                         stop, done);
}

} // namespace

OrbitOutcome drawChunk(EngineState& s, std::uint64_t settle, std::uint64_t count, bool exact,
                       const AffineMapping& affine, HitGrid& grid, const std::atomic<bool>& stop,
                       std::atomic<std::uint64_t>& done, const ColourRule* rule, double blend) {
    return families::visitFamily(families::familyOf(s), [&]<families::Family F>() {
        using Orbit = ExactOrbit<F>;
        constexpr QuiltCell Cell = families::FamilyTraits<F>::cell;
        // A quilt family takes only the grid's size from the affine mapping, and the exact flag
        // has no effect on it.
        if constexpr (Cell != QuiltCell::None) {
            const QuiltCellMapping<Cell> cells{affine.width, affine.height};
            return drawWith<Orbit, false>(s, settle, count, cells, grid, stop, done, rule, blend);
        } else if (exact) {
            // The window's own mapping raises the window's errors from the first pass.
            return drawWith<Orbit, true>(s, settle, count, WindowMapping{}, grid, stop, done, rule,
                                         blend);
        } else {
            return drawWith<Orbit, false>(s, settle, count, affine, grid, stop, done, rule, blend);
        }
    });
}

int orbitsAtOnce(bool exactWindow, families::Family family) {
    const bool onLanes =
        !exactWindow && families::stepsInLanes(family) && lanes::chosenPath() == lanes::Path::Avx2;
    return onLanes ? lanes::Width : 1;
}

void drawChunks(const NextTask& next, const TaskDone& finished, families::Family family,
                bool exactWindow, const AffineMapping& affine, HitGrid& grid,
                const std::atomic<bool>& stop, std::atomic<std::uint64_t>& done,
                const ColourRule* rule) {
    if (orbitsAtOnce(exactWindow, family) > 1) {
        if (rule) {
            drawColouredChunksInLanes(next, finished, affine, *rule, grid, stop, done);
        } else {
            drawChunksInLanes(next, finished, affine, grid, stop, done);
        }
        return;
    }
    ChunkTask task;
    // Stop is tested before next, so a stopped thread does not take a task it would never draw.
    while (!stop.load() && next(task)) {
        const OrbitOutcome outcome = drawChunk(task.state, task.settle, task.count, exactWindow,
                                               affine, grid, stop, done, rule, task.colourBlend);
        // drawChunk advances task.state in place, so this reports where the orbit ended. A chunk
        // cut short by stop is reported too.
        finished(task, outcome, task.state);
    }
}

Reach reachOf(const std::vector<ProbePoint>& probed) {
    Reach reach;
    for (const ProbePoint& p : probed) {
        const double x = p.x.asDouble(), y = p.y.asDouble();
        // The square reach is the larger coordinate and the radius the straight distance: (3, -4)
        // gives 4 and 5.
        reach.square = std::max({reach.square, std::fabs(x), std::fabs(y)});
        reach.radius = std::max(reach.radius, std::sqrt(x * x + y * y));
    }
    return reach;
}

} // namespace kvirla::poster
