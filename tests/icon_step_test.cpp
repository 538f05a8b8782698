/*
 * Checks one step of the icon map against numbers worked out by hand and at its edges. Each test
 * fills an EngineState, calls IconStep and reads NextX, NextY and LoopCounter from the same state.
 * The step never moves the point itself: X and Y stay until a caller carries the new values over.
 */
#include "icon_step.h"

#include <gtest/gtest.h>

using namespace kvirla;

namespace {

EngineState iconState(int degree, long double lambda, long double alpha, long double beta,
                      long double gamma, long double omega, long double x, long double y) {
    EngineState s;
    s.Degree = degree;
    s.Lambda = lambda;
    s.Alpha = alpha;
    s.Beta = beta;
    s.Gamma = gamma;
    s.Omega = omega;
    s.X = x;
    s.Y = y;
    return s;
}

TEST(IconStep, MatchesTheWorkedExamples) {
    // "Trefald" and "Profiler" from (0.5, 0.25).
    EngineState trefald = iconState(2, 1.5L, -1, 0.1L, -0.805L, 0, 0.5L, 0.25L);
    // The squared modulus is 0.3125 and the real part of the cube 0.03125, so the factor is 1.5 -
    // 0.3125 + 0.003125 = 1.190625, and NextX is 0.5 * 1.190625 - 0.805 * 0.1875 = 0.444375.
    IconStep(trefald);
    EXPECT_NEAR(double(trefald.NextX.value()), 0.444375, 1e-12);
    EXPECT_NEAR(double(trefald.NextY.value()), 0.49890625, 1e-12);
    EXPECT_EQ(trefald.LoopCounter, 1);

    EngineState profiler = iconState(4, -1.888L, 2.08L, 0.9L, 0.1L, 0.444L, 0.5L, 0.25L);
    IconStep(profiler);
    EXPECT_NEAR(double(profiler.NextX.value()), -0.74943359375, 1e-12);
    EXPECT_NEAR(double(profiler.NextY.value()), -0.105224609375, 1e-12);
    // The counter ends at the degree less one, as with 1 for degree 2 above.
    EXPECT_EQ(profiler.LoopCounter, 3);
}

TEST(IconStep, DegreesBelowTwoActAsOneAndLeaveTheCounter) {
    EngineState one = iconState(1, -2.7L, 5, 1.5L, 1, 0.2L, 0.1L, 0.2L);
    IconStep(one);
    // The last is the smallest int, from which even subtracting one would overflow.
    for (const int degree : {0, -1, -2147483647 - 1}) {
        EngineState s = iconState(degree, -2.7L, 5, 1.5L, 1, 0.2L, 0.1L, 0.2L);
        s.LoopCounter = 77;
        IconStep(s);
        EXPECT_EQ(s.LoopCounter, 77);
        EXPECT_EQ(s.NextX, one.NextX);
        EXPECT_EQ(s.NextY, one.NextY);
    }
}

TEST(IconStep, TheOriginIsFixedAndTheStepReadsOnlyXAndY) {
    EngineState s = iconState(5, 2.6L, -2, 0, -0.5L, 0.3L, 0, 0);
    IconStep(s);
    EXPECT_EQ(s.NextX.value(), 0.0L);
    EXPECT_EQ(s.NextY.value(), 0.0L);

    EngineState t = iconState(6, -2.7L, 5, 1.5L, 1, 0, 0.01L, 0.003L);
    IconStep(t);
    const Real6 firstX = t.NextX, firstY = t.NextY;
    // NextX and NextY now hold the first result; reading them would change the second.
    IconStep(t);
    EXPECT_EQ(t.NextX, firstX);
    EXPECT_EQ(t.NextY, firstY);
}

TEST(IconStep, AnEscapedPointOverflowsAtTheModulusAndChangesNothing) {
    // 2e19 squared is 4e38, which must be reported before either result is stored.
    EngineState s = iconState(2, 1.5L, -1, 0.1L, -0.805L, 0, 2e19L, 0);
    s.NextX = 0.25L;
    s.NextY = -0.5L;
    EXPECT_THROW(IconStep(s), FloatingPointOverflow);
    EXPECT_EQ(s.NextX.value(), 0.25L);
    EXPECT_EQ(s.NextY.value(), -0.5L);
}

} // namespace
