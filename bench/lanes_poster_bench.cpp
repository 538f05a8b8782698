// A whole poster (the lanes' steps, the grid, the merge and the tone map) on
// one thread next to its loop alone: the same lanes following as many points
// and finding their cells, counting none; and next to its counting alone: the
// same orbit's cells, found beforehand, counted into a grid. Then the same
// poster on one thread and on two. At 1920 x 1080 and at 4096 x 4096, both
// with supersample 2 and 16 points a pixel: the tool's defaults. One
// iteration each: they are long.

#include "chunk_orbits.h"
#include "orbit_lanes.h"
#include "path.h"
#include "pattern_states.h"
#include "plan.h"
#include "render.h"
#include "tone_map.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kvirla;
using namespace kvirla::poster;
using namespace kvirla::bench;

namespace {

Options posterOptions(int width, int height) {
    Options o;
    o.width = width;
    o.height = height;
    o.supersample = 2;
    o.points = std::uint64_t(16) * std::uint64_t(width) * std::uint64_t(height);
    return o;
}

void wholePoster(benchmark::State& bench, EngineState start, int width, int height) {
    const Options o = posterOptions(width, height);
    for (auto _ : bench) {
        Progress progress;
        const Poster poster = render(start, o, int(bench.range(0)), progress);
        if (poster.status != Poster::Status::Done) {
            bench.SkipWithError("the poster failed");
        }
        benchmark::DoNotOptimize(poster.pixels.data());
    }
    bench.counters["points_per_second"] = benchmark::Counter(
        double(o.points) * double(bench.iterations()), benchmark::Counter::kIsRate);
}

void loopAlone(benchmark::State& bench, EngineState start, int width, int height) {
    if (!lanes::available(lanes::Path::Avx2)) {
        bench.SkipWithError("no AVX2 with FMA on this processor");
        return;
    }
    const Options o = posterOptions(width, height);
    const Probe probed = probe(start, o.points);
    bool exactWindow = false;
    const AffineMapping m = mappingFor(o, start, probed.points, exactWindow);
    const lanes::CellMap map{m.ax, m.bx, m.ay, m.by, m.width, m.height};
    constexpr int Block = 512;
    std::vector<std::int64_t> cells(Block * lanes::Width);
    for (auto _ : bench) {
        lanes::OrbitLanes orbits(start);
        for (int lane = 0; lane < lanes::Width; ++lane) {
            orbits.load(lane, lane == 0 ? start : chunkStart(start, probed.points, lane));
        }
        for (std::uint64_t drawn = 0; drawn < o.points; drawn += Block * lanes::Width) {
            orbits.advance(Block, map, cells.data());
            benchmark::DoNotOptimize(cells.data());
            benchmark::ClobberMemory();
        }
    }
    bench.counters["points_per_second"] = benchmark::Counter(
        double(o.points) * double(bench.iterations()), benchmark::Counter::kIsRate);
}

// The orbit's first cells, found once; then counted into a fresh grid as
// often as the poster counts, a block of the lanes' hits at a time as the
// poster hands them over. What the counting costs with no step between the
// counts to hide a trip to memory behind.
void countingAlone(benchmark::State& bench, EngineState start, int width, int height) {
    if (!lanes::available(lanes::Path::Avx2)) {
        bench.SkipWithError("no AVX2 with FMA on this processor");
        return;
    }
    const Options o = posterOptions(width, height);
    const Probe probed = probe(start, o.points);
    bool exactWindow = false;
    const AffineMapping m = mappingFor(o, start, probed.points, exactWindow);
    const lanes::CellMap map{m.ax, m.bx, m.ay, m.by, m.width, m.height};
    constexpr int Block = 512;
    constexpr std::size_t Recorded = std::size_t{1} << 24; // 128 MB of cells
    std::vector<std::size_t> cells;
    cells.reserve(Recorded);
    std::vector<std::int64_t> block(Block * lanes::Width);
    lanes::OrbitLanes orbits(start);
    for (int lane = 0; lane < lanes::Width; ++lane) {
        orbits.load(lane, lane == 0 ? start : chunkStart(start, probed.points, lane));
    }
    while (cells.size() < Recorded) {
        orbits.advance(Block, map, block.data());
        for (const std::int64_t cell : block) {
            if (cell >= 0 && cells.size() < Recorded) {
                cells.push_back(std::size_t(cell));
            }
        }
    }
    for (auto _ : bench) {
        HitGrid grid(m.width, m.height);
        constexpr int Batch = Block * lanes::Width;
        std::size_t at = 0;
        for (std::uint64_t counted = 0; counted < o.points; counted += Batch) {
            if (at + Batch > cells.size()) {
                at = 0;
            }
            grid.hitAll(cells.data() + at, Batch);
            at += Batch;
        }
        benchmark::DoNotOptimize(grid.at(0));
    }
    bench.counters["points_per_second"] = benchmark::Counter(
        double(o.points) * double(bench.iterations()), benchmark::Counter::kIsRate);
}

// The tone map alone, on one thread, over the grid of a whole poster drawn
// beforehand at 1920 x 1080.
void toneMapAlone(benchmark::State& bench, EngineState start) {
    const Options o = posterOptions(1920, 1080);
    const Probe probed = probe(start, o.points);
    bool exactWindow = false;
    const AffineMapping m = mappingFor(o, start, probed.points, exactWindow);
    const lanes::CellMap map{m.ax, m.bx, m.ay, m.by, m.width, m.height};
    HitGrid grid(m.width, m.height);
    constexpr int Block = 512;
    std::vector<std::int64_t> cells(Block * lanes::Width);
    lanes::OrbitLanes orbits(start);
    for (int lane = 0; lane < lanes::Width; ++lane) {
        orbits.load(lane, lane == 0 ? start : chunkStart(start, probed.points, lane));
    }
    for (std::uint64_t drawn = 0; drawn < o.points; drawn += Block * lanes::Width) {
        orbits.advance(Block, map, cells.data());
        for (const std::int64_t cell : cells) {
            if (cell >= 0) {
                grid.hit(std::size_t(cell));
            }
        }
    }
    for (auto _ : bench) {
        const std::vector<std::uint32_t> pixels = toneMap(grid, o, nullptr, 1);
        benchmark::DoNotOptimize(pixels.data());
    }
}

const int registered = [] {
    const struct {
        const char* name;
        EngineState state;
    } patterns[] = {{"Citrus", iconState(IconPatterns[0])},
                    {"Kashmir", symmetricState(SymmetricPatterns[6])}};
    for (const auto& p : patterns) {
        if (lanes::available(lanes::Path::Avx2)) {
            benchmark::RegisterBenchmark(("PosterToneMap/" + std::string(p.name)).c_str(),
                                         toneMapAlone, p.state)
                ->Unit(benchmark::kMillisecond);
        }
        for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{4096, 4096}}) {
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            benchmark::RegisterBenchmark(
                ("LanePosterLoop/" + std::string(p.name) + "/" + size).c_str(), loopAlone, p.state,
                width, height)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark(
                ("LanePosterCounting/" + std::string(p.name) + "/" + size).c_str(), countingAlone,
                p.state, width, height)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark(("LanePoster/" + std::string(p.name) + "/" + size).c_str(),
                                         wholePoster, p.state, width, height)
                ->Arg(1)
                ->Arg(2)
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kSecond);
        }
    }
    return 0;
}();

} // namespace
