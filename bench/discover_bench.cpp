// The search's judgement of candidates: on the exact engine, and the same
// judgement with the maps in plain long double; and a whole search on one
// and on two threads.

#include "candidate.h"
#include "examine.h"
#include "plain_icon_map.h"
#include "search.h"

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
            benchmark::DoNotOptimize(examineOrbit(EngineOrbit<Icon>{c.start}, Icon));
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

} // namespace
