// The search's judgement of candidates: on the exact engine, and the same
// judgement with the maps in plain long double; and a whole search on one
// and on two threads.

#include "candidate.h"
#include "chaos_map.h"
#include "examine.h"
#include "gallery.h"
#include "pattern_states.h"
#include "plain_icon_map.h"
#include "render.h"
#include "search.h"
#include "symmetric_patterns.h"
#include "variations.h"

#include <benchmark/benchmark.h>

using namespace kvirla;
using namespace kvirla::discover;

namespace {

constexpr std::uint64_t Seed = 1;
constexpr std::uint64_t Candidates = 128;

// The icon map in plain long double.
struct PlainIconOrbit {
    long double px, py;
    bench::PlainIconMap map;

    explicit PlainIconOrbit(const EngineState& s) : px(s.X), py(s.Y), map(s) {}

    void advance() { map(px, py); }
    long double x() const { return px; }
    long double y() const { return py; }
    void moveTo(long double x, long double y) {
        px = x;
        py = y;
    }
};

// The symmetric map in plain long double, drawing its linear maps as the
// engine does, from the same tables.
struct PlainSymmetricOrbit {
    EngineState s;
    long double px, py;

    explicit PlainSymmetricOrbit(const EngineState& start) : s(start), px(start.X), py(start.Y) {}

