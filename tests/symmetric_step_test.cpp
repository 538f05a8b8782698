/*
 * Checks the two halves of a symmetric step: the sine and cosine tables built from the stored pi,
 * and the step that draws an entry k and turns a point by it. A test state gets its pi first, then
 * its tables, and then steps that leave their result in NextX and NextY. The draw depends on
 * RandSeed alone, so the tests predict it by running Random on a second state that holds the same
 * seed.
 */
#include "start_values.h"
#include "symmetric_step.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvirla;

namespace {

// PiValue has to be set before BuildRotationTables runs, because the angles are computed from it.
EngineState withPi() {
    EngineState s;
    s.PiValue = PiApproximation();
    return s;
}

double at(const std::array<Real6, RotationTableSize>& table, int k) {
    return double(table[std::size_t(k)].value());
}

TEST(BuildRotationTables, GivesTheTelltaleValuesOfBothKinds) {
    // The stored pi is about 2.668e-7 too large, and the tables must show it. For k = 2 of 4 the
    // sine is that excess with its sign turned, -2.668e-7; for k = 1 the cosine is half of it,
    // -1.334e-7. An exact pi would fail here.
    EngineState q = withPi();
    BuildRotationTables(q, 4, 1);
    const double cosines[] = {1, -1.334e-7, -1, 4.001e-7};
    const double sines[] = {0, 1, -2.668e-7, -1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(at(q.CosTable, k), cosines[k], 1e-10) << k;
        EXPECT_NEAR(at(q.SinTable, k), sines[k], 1e-10) << k;
    }
    EXPECT_EQ(q.LoopCounter, 4);

    EngineState p = withPi();
    BuildRotationTables(p, 4, 0);
    // Kind 0 multiplies by the count where kind 1 divides, so each angle is nearly a whole number
    // of turns and just the excess of pi is left: 2 * 4 * 2.668e-7 = 2.134e-6 for each k. With 30
    // entries, k = 29 gives 2 * 30 * 29 * 2.668e-7 = 4.642e-4. The cosines are the same for both
    // kinds.
    const double productSines[] = {0, 2.134e-6, 4.268e-6, 6.402e-6};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.CosTable[std::size_t(k)], q.CosTable[std::size_t(k)]);
        EXPECT_NEAR(at(p.SinTable, k), productSines[k], 1e-9) << k;
    }

    EngineState thirty = withPi();
    BuildRotationTables(thirty, 30, 0);
    EXPECT_NEAR(at(thirty.SinTable, 29), 4.642e-4, 1e-7);
    EXPECT_EQ(thirty.CosTable[0].value(), 1.0L);
    EXPECT_EQ(thirty.SinTable[0].value(), 0.0L);

    EngineState two = withPi();
    BuildRotationTables(two, 30, 2);
    EXPECT_EQ(two.SinTable, thirty.SinTable); // only kind 1 takes the quotient
    EXPECT_EQ(two.CosTable, thirty.CosTable);
}

TEST(BuildRotationTables, WritesOnlyTheEntriesItBuilds) {
    EngineState s = withPi();
    BuildRotationTables(s, 30, 0);
    const EngineState after30 = s;
    // Building 12 entries over 30 must leave entries 12 to 29 as the longer build wrote them.
    BuildRotationTables(s, 12, 0);
    for (int k = 12; k < 30; ++k) {
        EXPECT_EQ(s.SinTable[std::size_t(k)], after30.SinTable[std::size_t(k)]);
    }
    EXPECT_EQ(s.LoopCounter, 12);

    const EngineState after12 = s;
    // The last value is the smallest int, spelt as a difference because 2147483648 does not fit an
    // int. A count of zero or less changes neither the tables nor LoopCounter, which stays at 12.
    for (const int n : {0, -1, -2147483647 - 1}) {
        BuildRotationTables(s, n, 1);
        EXPECT_EQ(s.LoopCounter, 12) << n;
        EXPECT_EQ(s.SinTable, after12.SinTable);
        EXPECT_EQ(s.CosTable, after12.CosTable);
    }
}

TEST(BuildRotationTables, ACountAboveTheTablesFillsOnlyTheHundredThatExist) {
    EngineState s = withPi();
    const EngineState before = s;
    BuildRotationTables(s, 150, 1);
    EXPECT_EQ(s.LoopCounter, 150);
    // The angle is divided by the 150 asked for, not by the 100 entries there is room for, and
    // LoopCounter also ends at 150.
    EXPECT_NEAR(at(s.CosTable, 99), double(std::cos(2 * s.PiValue.value() * 99 / 150)), 1e-11);
    // Nothing beyond the tables was touched: the next member is as it was.
    EXPECT_EQ(s.RandSeed, before.RandSeed);
    BuildRotationTables(s, 2147483647, 0); // must not loop two thousand million times
    EXPECT_EQ(s.LoopCounter, 2147483647);
}

