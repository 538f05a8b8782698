#include "lane_chunks.h"

#include "colour_lanes.h"

#include "orbit_lanes.h"
#include "quilt_orbit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace kvirla::poster {

namespace {

// Steps between the looks at `stop` and the counts: enough that the lanes
// run long without a break, few enough that the points stay in the cache.
constexpr int BlockSteps = 512;
// A count the lanes wrap is carried after its block (see below): sound only
// while a block's hits cannot wrap one count twice.
static_assert(BlockSteps * lanes::Width < 0x10000);

struct Slot {
    ChunkTask task;
    std::uint64_t settleLeft = 0;
    std::uint64_t countLeft = 0;
    std::uint64_t drawn = 0;
    bool busy = false;
};

// A quilt's points binned as its extended path bins them, by whole numbers:
// its steps take long enough that the counts' trips to memory need no
// overlapping with them.
struct QuiltBins {
    QuiltCell cell;
    QuiltCellMapping<QuiltCell::Square> square;
    QuiltCellMapping<QuiltCell::Hex> hex;

    explicit QuiltBins(const AffineMapping& m)
        : cell(m.quilt), square{m.width, m.height}, hex{m.width, m.height} {}
    std::int64_t operator()(double x, double y) const {
        return cell == QuiltCell::Square ? square.cellOf(x, y) : hex.cellOf(x, y);
    }
};

} // namespace