    void advance() {
        const long double x = s.A11 * px + s.A12 * py + s.B1;
        const long double y = s.A21 * px + s.A22 * py + s.B2;
        const std::uint32_t k = Random(s, s.Degree);
        const long double c = k < RotationTableSize ? s.CosTable[k] : Real6();
        const long double sn = k < RotationTableSize ? s.SinTable[k] : Real6();
        px = s.SkipRotateX == 0 ? x * c - y * sn : x;
        py = s.SkipRotateY == 0 ? x * sn - y * c : y;
        if (s.Reflect == 1 && Random(s, 2) == 1) {
            py = -py;
        }
    }
    long double x() const { return px; }
    long double y() const { return py; }
    void moveTo(long double x, long double y) {
        px = x;
        py = y;
    }
};

// The first candidates of the draw, the mix a search meets; or, with
// `chaotic`, only those of the first thousand that the exact judgement
// accepts: orbits followed for every step in both arithmetics, where the
// mix has many that end early and at different steps in each.
std::vector<Candidate> candidates(Kind kind, bool chaotic) {
    std::vector<Candidate> list;
    for (std::uint64_t i = 0; i < (chaotic ? 1000 : Candidates); ++i) {
        Candidate c = drawCandidate(kind, Seed, i);
        if (!chaotic || examine(c).outcome == Verdict::Outcome::Accepted) {
            list.push_back(std::move(c));
        }
        if (list.size() == Candidates) {
            break;
        }
    }
    return list;
}

template <bool Icon> void exact(benchmark::State& state) {
    const auto list = candidates(Icon ? Kind::Icon : Kind::Symmetric, state.range(0) != 0);
    for (auto _ : state) {
        for (const Candidate& c : list) {
            benchmark::DoNotOptimize(examineState(c.start));
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * list.size()));
}

template <bool Icon> void plain(benchmark::State& state) {
    const auto list = candidates(Icon ? Kind::Icon : Kind::Symmetric, state.range(0) != 0);
    using Orbit = std::conditional_t<Icon, PlainIconOrbit, PlainSymmetricOrbit>;
    for (auto _ : state) {
        for (const Candidate& c : list) {
            benchmark::DoNotOptimize(examineOrbit(Orbit(c.start), Icon));
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * list.size()));
}

// A whole search, args {kind (0 icon, 1 symmetric), threads}.
void wholeSearch(benchmark::State& state) {
    const Kind kind = state.range(0) == 0 ? Kind::Icon : Kind::Symmetric;
    std::uint64_t tried = 0;
    for (auto _ : state) {
        SearchProgress progress;
        const Search s =
            search(kind, Seed, kind == Kind::Icon ? 6 : 200, int(state.range(1)), progress);
        tried += s.tried;
    }
    state.SetItemsProcessed(std::int64_t(tried));
}

BENCHMARK(exact<true>)->Name("Discover/icon")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(plain<true>)->Name("PlainDiscover/icon")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(exact<false>)->Name("Discover/symmetric")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(plain<false>)->Name("PlainDiscover/symmetric")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(exact<true>)->Name("DiscoverChaotic/icon")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(plain<true>)->Name("PlainDiscoverChaotic/icon")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(exact<false>)->Name("DiscoverChaotic/symmetric")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(plain<false>)
    ->Name("PlainDiscoverChaotic/symmetric")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wholeSearch)
    ->Name("DiscoverThreads")
    ->ArgNames({"kind", "threads"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The chaos map: the cells of a 32 x 32 map judged one after another on the
// exact engine, next to the very same judgement with the maps in plain
// extended arithmetic; a whole 256 x 256 map on two threads; and the eight
// variants the explorer shows, judged and drawn as its thumbnails.
struct MapCase {
    EngineState base;
    chaosmap::Request request;
};

MapCase mapCase(bool icon) {
    MapCase c;
    c.base = icon ? bench::stateOf(GalleryPatterns[7])    // Sand Dollar
                  : bench::stateOf(SymmetricPatterns[6]); // Kashmir
    const std::string axes = icon ? "lambda=-2.8:-1.8,alpha=1:3" : "a11=-0.5:0.5,a12=0:1.5";
    static_cast<void>(chaosmap::parseAxes(axes, icon, c.request));
    return c;
}

template <bool Icon, bool Exact> void mapLoop(benchmark::State& state) {
    MapCase c = mapCase(Icon);
    c.request.columns = 32;
    c.request.rows = 32;
    using Plain = std::conditional_t<Icon, PlainIconOrbit, PlainSymmetricOrbit>;
    for (auto _ : state) {
        for (int row = 0; row < 32; ++row) {
            if constexpr (Exact) {
                // As the map judges them: a row's cells side by side.
                std::vector<EngineState> cells;
                for (int column = 0; column < 32; ++column) {
                    cells.push_back(chaosmap::cellState(c.base, c.request, column, row));
                }
                benchmark::DoNotOptimize(
                    examineStates(cells, chaosmap::MapTransientSteps, chaosmap::MapMeasuredSteps));
            } else {
                for (int column = 0; column < 32; ++column) {
                    const EngineState s = chaosmap::cellState(c.base, c.request, column, row);
                    benchmark::DoNotOptimize(examineOrbit(
                        Plain(s), Icon, chaosmap::MapTransientSteps, chaosmap::MapMeasuredSteps));
                }
            }
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 32 * 32);
}

void wholeMap(benchmark::State& state) {
    MapCase c = mapCase(state.range(0) == 0);
    for (auto _ : state) {
        chaosmap::Progress progress;
        benchmark::DoNotOptimize(chaosmap::draw(c.base, c.request, 2, progress));
    }
}

void eightVariants(benchmark::State& state) {
    const EngineState base = bench::stateOf(GalleryPatterns[7]);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const std::atomic<bool> go{false};
        const std::vector<Variant> variants =
            vary(base, Strength::Medium, seed++, VariantsShown, 2, go);
        poster::Options o;
        o.width = 96;
        o.height = 96;
        for (const Variant& v : variants) {
            poster::Progress progress;
            benchmark::DoNotOptimize(poster::render(v.start, o, 2, progress));
        }
    }
}

BENCHMARK(mapLoop<true, true>)->Name("ChaosMapCells/icon")->Unit(benchmark::kMillisecond);
BENCHMARK(mapLoop<true, false>)->Name("PlainChaosMapCells/icon")->Unit(benchmark::kMillisecond);
BENCHMARK(mapLoop<false, true>)->Name("ChaosMapCells/symmetric")->Unit(benchmark::kMillisecond);
BENCHMARK(mapLoop<false, false>)
    ->Name("PlainChaosMapCells/symmetric")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(wholeMap)
    ->Name("ChaosMap256Threads2")
    ->ArgName("symmetric")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(eightVariants)
    ->Name("EightVariantsThreads2/icon")
    ->UseRealTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
