// The exact engine next to the same maps in plain extended arithmetic.
//
// The baselines (Plain*) compute each map in long double throughout, without
// keeping any value as a 6-byte real: the cost of the arithmetic alone, which
// the exact steps are compared with. Run with --benchmark_filter to pick.

#include "icon_patterns.h"
#include "icon_step.h"
#include "pattern_states.h"
#include "plot_run.h"
#include "start_values.h"
#include "symmetric_patterns.h"
#include "symmetric_step.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace kvirla;
using namespace kvirla::bench;

namespace {

// --- icon map --------------------------------------------------------------

// One exact step and the copy of its point, as the plot run makes them.
template <typename Pattern, EngineState (*State)(const Pattern&), void (*Step)(EngineState&)>
void exactStep(benchmark::State& bench, const Pattern* p) {
    // Loaded once, outside the timed loop, so the iterations follow one continuous orbit and each
    // times a step from a new point.
    EngineState s = State(*p);
    for (auto _ : bench) {
        Step(s);
        // The step leaves its result in NextX and NextY; copying it back is what moves the orbit
        // on to the next iteration's point.
        s.X = s.NextX;
        s.Y = s.NextY;
    }
    benchmark::DoNotOptimize(s.X);
}

struct PlainIcon {
    long double lambda, alpha, beta, gamma, omega;
    int degree;
};

void plainIconStep(benchmark::State& bench, const IconPattern* p) {
    // Widened to long double before the loop, so no conversion from the pattern's own number types
    // is timed.
    const PlainIcon c{p->lambda, p->alpha, p->beta, p->gamma, p->omega, p->degree};
    // The start must not be the origin: with x = y = 0 every term below is zero and the orbit
    // would never leave it.
    long double x = 0.01L, y = 0.003L;
    for (auto _ : bench) {
        const long double modulus = x * x + y * y;
        long double u = x, v = y;
        // Multiplies the point z = x + iy into u + iv, degree - 1 times, leaving z to the power
        // degree. With degree 3 the passes give z squared, then z cubed; with degree 1 the loop is
        // skipped and u + iv stays z.
        for (int i = 0; i < c.degree - 1; ++i) {
            const long double nu = x * u - y * v;
            const long double nv = x * v + y * u;
            u = nu;
            v = nv;
        }
        // The real part of one more multiplication by z; the imaginary part isn't needed.
        const long double q = x * u - y * v;
        const long double m = (c.lambda + c.alpha * modulus) + c.beta * q;
        // Both coordinates are worked out from the old x and y before either is replaced.
        const long double nx = (m * x + c.gamma * u) - c.omega * y;
        const long double ny = (m * y - c.gamma * v) + c.omega * x;
        x = nx;
        y = ny;
        benchmark::DoNotOptimize(x);
    }
}

// --- symmetric map ---------------------------------------------------------

void plainSymmetricStep(benchmark::State& bench, const SymmetricPattern* p) {
    // The exact loader supplies the matrix, the tables and the first point, so this baseline
    // starts where the exact one does.
    const EngineState s = symmetricState(*p);
    long double cosines[RotationTableSize], sines[RotationTableSize];
    for (int k = 0; k < RotationTableSize; ++k) {
        cosines[k] = s.CosTable[std::size_t(k)];
        sines[k] = s.SinTable[std::size_t(k)];
    }
    const long double a11 = s.A11, a12 = s.A12, a21 = s.A21, a22 = s.A22, b1 = s.B1, b2 = s.B2;
    long double x = s.X, y = s.Y;
    std::uint32_t seed = 0;
    // Steps the seed modulo 2^32, then scales it to 0..n-1 by keeping the high half of the 64-bit
    // product. With n = 6, a seed of 0x80000000 gives 3. The seed starts at 0 and is kept across
    // iterations, so the sequence of draws is repeatable.
    auto random = [&seed](std::uint32_t n) {
        seed = seed * 134775813u + 1u;
        return std::uint32_t((std::uint64_t(seed) * n) >> 32);
    };
    for (auto _ : bench) {
        const long double ax = a11 * x + a12 * y + b1;
        const long double ay = a21 * x + a22 * y + b2;
        // The draw is below degree, so degree must not exceed RotationTableSize. It is taken even
        // when both rotations are skipped.
        const std::uint32_t k = random(std::uint32_t(p->degree));
        long double nx = ax, ny = ay;
        if (p->skipRotateX == 0) {
            nx = ax * cosines[k] - ay * sines[k];
        }
        if (p->skipRotateY == 0) {
            ny = ax * sines[k] - ay * cosines[k];
        }
        // The second number is drawn only for patterns with reflect set to 1; the others use up
        // one draw a step.
        if (p->reflect == 1 && random(2) == 1) {
            ny = -ny;
        }
        x = nx;
        y = ny;
        benchmark::DoNotOptimize(x);
    }
}

// --- whole plot runs -------------------------------------------------------

template <typename Pattern, EngineState (*State)(const Pattern&)>
void plotRun(benchmark::State& bench, const Pattern* p) {
    for (auto _ : bench) {
        // A run moves its state on, so each iteration gets a fresh state and surface, loaded with
        // the clock stopped.
        bench.PauseTiming();
        EngineState s = State(*p);
        test::FakeSurface surface(s);
        bench.ResumeTiming();
        PlotRun(s, surface);
        benchmark::DoNotOptimize(s.X);
    }
}

// The same number of steps as a plot run of the pattern, without mapping or pixels.
template <typename Pattern, EngineState (*State)(const Pattern&), void (*Step)(EngineState&)>
void stepsOfARun(benchmark::State& bench, const Pattern* p) {
    for (auto _ : bench) {
        EngineState s = State(*p);
        // The bound is inclusive: an iterations value of 1000 makes 1001 steps.
        for (std::int32_t c = 0; c <= p->iterations; ++c) {
            Step(s);
            s.X = s.NextX;
            s.Y = s.NextY;
        }
        benchmark::DoNotOptimize(s.X);
    }
}

// Registers the two under one pattern name so they can be compared. Only the address of p is kept
// until the benchmarks run, so p must outlive this call.
template <typename Pattern, EngineState (*State)(const Pattern&), void (*Step)(EngineState&)>
void registerRun(const Pattern& p) {
    benchmark::RegisterBenchmark(("PlotRun/" + nameOf(p.caption)).c_str(), plotRun<Pattern, State>,
                                 &p)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("StepsOfARun/" + nameOf(p.caption)).c_str(),
                                 stepsOfARun<Pattern, State, Step>, &p)
        ->Unit(benchmark::kMillisecond);
}

