#pragma once

#include "engine_state.h"
#include "family.h"
#include "hit_grid.h"
#include "orbit_colour.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

namespace kvirla::poster {

// Points are drawn in blocks, between which a run looks whether it should
// stop and tells how far it has come.
inline constexpr std::uint64_t BlockPoints = 1 << 16;
inline constexpr int BatchCells = 256;

// What one orbit did: how many of its points it drew, and the engine's error
// if a step failed.
struct OrbitOutcome {
    std::uint64_t drawn = 0;
    Message error;                                // the engine's message, when a step failed
    double colourBlend = OrbitColour::StartBlend; // where colour by map left the orbit
};

// An orbit of the exact engine whose family is chosen once for the run, as
// the map cannot change during it: the family's stepper, its values worked
// out once, is inlined into the loop below, so the point stays in registers.
// (The benchmarks give the same loop an orbit in plain arithmetic.)
template <families::Family F> struct ExactOrbit {
    EngineState& s;
    [[no_unique_address]] families::StepperOf<F> stepper;

    explicit ExactOrbit(EngineState& state) : s(state), stepper(state) {}
    void advance() { stepper.advance(s); }
    double x() const { return s.X.asDouble(); }
    double y() const { return s.Y.asDouble(); }
    std::uint32_t seed() const { return s.RandSeed; }
};

// Settles the orbit for `settle` passes and then counts `count` points into
// the grid, as the plot run does: map step, X := NextX, Y := NextY, the pixel.
template <typename Orbit, typename Mapping, bool MapWhileSettling>
OrbitOutcome drawOrbitIn(Orbit orbit, std::uint64_t settle, std::uint64_t count,
                         const Mapping& mapping, HitGrid& grid, const std::atomic<bool>& stop,
                         std::atomic<std::uint64_t>& done) {
    OrbitOutcome outcome;
    std::uint64_t i = 0;
    try {
        for (std::uint64_t c = 0; c < settle; ++c) {
            orbit.advance();
            if constexpr (MapWhileSettling) {
                static_cast<void>(mapping.cell(orbit)); // for the errors it raises
            }
        }
        // The cells are counted a batch at a time: counting one while the
        // next step is computed leaves the step waiting on the grid's cache
        // misses, while a batch of independent counts has many in flight.
        std::int64_t cells[BatchCells];
        int pending = 0;
        while (i < count) {
            if (stop.load(std::memory_order_relaxed)) {
                break;
            }
            const std::uint64_t begin = i;
            const std::uint64_t end = std::min(count, begin + BlockPoints);
            for (; i < end; ++i) {
                orbit.advance();
                const std::int64_t cell = mapping.cell(orbit);
                if (cell >= 0) {
                    cells[pending++] = cell;
                    if (pending == BatchCells) {
                        grid.hitAll(cells, pending);
                        pending = 0;
                    }
                }
            }
            grid.hitAll(cells, pending);
            pending = 0;
            done.fetch_add(end - begin, std::memory_order_relaxed);
        }
    } catch (const FloatingPointError& e) {
        outcome.error = e.message();
    }
    outcome.drawn = i;
    return outcome;
}

// The same for a coloured grid: each point's colour coordinate by `rule`
// counted beside its hit, the coordinate followed through the settling too.
template <typename Orbit, typename Mapping, bool MapWhileSettling, ColourBy By>
OrbitOutcome drawColouredOrbitIn(Orbit orbit, std::uint64_t settle, std::uint64_t count,
                                 const Mapping& mapping, const ColourRule& rule, double blend,
                                 HitGrid& grid, const std::atomic<bool>& stop,
                                 std::atomic<std::uint64_t>& done) {
    OrbitOutcome outcome;
    OrbitColour colour(orbit.x(), orbit.y(), orbit.seed(), blend);
    std::uint64_t i = 0;
    try {
        for (std::uint64_t c = 0; c < settle; ++c) {
            orbit.advance();
            if constexpr (MapWhileSettling) {
                static_cast<void>(mapping.cell(orbit)); // for the errors it raises
            }
            colour.next<By>(rule, orbit.x(), orbit.y());
        }
        std::int64_t cells[BatchCells];
        std::uint8_t coordinates[BatchCells];
        int pending = 0;
        while (i < count) {
            if (stop.load(std::memory_order_relaxed)) {
                break;
            }
            const std::uint64_t begin = i;
            const std::uint64_t end = std::min(count, begin + BlockPoints);
            for (; i < end; ++i) {
                orbit.advance();
                const std::int64_t cell = mapping.cell(orbit);
                const std::uint8_t coordinate = colour.next<By>(rule, orbit.x(), orbit.y());
                if (cell >= 0) {
                    cells[pending] = cell;
                    coordinates[pending++] = coordinate;
                    if (pending == BatchCells) {
                        grid.hitAll(cells, coordinates, pending);
                        pending = 0;
                    }
                }
            }
            grid.hitAll(cells, coordinates, pending);
            pending = 0;
            done.fetch_add(end - begin, std::memory_order_relaxed);
        }
    } catch (const FloatingPointError& e) {
        outcome.error = e.message();
    }
    outcome.drawn = i;
    outcome.colourBlend = colour.blend();
    return outcome;
}

} // namespace kvirla::poster
