// A quilt's points a second on one core: the poster's loop for a square and
// a hexagonal quilt on the grid of a 1920 x 1080 wallpaper's cell, on the
// x87 path and on the lanes; a whole wallpaper on one thread on each path,
// by density and coloured by the orbit;
// the map step alone, and the turn sines alone on the orbit's own arguments,
// to give the share the sines take of a step.

#include "chunk_orbits.h"
#include "family.h"
#include "hit_grid.h"
#include "lane_chunks.h"
#include "orbit.h"
#include "orbit_colour.h"
#include "path.h"
#include "plan.h"
#include "quilt_gallery.h"
#include "quilt_layout.h"
#include "quilt_orbit.h"
#include "render.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace kvirla;
using namespace kvirla::poster;

namespace {

// The gallery's quilt as it loads, at its start point.
EngineState galleryStart(const char* name) {
    EngineState s;
    for (const QuiltPattern& p : QuiltGallery) {
        if (std::strcmp(p.caption, name) == 0) {
            LoadQuiltPattern(s, p);
        }
    }
    return s;
}

// The same, moved on onto its attractor.
EngineState galleryQuilt(const char* name) {
    EngineState s = galleryStart(name);
    for (int i = 0; i < 10000; ++i) {
        families::advanceAny(s);
    }
    return s;
}

// A 1920 x 1080 wallpaper of cells 540 pixels high, supersampled twice: the
// square cell's grid is 1080 x 1080, the hexagonal cell's lower half 624 x
// 540.
template <std::int32_t Mode> void posterLoop(benchmark::State& bench, const char* name) {
    constexpr families::Family F =
        Mode == quilts::SquareMode ? families::Family::SquareQuilt : families::Family::HexQuilt;
    constexpr QuiltCell Cell = families::FamilyTraits<F>::cell;
    EngineState s = galleryQuilt(name);
    const int width = Mode == quilts::SquareMode ? 1080 : 624;
    const int height = Mode == quilts::SquareMode ? 1080 : 540;
    HitGrid grid(width, height);
    const QuiltCellMapping<Cell> cells{width, height};
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> done{0};
    for (auto _ : bench) {
        const OrbitOutcome outcome = drawOrbitIn<ExactOrbit<F>, QuiltCellMapping<Cell>, false>(
            ExactOrbit<F>(s), 0, BlockPoints, cells, grid, stop, done);
        if (outcome.error) {
            bench.SkipWithError(english(outcome.error).c_str());
            return;
        }
    }
    bench.SetItemsProcessed(std::int64_t(bench.iterations()) * std::int64_t(BlockPoints));
}

// The same grid drawn by the lanes: four of the poster's chunks at a time,
// each BlockPoints long, as the poster starts them.
template <std::int32_t Mode> void lanePosterLoop(benchmark::State& bench, const char* name) {
    if (!lanes::available(lanes::Path::Avx2)) {
        bench.SkipWithError("no AVX2 with FMA on this processor");
        return;
    }
    const EngineState s = galleryQuilt(name);
    const Probe probed = probe(s, ProbePoints);
    AffineMapping cell;
    cell.width = Mode == quilts::SquareMode ? 1080 : 624;
    cell.height = Mode == quilts::SquareMode ? 1080 : 540;
    cell.quilt = Mode == quilts::SquareMode ? QuiltCell::Square : QuiltCell::Hex;
    HitGrid grid(cell.width, cell.height);
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> done{0};
    std::string error;
    for (auto _ : bench) {
        std::uint64_t handed = 0;
        const NextTask next = [&](ChunkTask& task) {
            if (handed == lanes::Width) {
                return false;
            }
            task = ChunkTask{};
            task.state = handed == 0 ? s : chunkStart(s, probed.points, handed);
            task.count = BlockPoints;
            task.id = handed++;
            return true;
        };
        const TaskDone finished = [&](const ChunkTask&, const OrbitOutcome& outcome,
                                      const EngineState&) {
            if (outcome.error) {
                error = english(outcome.error);
            }
        };
        drawChunksInLanes(next, finished, cell, grid, stop, done);
    }
    if (!error.empty()) {
        bench.SkipWithError(error.c_str());
    }
    bench.SetItemsProcessed(std::int64_t(bench.iterations()) * lanes::Width *
                            std::int64_t(BlockPoints));
}

// A 1920 x 1080 wallpaper of cells 540 pixels high, the tool's supersample
// and points a pixel, the whole poster on one thread, on the path the
// benchmark's argument names (0 x87, 1 the lanes).
void wallpaper(benchmark::State& bench, const char* name, ColourBy by) {
    const lanes::Path path = bench.range(0) == 0 ? lanes::Path::X87 : lanes::Path::Avx2;
    if (!lanes::available(path)) {
        bench.SkipWithError("no AVX2 with FMA on this processor");
        return;
    }
    const EngineState s = galleryStart(name);
    Options o;
    o.width = 1920;
    o.height = 1080;
    o.cellSide = 540;
    o.supersample = 2;
    o.colourBy = by;
    giveOrbitColourAGradient(o);
    if (const std::string why = english(layOutFor(o, s)); !why.empty()) {
        bench.SkipWithError(why.c_str());
        return;
    }
    lanes::choosePath(path);
    std::uint64_t points = 0;
    for (auto _ : bench) {
        Progress progress;
        const Poster poster = render(s, o, 1, progress);
        if (poster.status != Poster::Status::Done) {
            bench.SkipWithError("the poster failed");
            break;
        }
        points += pointsFor(o);
    }
    bench.counters["points_per_second"] =
        benchmark::Counter(double(points), benchmark::Counter::kIsRate);
}

template <std::int32_t Mode> void stepAlone(benchmark::State& bench, const char* name) {
    EngineState s = galleryQuilt(name);
    const quilts::QuiltStepper<Mode> stepper(s);
    for (auto _ : bench) {
        stepper.advance(s);
        benchmark::DoNotOptimize(s.X);
    }
    bench.SetItemsProcessed(std::int64_t(bench.iterations()));
}

// The reductions and polynomials of one step: two turns for a square
// quilt, three for a hexagonal one, on arguments the orbit visits.
void turnSines(benchmark::State& bench, const char* name, int perStep) {
    EngineState s = galleryQuilt(name);
    std::vector<long double> arguments;
    for (int i = 0; i < 4096; ++i) {
        families::advanceAny(s);
        arguments.push_back(s.X);
        arguments.push_back(s.Y);
        arguments.push_back(-s.X.value() - s.Y.value());
    }
    std::size_t at = 0;
    for (auto _ : bench) {
        for (int k = 0; k < perStep; ++k) {
            long double sine, cosine;
            quilts::sinCosTurn(arguments[at + std::size_t(k)], sine, cosine);
            benchmark::DoNotOptimize(sine);
            benchmark::DoNotOptimize(cosine);
        }
        at = (at + 3) % arguments.size();
    }
    bench.SetItemsProcessed(std::int64_t(bench.iterations()));
}

void squarePoster(benchmark::State& bench, const char* name) {
    posterLoop<quilts::SquareMode>(bench, name);
}
void hexPoster(benchmark::State& bench, const char* name) {
    posterLoop<quilts::HexMode>(bench, name);
}
void squareLanePoster(benchmark::State& bench, const char* name) {
    lanePosterLoop<quilts::SquareMode>(bench, name);
}
void hexLanePoster(benchmark::State& bench, const char* name) {
    lanePosterLoop<quilts::HexMode>(bench, name);
}
void squareStep(benchmark::State& bench, const char* name) {
    stepAlone<quilts::SquareMode>(bench, name);
}
void hexStep(benchmark::State& bench, const char* name) {
    stepAlone<quilts::HexMode>(bench, name);
}

// A wallpaper is long: once on the x87 path (0) and once on the lanes (1).
void onEachPathOnce(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(squarePoster, EmeraldMosaic, "Emerald Mosaic");
BENCHMARK_CAPTURE(hexPoster, SnowflakeLace, "Snowflake Lace");
BENCHMARK_CAPTURE(squareLanePoster, EmeraldMosaic, "Emerald Mosaic");
BENCHMARK_CAPTURE(hexLanePoster, SnowflakeLace, "Snowflake Lace");
BENCHMARK_CAPTURE(wallpaper, EmeraldMosaic, "Emerald Mosaic", ColourBy::Density)
    ->Apply(onEachPathOnce);
BENCHMARK_CAPTURE(wallpaper, SnowflakeLace, "Snowflake Lace", ColourBy::Density)
    ->Apply(onEachPathOnce);
BENCHMARK_CAPTURE(wallpaper, RosesBySpeed, "Roses", ColourBy::Speed)->Apply(onEachPathOnce);
BENCHMARK_CAPTURE(wallpaper, PinwheelsByRadius, "Pinwheels", ColourBy::Radius)
    ->Apply(onEachPathOnce);
BENCHMARK_CAPTURE(squareStep, EmeraldMosaic, "Emerald Mosaic");
BENCHMARK_CAPTURE(hexStep, SnowflakeLace, "Snowflake Lace");
BENCHMARK_CAPTURE(turnSines, SquareStep, "Emerald Mosaic", 2);
BENCHMARK_CAPTURE(turnSines, HexStep, "Snowflake Lace", 3);
