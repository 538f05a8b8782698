// A poster coloured by its orbit next to the same poster by density: the
// whole render (the lanes' steps, the counts and for the coloured one the
// colour coordinates and their sums, the merge and the tone map) at
// 1920 x 1080, supersample 2, 16 points a pixel, on one thread and on two.
// ratios.py sets each coloured poster over its poster by density.

#include "ours.h"
#include "pattern_states.h"
#include "render.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kvirla;
using namespace kvirla::poster;
using namespace kvirla::bench;

namespace {

void colouredPoster(benchmark::State& bench, EngineState start, ColourBy by) {
    Options o;
    o.width = 1920;
    o.height = 1080;
    o.points = std::uint64_t(16) * 1920 * 1080;
    o.gradient = gradients::sharedOurs("rainbow");
    o.colourBy = by;
    for (auto _ : bench) {
        Progress progress;
        const Poster poster = render(start, o, int(bench.range(0)), progress);
        if (poster.status != Poster::Status::Done) {
            bench.SkipWithError("the poster failed");
        }
        benchmark::DoNotOptimize(poster.pixels.data());
    }
}

const int registered = [] {
    const struct {
        const char* pattern;
        EngineState state;
        ColourBy by;
        const char* mode;
    } posters[] = {
        {"Kashmir", symmetricState(SymmetricPatterns[6]), ColourBy::Density, "density"},
        {"Kashmir", symmetricState(SymmetricPatterns[6]), ColourBy::Map, "map"},
        {"Kashmir", symmetricState(SymmetricPatterns[6]), ColourBy::Direction, "direction"},
        {"Citrus", iconState(IconPatterns[0]), ColourBy::Density, "density"},
        {"Citrus", iconState(IconPatterns[0]), ColourBy::Speed, "speed"},
        {"Citrus", iconState(IconPatterns[0]), ColourBy::Radius, "radius"},
    };
    for (const auto& p : posters) {
        benchmark::RegisterBenchmark(
            (std::string("ColourPoster/") + p.pattern + "/" + p.mode).c_str(), colouredPoster,
            p.state, p.by)
            ->Arg(1)
            ->Arg(2)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace
