// The sine and cosine of a turn against quadruple precision, within the
// bound the code states, and their symmetries exact.

#include "fp_errors.h"
#include "turn_sine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <quadmath.h>

#include <cmath>
#include <random>

using kvirla::quilts::cosTurn;
using kvirla::quilts::sinTurn;

namespace {

// The error allowed: 2^-62 absolute, and 2^-61 relative where the value is
// below 1/2.
void expectWithinBound(long double ours, __float128 truth, long double x, const char* what) {
    const long double t = static_cast<long double>(truth);
    const long double error =
        static_cast<long double>(fabsq(static_cast<__float128>(ours) - truth));
    EXPECT_LE(error, 0x1p-62L) << what << " of " << static_cast<double>(x);
    if (std::fabs(t) < 0.5L && t != 0) {
        EXPECT_LE(error / std::fabs(t), 0x1p-61L) << what << " of " << static_cast<double>(x);
    }
}

} // namespace

TEST(TurnSine, IsWithinItsBoundOfQuadruplePrecisionAtAMillionPlaces) {
    const __float128 turn = 2 * acosq(static_cast<__float128>(-1)); // 2 pi, to 113 bits
    std::mt19937_64 random(11);
    long double worst = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        // Fractions of every size, near the quarters too, and whole parts.
        long double x = std::ldexp(static_cast<long double>(random() >> 1), -63);
        if (i % 4 == 1) {
            x = std::ldexp(x, -int(random() % 60)); // near 0, where sine is relative
        } else if (i % 4 == 2) {
            x = 0.25L * static_cast<long double>(random() % 4) +
                std::ldexp(x, -int(random() % 40)); // just past a quarter
        } else if (i % 4 == 3) {
            x += static_cast<long double>(static_cast<std::int64_t>(random() % 2001) - 1000);
        }
        const long double r = x - std::floor(x);
        const __float128 angle = turn * static_cast<__float128>(r);
        const long double s = sinTurn(x), c = cosTurn(x);
        expectWithinBound(s, sinq(angle), x, "sin");
        expectWithinBound(c, cosq(angle), x, "cos");
        worst = std::max(worst,
                         static_cast<long double>(fabsq(static_cast<__float128>(s) - sinq(angle))));
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    RecordProperty("worst", std::to_string(static_cast<double>(worst)));
}

TEST(TurnSine, TheQuiltsSymmetriesAreExact) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 100'000; ++i) {
        // Multiples of 2^-40 in [-4, 4): every sum and difference below is exact.
        const long double x =
            std::ldexp(static_cast<long double>(static_cast<std::int64_t>(random() % (1ull << 43)) -
                                                (std::int64_t(1) << 42)),
                       -40);
        ASSERT_EQ(sinTurn(-x), -sinTurn(x)) << static_cast<double>(x);
        ASSERT_EQ(cosTurn(-x), cosTurn(x)) << static_cast<double>(x);
        ASSERT_EQ(sinTurn(x + 3), sinTurn(x)) << static_cast<double>(x);
        ASSERT_EQ(sinTurn(0.5L - x), sinTurn(x)) << static_cast<double>(x);
        ASSERT_EQ(cosTurn(x), sinTurn(x + 0.25L)) << static_cast<double>(x);
    }
    // The exact places: the quarters and an eighth.
    EXPECT_EQ(sinTurn(0), 0);
    EXPECT_EQ(sinTurn(0.25L), 1);
    EXPECT_EQ(sinTurn(0.5L), 0);
    EXPECT_EQ(sinTurn(-0.25L), -1);
    EXPECT_EQ(cosTurn(0.5L), -1);
    EXPECT_EQ(sinTurn(0.125L), cosTurn(0.125L));
    EXPECT_THROW(sinTurn(std::nanl("")), kvirla::FloatingPointError);
    EXPECT_THROW(cosTurn(HUGE_VALL), kvirla::FloatingPointError);
}

// The sines' bits, pinned: a coefficient changed within the stated bound
// still changes kept values, and with them the quilts' pictures. A hash of
// the extended bits at 100,000 fixed places, recorded when the pictures
// were last checked against the true maps; a change here must be meant.
TEST(TurnSine, ItsBitsAreThoseThePicturesWereMadeWith) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    const auto mix = [&](long double v) {
        unsigned char bytes[10];
        std::memcpy(bytes, &v, sizeof bytes);
        for (const unsigned char b : bytes) {
            hash = (hash ^ b) * 1099511628211ull;
        }
    };
    for (int k = 0; k < 100000; ++k) {
        const long double x = (k - 50000) / 12345.678L;
        mix(sinTurn(x));
        mix(cosTurn(x));
    }
    EXPECT_EQ(hash, 0x8ffebaa45a77cf73ull) << std::hex << hash;
}
