// A quilt's points a second on one core: the poster's loop for a square and
// a hexagonal quilt on the grid of a 1920 x 1080 wallpaper's cell, the map
// step alone, and the turn sines alone on the orbit's own arguments, to give
// the share the sines take of a step.

#include "hit_grid.h"
#include "orbit.h"
#include "quilt_gallery.h"
#include "quilt_orbit.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace kvirla;
using namespace kvirla::poster;

namespace {

EngineState galleryQuilt(const char* name) {
    EngineState s;
    for (const QuiltPattern& p : QuiltGallery) {
        if (std::strcmp(p.caption, name) == 0) {
            LoadQuiltPattern(s, p);
        }
    }
    for (int i = 0; i < 10000; ++i) {
        quilts::AdvanceAnyOrbit(s);
    }
    return s;
}

// A 1920 x 1080 wallpaper of cells 540 pixels high, supersampled twice: the
// square cell's grid is 1080 x 1080, the hexagonal cell's lower half 624 x
// 540.
template <std::int32_t Mode> void posterLoop(benchmark::State& bench, const char* name) {
    EngineState s = galleryQuilt(name);
    const int width = Mode == quilts::SquareMode ? 1080 : 624;
    const int height = Mode == quilts::SquareMode ? 1080 : 540;
    HitGrid grid(width, height);
    const QuiltCellMapping<Mode> cells{width, height};
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> done{0};
    for (auto _ : bench) {
        const OrbitOutcome outcome = drawOrbitIn<QuiltOrbit<Mode>, QuiltCellMapping<Mode>, false>(
            QuiltOrbit<Mode>(s), 0, BlockPoints, cells, grid, stop, done);
        if (!outcome.error.empty()) {
            bench.SkipWithError(outcome.error.c_str());
            return;
        }
    }
    bench.SetItemsProcessed(std::int64_t(bench.iterations()) * std::int64_t(BlockPoints));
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
        quilts::AdvanceAnyOrbit(s);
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
void squareStep(benchmark::State& bench, const char* name) {
    stepAlone<quilts::SquareMode>(bench, name);
}
void hexStep(benchmark::State& bench, const char* name) {
    stepAlone<quilts::HexMode>(bench, name);
}

} // namespace

BENCHMARK_CAPTURE(squarePoster, EmeraldMosaic, "Emerald Mosaic");
BENCHMARK_CAPTURE(hexPoster, SnowflakeLace, "Snowflake Lace");
BENCHMARK_CAPTURE(squareStep, EmeraldMosaic, "Emerald Mosaic");
BENCHMARK_CAPTURE(hexStep, SnowflakeLace, "Snowflake Lace");
BENCHMARK_CAPTURE(turnSines, SquareStep, "Emerald Mosaic", 2);
BENCHMARK_CAPTURE(turnSines, HexStep, "Snowflake Lace", 3);