// A state whose next Random(4) is k.
EngineState exampleState(std::uint32_t k) {
    EngineState s = withPi();
    s.A11 = 0.5L;
    s.A22 = 0.5L;
    s.B1 = 0.5L;
    s.X = 0.1L;
    s.Y = -0.01L;
    s.Degree = 4;
    BuildRotationTables(s, 4, 1);
    // Tries seeds on a separate state, so that the search does not advance the generator of s. It
    // ends when the first draw is k, so k must be a value Random(4) can give.
    for (std::uint32_t seed = 0;; ++seed) {
        EngineState probe;
        probe.RandSeed = seed;
        if (Random(probe, 4) == k) {
            s.RandSeed = seed;
            return s;
        }
    }
}

TEST(SymmetricStep, TurnsTheWorkedExampleIntoEachOfTheFourPoints) {
    // The affine part is x = 0.5 * 0.1 + 0.5 = 0.55 and y = 0.5 * -0.01 = -0.005. With k = 1 the
    // cosine is about 0 and the sine 1, so x becomes 0.005 and y 0.55. The second row subtracts y
    // times the cosine, which is why k = 0 gives +0.005.
    const double expected[4][2] = {{0.55, 0.005}, {0.005, 0.55}, {-0.55, -0.005}, {-0.005, -0.55}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        EngineState s = exampleState(k);
        SymmetricStep(s);
        EXPECT_NEAR(double(s.NextX.value()), expected[k][0], 1e-6) << k;
        EXPECT_NEAR(double(s.NextY.value()), expected[k][1], 1e-6) << k;
    }
}

TEST(SymmetricStep, StoresTheAffinePartBeforeTheRotationReadsIt) {
    EngineState s = exampleState(1);
    s.A11 = 0.1L; // products that need rounding
    s.A12 = 0.3L;
    s.Y = 0.7L;
    // The affine sums are rounded to Real6 once before the rotation and the results once more
    // after it. Carrying the wider sums through could change the last bits, and the comparison
    // below is exact.
    const Real6 affineX = Real6::keep(s.A11 * s.X + s.A12 * s.Y + s.B1);
    const Real6 affineY = Real6::keep(s.A21 * s.X + s.A22 * s.Y + s.B2);
    SymmetricStep(s);
    const Real6 c = s.CosTable[1], sn = s.SinTable[1];
    EXPECT_EQ(s.NextX, Real6::keep(affineX * c - affineY * sn));
    EXPECT_EQ(s.NextY, Real6::keep(affineX * sn - affineY * c));
}

TEST(SymmetricStep, DrawsOnceOrTwiceAndMirrorsOnlyWhenReflectIsOne) {
    for (const int reflect : {0, 1, 2}) {
        for (const int variant : {0, 1, 2, 3}) {
            EngineState s = exampleState(2);
            s.Reflect = reflect;
            // Bit 0 of variant switches off the x row and bit 1 the y row, so 2 skips y alone. The
            // number of draws must not depend on either.
            s.SkipRotateX = variant & 1;
            s.SkipRotateY = (variant >> 1) & 1;
            EngineState reference;
            reference.RandSeed = s.RandSeed;
            for (int step = 0; step < 50; ++step) {
                SymmetricStep(s);
                Random(reference, 4);
                if (reflect == 1) {
                    // A second draw follows when Reflect is exactly 1; 2 behaves like 0. One draw
                    // too many or too few would shift each later point of the orbit.
                    Random(reference, 2);
                }
                ASSERT_EQ(s.RandSeed, reference.RandSeed) << reflect << " " << variant;
            }
        }
    }
    // With both rows off the affine result passes through untouched.
    EngineState d = exampleState(3);
    d.SkipRotateX = d.SkipRotateY = 1;
    const Real6 affineX = Real6::keep(d.A11 * d.X + d.A12 * d.Y + d.B1);
    const Real6 affineY = Real6::keep(d.A21 * d.X + d.A22 * d.Y + d.B2);
    SymmetricStep(d);
    EXPECT_EQ(d.NextX, affineX);
    EXPECT_EQ(d.NextY, affineY);
}

TEST(SymmetricStep, ADegreePastTheTablesReadsUnbuiltEntriesAsZero) {
    for (const int degree : {101, 100000, -1, -2147483647 - 1}) {
        EngineState s = exampleState(0);
        // The degree changes after the tables were built for 4, so a draw can land on an entry
        // that was not filled or lies past the table's end. Both count as zero, and a zero sine
        // and cosine put the point at the origin.
        s.Degree = degree;
        for (int step = 0; step < 200; ++step) {
            EngineState probe;
            probe.RandSeed = s.RandSeed;
            // The result is unsigned, so a draw from a negative degree is compared as a large
            // index, not as one below 4.
            const std::uint32_t k = Random(probe, degree);
            SymmetricStep(s);
            if (k >= 4) { // only entries 0 to 3 were built
                ASSERT_EQ(s.NextX.value(), 0.0L) << degree << " " << k;
                ASSERT_EQ(s.NextY.value(), 0.0L) << degree << " " << k;
            }
        }
    }
}

} // namespace
