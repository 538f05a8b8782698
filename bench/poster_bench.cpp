// The poster's loop next to the same loop with the maps in plain extended
// arithmetic, what the grid adds to it, and what a second thread gives.
//
// Both loops have the same shape: a block of points, each one map step, the
// point to a cell by the same affine mapping, and a count in a grid of the
// same size. Only the steps differ: the exact ones keep their values as
// 6-byte reals, the plain ones keep nothing.

#include "frame.h"
#include "hit_grid.h"
#include "icon_patterns.h"
#include "orbit.h"
#include "orbit_step.h"
#include "pattern_states.h"
#include "plain_icon_map.h"
#include "render.h"
#include "symmetric_patterns.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace kvirla;
using namespace kvirla::poster;
using namespace kvirla::bench;

namespace {

// The fit frame of the pattern's orbit, and the state after settling on it.
struct Settled {
    EngineState state;
    AffineMapping mapping;
};

Settled settle(EngineState s, int gridSide) {
    std::vector<SamplePoint> sample;
    for (int i = 0; i < 20000; ++i) {
        AdvanceOrbit(s);
        sample.push_back({s.X.asDouble(), s.Y.asDouble()});
    }
    return {s, fitMapping(std::move(sample), gridSide, gridSide)};
}

template <typename Mapping>
void exactLoop(benchmark::State& bench, EngineState s, const Mapping& mapping, int gridSide) {
    HitGrid grid(gridSide, gridSide);
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> done{0};
    for (auto _ : bench) {
        const OrbitOutcome outcome =
            families::visitFamily(families::familyOf(s), [&]<families::Family F>() {
                return drawOrbitIn<ExactOrbit<F>, Mapping, false>(ExactOrbit<F>(s), 0, BlockPoints,
                                                                  mapping, grid, stop, done);
            });
        if (outcome.error) {
            bench.SkipWithError(english(outcome.error).c_str());
            return;
        }
    }
    bench.SetItemsProcessed(std::int64_t(bench.iterations()) * std::int64_t(BlockPoints));
}

template <typename Pattern> void posterLoop(benchmark::State& bench, const Pattern* p) {
    const Settled settled = settle(stateOf(*p), 1024);
    exactLoop(bench, settled.state, settled.mapping, 1024);
}

// The same loop, the maps in plain long double.
template <typename Step> struct PlainOrbit {
    long double px, py;
    Step step;

    void advance() { step(px, py); }
    double x() const { return double(px); }
    double y() const { return double(py); }
};

template <typename Step>
void plainLoop(benchmark::State& bench, const EngineState& start, Step step, const AffineMapping& m,
               int gridSide) {
    HitGrid grid(gridSide, gridSide);
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> done{0};
    PlainOrbit<Step> orbit{start.X, start.Y, step};
    for (auto _ : bench) {
        drawOrbitIn<PlainOrbit<Step>&, AffineMapping, false>(orbit, 0, BlockPoints, m, grid, stop,
                                                             done);
    }
    bench.SetItemsProcessed(std::int64_t(bench.iterations()) * std::int64_t(BlockPoints));
}

void plainIconLoop(benchmark::State& bench, const IconPattern* p) {
    const Settled settled = settle(stateOf(*p), 1024);
    plainLoop(bench, settled.state, PlainIconMap(settled.state), settled.mapping, 1024);
}

void plainSymmetricLoop(benchmark::State& bench, const SymmetricPattern* p) {
    const Settled settled = settle(stateOf(*p), 1024);
    const EngineState& s = settled.state;
    struct Tables {
        long double cosines[RotationTableSize], sines[RotationTableSize];
    };
    auto tables = std::make_shared<Tables>();
    for (int k = 0; k < RotationTableSize; ++k) {
        tables->cosines[k] = s.CosTable[std::size_t(k)];
        tables->sines[k] = s.SinTable[std::size_t(k)];
    }
    const long double a11 = s.A11, a12 = s.A12, a21 = s.A21, a22 = s.A22, b1 = s.B1, b2 = s.B2;
    auto seed = std::make_shared<std::uint32_t>(s.RandSeed);
    auto random = [seed](std::uint32_t n) {
        *seed = *seed * 134775813u + 1u;
        return std::uint32_t((std::uint64_t(*seed) * n) >> 32);
    };
    auto step = [=](long double& px, long double& py) {
        const long double ax = a11 * px + a12 * py + b1;
        const long double ay = a21 * px + a22 * py + b2;
        const std::uint32_t k = random(std::uint32_t(p->degree));
        long double nx = ax, ny = ay;
        if (p->skipRotateX == 0) {
            nx = ax * tables->cosines[k] - ay * tables->sines[k];
        }
        if (p->skipRotateY == 0) {
            ny = ax * tables->sines[k] - ay * tables->cosines[k];
        }
        if (p->reflect == 1 && random(2) == 1) {
            ny = -ny;
        }
        px = nx;
        py = ny;
    };
    plainLoop(bench, s, step, settled.mapping, 1024);
}

// What the counting costs at 4096 x 4096 with supersample 2: the loop with
// its grid of 8192 x 8192 cells next to the same loop that maps every point
// but counts none.
struct CountNothing {
    AffineMapping mapping;
    template <typename Orbit> std::int64_t cell(const Orbit& orbit) const {
        std::int64_t c = mapping.cell(orbit);
        benchmark::DoNotOptimize(c);
        return -1;
    }
};

template <typename Pattern> void bigGrid(benchmark::State& bench, const Pattern* p) {
    const Settled settled = settle(stateOf(*p), 8192);
    exactLoop(bench, settled.state, settled.mapping, 8192);
}

template <typename Pattern> void noGrid(benchmark::State& bench, const Pattern* p) {
    const Settled settled = settle(stateOf(*p), 8192);
    exactLoop(bench, settled.state, CountNothing{settled.mapping}, 1);
}

// A whole poster on 1 and on 2 threads: points per second of wall time.
// Arguments: threads, then the poster's side (supersample 2).
template <typename Pattern> void wholePoster(benchmark::State& bench, const Pattern* p) {
    const EngineState s = stateOf(*p);
    Options o;
    o.width = int(bench.range(1));
    o.height = o.width;
    o.points = 8 * (std::uint64_t{1} << 20);
    for (auto _ : bench) {
        Progress progress;
        const Poster poster = render(s, o, int(bench.range(0)), progress);
        benchmark::DoNotOptimize(poster.pixels.data());
    }
    bench.SetItemsProcessed(std::int64_t(bench.iterations()) * std::int64_t(o.points));
}

template <typename Pattern>
void registerLoops(const Pattern& p, void (*plain)(benchmark::State&, const Pattern*)) {
    benchmark::RegisterBenchmark(("PosterLoop/" + nameOf(p.caption)).c_str(), posterLoop<Pattern>,
                                 &p)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainPosterLoop/" + nameOf(p.caption)).c_str(), plain, &p)
        ->Unit(benchmark::kMillisecond);
}

const int registered = [] {
    registerLoops(StartupIcon, plainIconLoop);
    for (const IconPattern& p : IconPatterns) {
        registerLoops(p, plainIconLoop);
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        registerLoops(p, plainSymmetricLoop);
    }
    const IconPattern* citrus = &IconPatterns[0];
    const SymmetricPattern* kashmir = &SymmetricPatterns[6];
    benchmark::RegisterBenchmark("PosterGrid4096/Citrus", bigGrid<IconPattern>, citrus)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PosterNoGrid/Citrus", noGrid<IconPattern>, citrus)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PosterGrid4096/Kashmir", bigGrid<SymmetricPattern>, kashmir)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PosterNoGrid/Kashmir", noGrid<SymmetricPattern>, kashmir)
        ->Unit(benchmark::kMillisecond);
    for (const char* name : {"Citrus", "Kashmir"}) {
        auto* b = std::string(name) == "Citrus"
                      ? benchmark::RegisterBenchmark("PosterThreads/Citrus",
                                                     wholePoster<IconPattern>, citrus)
                      : benchmark::RegisterBenchmark("PosterThreads/Kashmir",
                                                     wholePoster<SymmetricPattern>, kashmir);
        // A poster whose grids fit the cores' own caches, and one whose two
        // grids fill the cache the cores share.
        b->Args({1, 128})->Args({2, 128})->Args({1, 512})->Args({2, 512});
        b->UseRealTime()->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace
