/*
 * Converts long double values into the six-byte Real6 form and back, and compares the result byte
 * by byte or as an exact number. Input goes through Real6::keep, which rounds it, or through
 * fromBytes, which takes bytes as given; the answer comes out of bytes() or value(). After the
 * known values come the edges of the form: more fraction bits than fit, values too small, which
 * become zero, and values too large, which throw.
 */
#include "real6.h"

#include <gtest/gtest.h>

#include <cmath>

using kvirla::FloatingPointOverflow;
using kvirla::Real6;

namespace {

Real6::Bytes bytesOf(long double x) {
    return Real6::keep(x).bytes();
}

struct ByteExample {
    long double value;
    Real6::Bytes bytes;
};

TEST(Real6, StoresTheKnownValuesAsTheirBytesAndReadsThemBack) {
    // The first byte is the exponent plus 0x81, the top bit of the last byte is the sign, and the
    // rest is the fraction, lowest byte first. So 5.0 = 1.25 * 2^2 gives 0x81 + 2 = 0x83 and a
    // fraction of 0.25, which is 0x20 out of 0x80.
    const ByteExample examples[] = {
        {1.0L, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {4.0L, {0x83, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {1.5L, {0x81, 0x00, 0x00, 0x00, 0x00, 0x40}},
        {5.0L, {0x83, 0x00, 0x00, 0x00, 0x00, 0x20}},
        {-2.7L, {0x82, 0xCD, 0xCC, 0xCC, 0xCC, 0xAC}},
        {0.01L, {0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}},
        {0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
        {-0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}},
        {355.0L / 113.0L, {0x82, 0x91, 0xC0, 0xDB, 0x0F, 0x49}},
        {0.0L, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& e : examples) {
        SCOPED_TRACE(static_cast<double>(e.value));
        EXPECT_EQ(bytesOf(e.value), e.bytes);
        const Real6 back = Real6::fromBytes(e.bytes);
        EXPECT_EQ(back.bytes(), e.bytes);
        EXPECT_EQ(back, Real6::keep(e.value));
    }
    // -2.7 is kept as -2.7000000000007276..., 0.1 as 0.10000000000002274...
    EXPECT_NEAR(static_cast<double>(Real6::keep(-2.7L).value() + 2.7L), -7.276e-13, 1e-16);
    EXPECT_NEAR(static_cast<double>(Real6::keep(0.1L).value() - 0.1L), 2.274e-14, 1e-17);
}

TEST(Real6, ZeroBytesReadAsZeroWhateverTheFractionHolds) {
    EXPECT_EQ(Real6::fromBytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).value(), 0.0L);
    // 0.0 and -0.0 compare equal, so the sign has to be asked for separately.
    EXPECT_FALSE(std::signbit(Real6::fromBytes({0x00, 0, 0, 0, 0, 0x80}).value()));
}

TEST(Real6, RoundsByTheFirstCutBitWithTiesAwayFromZero) {
    // The 2^-63 terms below need a long double with a 64-bit significand: as a plain double, 2 -
    // 2^-63 would already be 2 before keep saw it.
    const long double unit = std::ldexp(1.0L, -39); // last kept bit of a value in [1, 2)
    struct Case {
        long double in;
        long double kept;
    } cases[] = {
        {1 + unit / 2, 1 + unit},                  // exactly half: away
        {-(1 + unit / 2), -(1 + unit)},            // the same for negatives
        {1 + unit / 2 - std::ldexp(1.0L, -63), 1}, // half less one unit: down
        {1 + 3 * unit / 2, 1 + 2 * unit},          // half above an odd: away
        {1 + unit + unit / 4, 1 + unit},           // below half: cut
        {2 - std::ldexp(1.0L, -63), 2},            // all ones: carry to 2
        {-(4 - std::ldexp(1.0L, -62)), -4},        // carry, negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.in));
        EXPECT_EQ(Real6::keep(c.in).value(), c.kept);
    }
}

TEST(Real6, UnderflowKeepsPlainZero) {
    // 2^-128 has the exponent byte 0x81 - 128 = 1. Half of it would need 0, which already means
    // zero, so it is dropped, not rounded up.
    EXPECT_EQ(bytesOf(std::ldexp(1.0L, -129)), (Real6::Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(-std::ldexp(1.0L, -130)), (Real6::Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(std::ldexp(1.0L, -128)), (Real6::Bytes{1, 0, 0, 0, 0, 0}));
    // Just below 2^-128 but rounding up to it is kept as the smallest value.
    EXPECT_EQ(bytesOf(std::ldexp(1.0L, -128) - std::ldexp(1.0L, -192)),
              (Real6::Bytes{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(-0.0L), (Real6::Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(std::numeric_limits<long double>::denorm_min()),
              (Real6::Bytes{0, 0, 0, 0, 0, 0}));
}

TEST(Real6, OverflowRaisesAndLeavesTheVariableAsItWas) {
    // The exponent byte is 0x81 + 126 = 0xFF and all 39 fraction bits are set.
    const long double largest = std::ldexp(2.0L - std::ldexp(1.0L, -39), 126);
    EXPECT_EQ(bytesOf(largest), (Real6::Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    EXPECT_EQ(bytesOf(-largest), (Real6::Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    const long double tooLarge[] = {
        std::ldexp(1.0L, 127),
        -std::ldexp(1.0L, 127),
        largest + std::ldexp(1.0L, 126 - 40), // rounds up into 2^127
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN(),
    };
    for (const long double x : tooLarge) {
        // Set afresh for each value, so that a failed assignment must leave exactly this 5.0
        // behind.
        Real6 variable = Real6::keep(5.0L);
        EXPECT_THROW(variable = x, FloatingPointOverflow) << static_cast<double>(x);
        EXPECT_EQ(variable.value(), 5.0L);
    }
    EXPECT_STREQ(FloatingPointOverflow().what(), "Floating point overflow");
}

} // namespace
