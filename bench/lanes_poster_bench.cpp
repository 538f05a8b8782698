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

// A poster's frame on its grid, found as the poster finds it.
struct Framed {
    Options options;
    Probe probed;
    AffineMapping mapping;
    lanes::CellMap map;
};

Framed framed(const EngineState& start, int width, int height) {
    Framed f{posterOptions(width, height), {}, {}, {}};
    f.probed = probe(start, f.options.points);
    bool exactWindow = false;
    f.mapping = mappingFor(f.options, start, f.probed.points, exactWindow);
    f.map = f.mapping.cellMap();
    return f;
}

// The lanes on the poster's first chunks, as the poster starts them.
lanes::OrbitLanes firstChunks(const EngineState& start, const Probe& probed) {
    lanes::OrbitLanes orbits(start);
    for (int lane = 0; lane < lanes::Width; ++lane) {
        orbits.load(lane, lane == 0 ? start : chunkStart(start, probed.points, lane));
    }
    return orbits;
}

constexpr int Block = 512;

void pointsPerSecond(benchmark::State& bench, std::uint64_t points) {
    bench.counters["points_per_second"] = benchmark::Counter(
        double(points) * double(bench.iterations()), benchmark::Counter::kIsRate);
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
    pointsPerSecond(bench, o.points);
}

void loopAlone(benchmark::State& bench, EngineState start, int width, int height) {
    if (!lanes::available(lanes::Path::Avx2)) {
        bench.SkipWithError("no AVX2 with FMA on this processor");
        return;
    }
    const Framed f = framed(start, width, height);
    std::vector<std::int64_t> cells(Block * lanes::Width);
    for (auto _ : bench) {
        lanes::OrbitLanes orbits = firstChunks(start, f.probed);
        for (std::uint64_t drawn = 0; drawn < f.options.points; drawn += Block * lanes::Width) {
            orbits.advance(Block, f.map, cells.data());
            benchmark::DoNotOptimize(cells.data());
            benchmark::ClobberMemory();
        }
    }
    pointsPerSecond(bench, f.options.points);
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
    const Framed f = framed(start, width, height);
    constexpr std::size_t Recorded = std::size_t{1} << 24; // 128 MB of cells
    std::vector<std::int64_t> cells;
    cells.reserve(Recorded);
    std::vector<std::int64_t> block(Block * lanes::Width);
    lanes::OrbitLanes orbits = firstChunks(start, f.probed);
    while (cells.size() < Recorded) {
        orbits.advance(Block, f.map, block.data());
        for (const std::int64_t cell : block) {
            if (cell >= 0 && cells.size() < Recorded) {
                cells.push_back(cell);
            }
        }
    }
    for (auto _ : bench) {
        HitGrid grid(f.mapping.width, f.mapping.height);
        constexpr int Batch = Block * lanes::Width;
        std::size_t at = 0;
        for (std::uint64_t counted = 0; counted < f.options.points; counted += Batch) {
            if (at + Batch > cells.size()) {
                at = 0;
            }
            grid.hitAll(cells.data() + at, Batch);
            at += Batch;
        }
        benchmark::DoNotOptimize(grid.at(0));
    }
    pointsPerSecond(bench, f.options.points);
}

// The tone map alone, on one thread, over the grid of a whole poster drawn
// beforehand at 1920 x 1080.
void toneMapAlone(benchmark::State& bench, EngineState start) {
    const Framed f = framed(start, 1920, 1080);
    HitGrid grid(f.mapping.width, f.mapping.height);
    std::vector<std::int64_t> cells(Block * lanes::Width);
    lanes::OrbitLanes orbits = firstChunks(start, f.probed);
    for (std::uint64_t drawn = 0; drawn < f.options.points; drawn += Block * lanes::Width) {
        orbits.advance(Block, f.map, cells.data());
        for (const std::int64_t cell : cells) {
            if (cell >= 0) {
                grid.hit(std::size_t(cell));
            }
        }
    }
    for (auto _ : bench) {
        const std::vector<std::uint32_t> pixels = toneMap(grid, f.options, 1);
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
