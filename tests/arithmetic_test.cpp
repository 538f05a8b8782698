/*
 * Holds the engine's rounding and random numbers to exact expected values, including the edges of
 * the 32-bit range and the seed after each draw.
 */
#include "engine_state.h"
#include "round.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kvirla;

namespace {

TEST(Round, RoundsToNearestWithTiesToEven) {
    const struct {
        long double in;
        std::int32_t out;
    } cases[] = {
        {46.5L, 46},
        {47.5L, 48},
        {-2.5L, -2},
        {-0.5L, 0},
        {0.4999L, 0},
        {-1.5L, -2},
        {2147483647.4L, 2147483647},
        {-2147483648.5L, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.in), c.out) << static_cast<double>(c.in);
    }
}

TEST(Round, OutsideThe32BitRangeIsAnInvalidOperation) {
    // The first value is a tie whose even neighbour is 2147483648, one above the largest result;
    // 2147483647.4 in the test before still fits.
    for (const long double x : {2147483647.5L, -2147483649.0L, 4294967296.0L, 0x1p63L, -0x1p63L,
                                1e30L, -1e4000L, std::numeric_limits<long double>::quiet_NaN(),
                                std::numeric_limits<long double>::infinity(),
                                -std::numeric_limits<long double>::infinity()}) {
        EXPECT_THROW(Round(x), InvalidFloatingPointOperation) << static_cast<double>(x);
    }
    EXPECT_STREQ(InvalidFloatingPointOperation().what(), "Invalid floating point operation");
}

TEST(Random, IsNeverSeededAndGivesTheSameSequenceFromZero) {
    EngineState a;
    EngineState b;
    const std::uint32_t seeds[] = {1u, 134775814u, 3698175007u, 870078620u};
    // Each expected draw equals the seed after it times n, divided by 2^32 and rounded down:
    // 3698175007 × 6 / 4294967296 is about 5.17, so 5. With n = 2 the same seed gives 1.
    const std::uint32_t sixes[] = {0, 0, 5, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Random(a, 6), sixes[i]);
        EXPECT_EQ(a.RandSeed, seeds[i]);
    }
    const std::uint32_t twos[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Random(b, 2), twos[i]);
    }
    EngineState c;
    EXPECT_EQ(Random(c, 1000000), 0u); // the first draw is 0 whatever n is
}

} // namespace
