// A filtered poster next to the same poster unfiltered: the whole render
// (counting, then the estimator and the spatial filter, then the tone map)
// of Kashmir at 1920 x 1080, supersample 2, 16 points a pixel, on one
// thread and on two; and the filters alone on counts already drawn, as the
// explorer re-filters them at 1280 x 800. ratios.py sets each filtered
// poster over the unfiltered one.

#include "filters.h"
#include "pattern_states.h"
#include "render.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kvirla;
using namespace kvirla::poster;
using namespace kvirla::bench;

namespace {

Options posterOptions(int width, int height, const SpatialFilter& filter,
                      const Estimator& estimator) {
    Options o;
    o.width = width;
    o.height = height;
    o.points = std::uint64_t(16) * std::uint64_t(width) * std::uint64_t(height);
    o.filter = filter;
    o.estimator = estimator;
    return o;
}

void filteredPoster(benchmark::State& bench, SpatialFilter filter, Estimator estimator) {
    const Options o = posterOptions(1920, 1080, filter, estimator);
    for (auto _ : bench) {
        Progress progress;
        const Poster poster =
            render(symmetricState(SymmetricPatterns[6]), o, int(bench.range(0)), progress);
        if (poster.status != Poster::Status::Done) {
            bench.SkipWithError("the poster failed");
        }
        benchmark::DoNotOptimize(poster.pixels.data());
    }
}

void refiltered(benchmark::State& bench, SpatialFilter filter, Estimator estimator) {
    const Options o = posterOptions(1280, 800, filter, estimator);
    Progress progress;
    const Counts counts = countHits({{symmetricState(SymmetricPatterns[6]), {}}}, o,
                                    int(bench.range(0)), progress);
    for (auto _ : bench) {
        const Poster picture = pictureOf(*counts.grid, o, int(bench.range(0)), progress);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}

const int registered = [] {
    const struct {
        const char* name;
        SpatialFilter filter;
        Estimator estimator;
    } looks[] = {
        {"box", {}, {}},
        {"gaussian", {FilterKind::Gaussian, 1}, {}},
        {"lanczos", {FilterKind::Lanczos, 3}, {}},
        {"estimator", {}, {2, 0, 0.4}},
        {"estimator+gaussian", {FilterKind::Gaussian, 1}, {2, 0, 0.4}},
    };
    for (const auto& l : looks) {
        benchmark::RegisterBenchmark((std::string("FilterPoster/Kashmir/") + l.name).c_str(),
                                     filteredPoster, l.filter, l.estimator)
            ->Arg(1)
            ->Arg(2)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Refilter/Kashmir/") + l.name).c_str(),
                                     refiltered, l.filter, l.estimator)
            ->Arg(1)
            ->Arg(2)
            ->Iterations(5)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace
