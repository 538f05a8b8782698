// A picture that refines, as the explorer draws it at 1280 x 800: the time
// from a new job to its first picture, and to 16 points a pixel, on two
// threads (wall time, so the machine's other load shows).

#include "pattern_states.h"
#include "refine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace kvirla;
using namespace kvirla::poster;
using Clock = std::chrono::steady_clock;

constexpr int Width = 1280;
constexpr int Height = 800;

// Seconds from start() until a picture of at least `points` points.
double secondsUntil(const EngineState& start, std::uint64_t target, std::uint64_t points) {
    // The callback refers to these three, so they are declared before the refiner and destroyed
    // after it.
    std::mutex mutex;
    std::condition_variable arrived;
    std::uint64_t shown = 0;
    Refiner refiner([&](RefinedPicture picture) {
        std::lock_guard lock(mutex);
        // A finished job with too few points still counts as having reached them. Otherwise the
        // wait below would never end.
        shown = picture.finished && shown < points ? points : picture.points;
        arrived.notify_all();
    });
    Options o;
    o.width = Width;
    o.height = Height;
    o.frame = Framing::Fit;
    const Clock::time_point begun = Clock::now();
    refiner.start({start, o, target, 2, 1});
    // The predicate also sees a picture that came before this lock was taken. The lock is released
    // before the refiner is destroyed, and the elapsed time is taken before either, so tearing
    // down the refiner is not measured.
    std::unique_lock lock(mutex);
    arrived.wait(lock, [&] { return shown >= points; });
    return std::chrono::duration<double>(Clock::now() - begun).count();
}

void firstPicture(benchmark::State& bench, EngineState start) {
    for (auto _ : bench) {
        // The target is 65,536,000 points, so the timing stops at the first picture, long before
        // the job is complete.
        bench.SetIterationTime(secondsUntil(start, 64ull * Width * Height, 1));
    }
}

void sixteenPerPixel(benchmark::State& bench, EngineState start) {
    const std::uint64_t points = 16ull * Width * Height;
    for (auto _ : bench) {
        // Here the job's target is also the threshold: 16,384,000 points.
        bench.SetIterationTime(secondsUntil(start, points, points));
    }
    // As a rate, the total over the iterations is divided by the measured time, here the manual
    // one.
    bench.counters["Mpoints/s"] = benchmark::Counter(
        double(points) * double(bench.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

const struct {
    const char* name;
    EngineState (*state)();
} Patterns[] = {
    {"Citrus", [] { return bench::stateOf(IconPatterns[0]); }},
    {"SantaChiara", [] { return bench::stateOf(IconPatterns[8]); }},
    {"Kashmir", [] { return bench::stateOf(SymmetricPatterns[6]); }},
};

// The initializer runs the registration before main. Patterns stands above it in the same file and
// is therefore ready.
const int registered = [] {
    for (const auto& p : Patterns) {
        benchmark::RegisterBenchmark((std::string("BM_RefineFirstPicture/") + p.name).c_str(),
                                     firstPicture, p.state())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark((std::string("BM_RefineSixteenPerPixel/") + p.name).c_str(),
                                     sixteenPerPixel, p.state())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return 0;
}();

} // namespace
