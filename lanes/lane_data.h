#pragma once

#include <array>
#include <cstdint>

namespace kvirla::lanes {

inline constexpr int Width = 4;

// What the AVX2 steps read and write: the pattern's values as doubles (a
// kept value is exactly a double) and each lane's point and generator. Plain
// data, so that the code built for AVX2 shares no inline function, no
// exception and no library type with the rest of the program, all of which
// must run on any x86-64 processor.
struct LaneData {
    bool icon = true;
    std::int32_t degree = 0;
    double lambda = 0, alpha = 0, beta = 0, gamma = 0, omega = 0;
    double a11 = 0, a12 = 0, a21 = 0, a22 = 0, b1 = 0, b2 = 0;
    bool reflect = false, skipRotateX = false, skipRotateY = false;
    std::array<double, 100> cosTable{}, sinTable{};

    alignas(32) std::array<double, Width> x{};
    alignas(32) std::array<double, Width> y{};
    alignas(32) std::array<std::uint64_t, Width> seed{}; // 32-bit seeds
    unsigned liveMask = 0;                               // bit k: lane k has an orbit
};

// Where the lanes stopped: at step `step`, the lanes of `undecided` could not
// be sure of one of their kept values. Every other live lane has taken that
// step (its point is written); the undecided ones still stand before it.
struct LaneStop {
    int step;
    unsigned undecided; // 0: all the steps were taken
};

// Steps `from` .. `to` - 1 of every live lane, the points of step j going to
// x[j * Width + lane] and y[j * Width + lane]. Stops at the first step where
// a live lane's kept value is undecided. Needs AVX2 with FMA.
LaneStop advanceAvx2(LaneData& d, int from, int to, double* x, double* y);

// One kept value on the lanes, for the tests and the fuzzer: the kept value
// of a*b + c*d + e*f summed left to right, or of a*b + c*d when `three` is
// false. `decided` is false where the lanes leave it to the x87 way.
struct KeptOnLanes {
    double value;
    bool decided;
};
KeptOnLanes keptSumAvx2(const double (&factors)[6], bool three);

} // namespace kvirla::lanes