void drawChunksInLanes(const NextTask& next, const TaskDone& finished, const AffineMapping& mapping,
                       HitGrid& grid, const std::atomic<bool>& stop,
                       std::atomic<std::uint64_t>& done) {
    using lanes::Width;
    std::optional<lanes::OrbitLanes> orbits;
    std::array<Slot, Width> slots;

    // The lane's next task; one with nothing to do is finished at once.
    const auto fill = [&](int lane) {
        Slot& slot = slots[std::size_t(lane)];
        slot.busy = false;
        ChunkTask task;
        while (next(task)) {
            if (task.settle == 0 && task.count == 0) {
                finished(task, OrbitOutcome{}, task.state);
                continue;
            }
            if (!orbits) {
                orbits.emplace(task.state);
            }
            orbits->load(lane, task.state);
            const std::uint64_t settle = task.settle;
            const std::uint64_t count = task.count;
            slot = {std::move(task), settle, count, 0, true};
            return;
        }
        if (orbits) {
            orbits->empty(lane);
        }
    };
    for (int lane = 0; lane < Width; ++lane) {
        fill(lane);
    }

    const lanes::CellMap map = mapping.cellMap();
    // A block's cells are counted while the next block is stepped, a lane
    // step's worth at each step: the counts' trips to memory then overlap
    // the steps' arithmetic instead of following it. Two blocks take turns,
    // one written by the steps while the other's cells are counted.
    std::array<std::vector<std::int64_t>, 2> blocks;
    for (std::vector<std::int64_t>& block : blocks) {
        block.resize(std::size_t(BlockSteps) * Width);
    }
    int current = 0;                                     // the block the steps write
    int deferredCount = 0;                               // cells of the other block still to count
    std::vector<std::int64_t> wrapped(blocks[0].size()); // counts that wrapped during the steps
    std::vector<std::int64_t> cells(blocks[0].size());
    // A quilt's points are binned here as the lanes give them.
    const bool quilt = mapping.quilt != QuiltCell::None;
    std::vector<double> xs(quilt ? blocks[0].size() : 0), ys(xs.size());
    const QuiltBins quiltBins(mapping);
    const auto cellAt = [&](const std::int64_t* stepCells, std::size_t at) {
        return quilt ? quiltBins(xs[at], ys[at]) : stepCells[at];
    };
    const auto busy = [&] {
        return std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.busy; });
    };
    while (busy()) {
        if (stop.load(std::memory_order_relaxed)) {
            return;
        }
        // A block ends where a lane's settling or drawing does.
        std::uint64_t steps = BlockSteps;
        for (const Slot& s : slots) {
            if (s.busy) {
                steps = std::min(steps, s.settleLeft > 0 ? s.settleLeft : s.countLeft);
            }
        }
        const std::int64_t* deferred = blocks[std::size_t(current ^ 1)].data();
        std::int64_t* stepCells = blocks[std::size_t(current)].data();
        lanes::Tally tally{deferred, deferredCount, 0, grid.lowHalves(), wrapped.data(), 0};
        if (quilt) {
            orbits->advance(int(steps), xs.data(), ys.data());
        } else {
            orbits->advance(int(steps), map, stepCells, tally);
        }
        // What the steps left, where a lane stopped early or this block is
        // shorter than the last. A count wraps at most once in a block of
        // 2,048 hits, so its carry may come after the block's other hits:
        // the high half only ever grows, and a full count stays full.
        grid.hitAll(deferred + tally.done, deferredCount - tally.done);
        grid.carryWrapped(wrapped.data(), tally.wraps);
        deferredCount = 0;

        // Where every lane drew the whole block, its cells are counted as
        // they lie, during the next block; otherwise each lane's drawn steps
        // are picked out and counted now.
        bool allDrew = !quilt;
        for (int lane = 0; lane < Width; ++lane) {
            const Slot& slot = slots[std::size_t(lane)];
            allDrew = allDrew && slot.busy && slot.settleLeft == 0 && orbits->failedStep(lane) < 0;
        }
        if (allDrew) {
            deferredCount = int(steps) * Width;
            current ^= 1;
        }
        int pending = 0;
        std::uint64_t points = 0;
        for (int lane = 0; lane < Width; ++lane) {
            Slot& slot = slots[std::size_t(lane)];
            if (!slot.busy) {
                continue;
            }
            const int failedAt = orbits->failedStep(lane);
            const std::uint64_t taken = failedAt < 0 ? steps : std::uint64_t(failedAt);
            if (slot.settleLeft > 0) {
                slot.settleLeft -= taken;
            } else {
                for (std::uint64_t j = 0; j < taken && !allDrew; ++j) {
                    cells[std::size_t(pending++)] =
                        cellAt(stepCells, j * Width + std::size_t(lane));
                }
                slot.countLeft -= taken;
                slot.drawn += taken;
                points += taken;
            }
            if (failedAt >= 0) {
                finished(slot.task, OrbitOutcome{slot.drawn, orbits->error(lane)}, slot.task.state);
                fill(lane);
            } else if (slot.settleLeft == 0 && slot.countLeft == 0) {
                finished(slot.task, OrbitOutcome{slot.drawn, {}}, orbits->state(lane));
                fill(lane);
            }
        }
        grid.hitAll(cells.data(), pending);
        done.fetch_add(points, std::memory_order_relaxed);
    }
    grid.hitAll(blocks[std::size_t(current ^ 1)].data(), deferredCount);
}