// Initialising this constant does the registering, before main runs the benchmarks; the value
// itself means nothing.
const int registered = [] {
    benchmark::RegisterBenchmark("IconStep/StartUp", exactStep<IconPattern, iconState, IconStep>,
                                 &StartupIcon);
    benchmark::RegisterBenchmark("PlainIconStep/StartUp", plainIconStep, &StartupIcon);
    // Iterates by reference because &p is stored: it has to point into the array, not at a loop
    // copy.
    for (const IconPattern& p : IconPatterns) {
        benchmark::RegisterBenchmark(("IconStep/" + nameOf(p.caption)).c_str(),
                                     exactStep<IconPattern, iconState, IconStep>, &p);
        benchmark::RegisterBenchmark(("PlainIconStep/" + nameOf(p.caption)).c_str(), plainIconStep,
                                     &p);
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        benchmark::RegisterBenchmark(("SymmetricStep/" + nameOf(p.caption)).c_str(),
                                     exactStep<SymmetricPattern, symmetricState, SymmetricStep>,
                                     &p);
        benchmark::RegisterBenchmark(("PlainSymmetricStep/" + nameOf(p.caption)).c_str(),
                                     plainSymmetricStep, &p);
    }
    // A whole run of every pattern next to the same steps alone: what the
    // mapping to pixels and the drawing add.
    for (const IconPattern& p : IconPatterns) {
        registerRun<IconPattern, iconState, IconStep>(p);
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        registerRun<SymmetricPattern, symmetricState, SymmetricStep>(p);
    }
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
