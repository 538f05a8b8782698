// The exact steps on the lanes, next to the plain long double steps of
// engine_bench.cpp: four of a poster's orbits at a time, their points
// written out as the poster takes them. The counter lane_step is the time of
// one orbit's step, to be set beside PlainIconStep and PlainSymmetricStep;
// fallbacks is the share of lane steps the x87 engine took.

#include "chunk_orbits.h"
#include "gallery.h"
#include "orbit_lanes.h"
#include "path.h"
#include "pattern_states.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kvirla;
using namespace kvirla::bench;

namespace {

constexpr int Block = 512;

void laneSteps(benchmark::State& bench, EngineState start) {
    if (!lanes::available(lanes::Path::Avx2)) {
        bench.SkipWithError("no AVX2 with FMA on this processor");
        return;
    }
    const poster::Probe probed = poster::probe(start, poster::ProbePoints);
    lanes::OrbitLanes orbits(start);
    for (int lane = 0; lane < lanes::Width; ++lane) {
        orbits.load(lane, lane == 0 ? start : poster::chunkStart(start, probed.points, lane));
    }
    std::vector<double> xs(Block * lanes::Width), ys(xs.size());
    orbits.advance(256, xs.data(), ys.data()); // settled, as a chunk is
    const std::uint64_t stepsBefore = orbits.laneSteps();
    const std::uint64_t fallbacksBefore = orbits.fallbacks();
    for (auto _ : bench) {
        orbits.advance(Block, xs.data(), ys.data());
        benchmark::DoNotOptimize(xs.data());
        benchmark::ClobberMemory();
    }
    for (int lane = 0; lane < lanes::Width; ++lane) {
        if (!orbits.live(lane)) {
            bench.SkipWithError("an orbit failed");
        }
    }
    const double steps = double(orbits.laneSteps() - stepsBefore);
    bench.counters["lane_step"] =
        benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench.counters["fallbacks"] = double(orbits.fallbacks() - fallbacksBefore) / steps;
}

const int registered = [] {
    benchmark::RegisterBenchmark("LaneIconStep/StartUp", laneSteps, iconState(StartupIcon));
    for (const IconPattern& p : IconPatterns) {
        benchmark::RegisterBenchmark(("LaneIconStep/" + nameOf(p.caption)).c_str(), laneSteps,
                                     iconState(p));
    }
    for (const IconPattern& p : GalleryPatterns) {
        benchmark::RegisterBenchmark(("LaneIconStep/" + nameOf(p.caption)).c_str(), laneSteps,
                                     iconState(p));
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        benchmark::RegisterBenchmark(("LaneSymmetricStep/" + nameOf(p.caption)).c_str(), laneSteps,
                                     symmetricState(p));
    }
    return 0;
}();

} // namespace