void drawColouredChunksInLanes(const NextTask& next, const TaskDone& finished,
                               const AffineMapping& mapping, const ColourRule& rule, HitGrid& grid,
                               const std::atomic<bool>& stop, std::atomic<std::uint64_t>& done) {
    using lanes::Width;
    std::optional<lanes::OrbitLanes> orbits;
    std::array<Slot, Width> slots;
    std::array<std::optional<OrbitColour>, Width> colours;

    const auto fill = [&](int lane) {
        Slot& slot = slots[std::size_t(lane)];
        slot.busy = false;
        ChunkTask task;
        while (next(task)) {
            if (task.settle == 0 && task.count == 0) {
                finished(task, OrbitOutcome{0, {}, task.colourBlend}, task.state);
                continue;
            }
            if (!orbits) {
                orbits.emplace(task.state);
            }
            orbits->load(lane, task.state);
            colours[std::size_t(lane)].emplace(task.state.X.asDouble(), task.state.Y.asDouble(),
                                               task.state.RandSeed, task.colourBlend);
            const std::uint64_t settle = task.settle;
            const std::uint64_t count = task.count;
            slot = {std::move(task), settle, count, 0, true};
            return;
        }
        if (orbits) {
            orbits->empty(lane);
        }
    };
    for (int lane = 0; lane < Width; ++lane) {
        fill(lane);
    }
    const lanes::CellMap map = mapping.cellMap();
    // The lanes give each step's points and cells; the points' colour
    // coordinates are worked out here, lane by lane in each orbit's order,
    // and the drawn hits are counted during the next block's steps, as the
    // grid of counts alone is (see drawChunksInLanes).
    const std::size_t blockCells = std::size_t(BlockSteps) * Width;
    const bool quilt = mapping.quilt != QuiltCell::None;
    const QuiltBins quiltBins(mapping);
    std::vector<double> xs(blockCells), ys(blockCells);
    // Two blocks of cells, as drawChunksInLanes keeps them: the steps write
    // one while the other's hits are counted.
    std::array<std::vector<std::int64_t>, 2> blocks{std::vector<std::int64_t>(blockCells),
                                                    std::vector<std::int64_t>(blockCells)};
    int current = 0;
    std::vector<std::int64_t> hits(blockCells);
    std::vector<std::uint8_t> coordinates(blockCells), entryCoordinates(blockCells);
    // The hits the next block counts: picked out into `hits`, or a whole
    // block of cells as it lies.
    const std::int64_t* pendingCells = hits.data();
    const std::uint8_t* pendingCoordinates = coordinates.data();
    const lanes::MapDraws draws{rule.degree, rule.reflect, rule.mapScale, rule.speed};
    const lanes::PointColour pointMode = rule.by == ColourBy::Speed ? lanes::PointColour::Speed
                                         : rule.by == ColourBy::Direction
                                             ? lanes::PointColour::Direction
                                             : lanes::PointColour::Radius;
    std::vector<std::int64_t> countWraps(blockCells), sumWraps(blockCells);
    int pendingHits = 0;
    const auto busy = [&] {
        return std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.busy; });
    };
    while (busy()) {
        if (stop.load(std::memory_order_relaxed)) {
            return;
        }
        std::uint64_t steps = BlockSteps;
        for (const Slot& s : slots) {
            if (s.busy) {
                steps = std::min(steps, s.settleLeft > 0 ? s.settleLeft : s.countLeft);
            }
        }
        std::int64_t* const stepCells = blocks[std::size_t(current)].data();
        lanes::ColouredTally tally{pendingCells,
                                   pendingCoordinates,
                                   pendingHits,
                                   0,
                                   grid.packedHalves(),
                                   countWraps.data(),
                                   0,
                                   sumWraps.data(),
                                   0};
        if (quilt) {
            // Nothing counted during the steps: all the last block's hits
            // are counted just below.
            orbits->advance(int(steps), xs.data(), ys.data());
        } else {
            orbits->advance(int(steps), map, stepCells, xs.data(), ys.data(), tally);
        }
        grid.hitAll(pendingCells + tally.done, pendingCoordinates + tally.done,
                    pendingHits - tally.done);
        grid.carryWrapped(countWraps.data(), tally.countWrapCount);
        grid.carrySums(sumWraps.data(), tally.sumWrapCount);

        // The lanes' coordinates step by step, the four orbits side by side:
        // each coordinate of colour by map depends on the one before, and
        // four such chains at once keep the processor busy.
        std::array<std::uint64_t, Width> taken{};
        for (int lane = 0; lane < Width; ++lane) {
            const int failedAt = orbits->failedStep(lane);
            taken[std::size_t(lane)] = !slots[std::size_t(lane)].busy ? 0
                                       : failedAt < 0                 ? steps
                                                                      : std::uint64_t(failedAt);
        }
        // The steps whose hits count: none of a lane that settles.
        std::array<std::uint64_t, Width> counting{};
        for (std::size_t lane = 0; lane < Width; ++lane) {
            counting[lane] = slots[lane].settleLeft == 0 ? taken[lane] : 0;
        }
        // Every entry's coordinate, a step of the four lanes at a time; a
        // lane's entries past its last step are worked out too, and never
        // counted.
        if (quilt) {
            // The coordinates on the torus and the cells, lane by lane, by
            // the extended path's own code for each point.
            byMode(rule.by, [&]<ColourBy By>() {
                for (std::size_t lane = 0; lane < Width; ++lane) {
                    for (std::size_t j = 0; j < taken[lane]; ++j) {
                        const std::size_t at = j * Width + lane;
                        entryCoordinates[at] = colours[lane]->next<By>(rule, xs[at], ys[at]);
                        stepCells[at] = quiltBins(xs[at], ys[at]);
                    }
                }
            });
        } else if (rule.by == ColourBy::Map) {
            lanes::MapChains chains;
            for (std::size_t lane = 0; lane < Width; ++lane) {
                if (colours[lane]) {
                    const OrbitColour::MapChain chain = colours[lane]->mapChain();
                    chains.seeds[lane] = chain.seed;
                    chains.blends[lane] = chain.blend;
                }
            }
            lanes::mapCoordinatesAvx2(chains, draws, int(steps), taken, entryCoordinates.data());
            for (std::size_t lane = 0; lane < Width; ++lane) {
                if (taken[lane] > 0) {
                    colours[lane]->take({chains.seeds[lane], chains.blends[lane]});
                }
            }
        } else {
            std::array<double, Width> fromX{}, fromY{};
            for (std::size_t lane = 0; lane < Width; ++lane) {
                if (colours[lane]) {
                    fromX[lane] = colours[lane]->x();
                    fromY[lane] = colours[lane]->y();
                }
            }
            lanes::pointCoordinatesAvx2(pointMode, rule.spread, xs.data(), ys.data(), fromX, fromY,
                                        int(steps), entryCoordinates.data());
        }
        for (std::size_t lane = 0; lane < Width; ++lane) {
            if (taken[lane] > 0) {
                const std::size_t last = (taken[lane] - 1) * Width + lane;
                colours[lane]->standAt(xs[last], ys[last]);
            }
        }
        // Where every lane drew the whole block, its entries are counted as
        // they lie (a cell outside the grid is skipped by the tally), and
        // the steps write the other block next. Otherwise the entries that
        // count are kept in order a step of the four lanes at a time: a
        // loop that moved on past each entry that counts waited on every
        // entry before it. The coordinates stay put either way: the next
        // block's are worked out only once these are counted.
        const bool allDrew = !quilt && std::all_of(counting.begin(), counting.end(),
                                                   [&](std::uint64_t c) { return c == steps; });
        if (allDrew) {
            pendingCells = stepCells;
            pendingCoordinates = entryCoordinates.data();
            pendingHits = int(steps) * Width;
            current ^= 1;
        } else {
            pendingCells = hits.data();
            pendingCoordinates = coordinates.data();
            pendingHits = lanes::keepCountedAvx2(stepCells, entryCoordinates.data(), int(steps),
                                                 counting, hits.data(), coordinates.data());
        }
        std::uint64_t points = 0;
        for (int lane = 0; lane < Width; ++lane) {
            Slot& slot = slots[std::size_t(lane)];
            if (!slot.busy) {
                continue;
            }
            const OrbitColour& colour = *colours[std::size_t(lane)];
            const int failedAt = orbits->failedStep(lane);
            const bool settling = slot.settleLeft > 0;
            const std::uint64_t laneTaken = taken[std::size_t(lane)];
            if (settling) {
                slot.settleLeft -= laneTaken;
            } else {
                slot.countLeft -= laneTaken;
                slot.drawn += laneTaken;
                points += laneTaken;
            }
            if (failedAt >= 0) {
                finished(slot.task, OrbitOutcome{slot.drawn, orbits->error(lane), colour.blend()},
                         slot.task.state);
                fill(lane);
            } else if (slot.settleLeft == 0 && slot.countLeft == 0) {
                finished(slot.task, OrbitOutcome{slot.drawn, {}, colour.blend()},
                         orbits->state(lane));
                fill(lane);
            }
        }
        done.fetch_add(points, std::memory_order_relaxed);
    }
    grid.hitAll(pendingCells, pendingCoordinates, pendingHits);
}

} // namespace kvirla::poster
