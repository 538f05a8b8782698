// The engine's fast store rule against the rule written out on the bits, on
// millions of values weighted towards the cases where a shortcut goes wrong.

#include "real6.h"
#include "store_rule_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using kvirla::Real6;
using kvirla::test::storeRuleReference;

namespace {

long double fromParts(bool negative, int exponent, std::uint64_t significand) {
    long double x;
    std::memset(&x, 0, sizeof x);
    const std::uint16_t signAndExponent =
        std::uint16_t((negative ? 0x8000 : 0) | ((exponent + 16383) & 0x7fff));
    std::memcpy(&x, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signAndExponent, sizeof signAndExponent);
    return x;
}

// Both throw, or both give the same bits: the rule on the value alone, and
// the rule on the value with its 2^24-fold beside it.
template <typename Fast>::testing::AssertionResult agree(long double x, Fast storeRule) {
    bool fastThrew = false, referenceThrew = false;
    long double fast = 0, reference = 0;
    try {
        fast = storeRule(x);
    } catch (const kvirla::FloatingPointOverflow&) {
        fastThrew = true;
    }
    try {
        reference = storeRuleReference(x);
    } catch (const kvirla::FloatingPointOverflow&) {
        referenceThrew = true;
    }
    if (fastThrew != referenceThrew ||
        (!fastThrew && (fast != reference || std::signbit(fast) != std::signbit(reference)))) {
        return ::testing::AssertionFailure()
               << std::hexfloat << "value " << x << ": fast " << (fastThrew ? "threw" : "") << fast
               << ", rule " << (referenceThrew ? "threw" : "") << reference;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult agree(long double x) {
    const auto alone = [](long double v) { return Real6::storeRule(v); };
    const auto withFold = [](long double v) {
        return Real6::storeRule(kvirla::Twofold{v, v * 0x1p24L});
    };
    const ::testing::AssertionResult first = agree(x, alone);
    return first ? agree(x, withFold) : first;
}

TEST(StoreRule, AgreesWithTheRuleOnTheEdges) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double edges[] = {0.0L,
                                 -0.0L,
                                 inf,
                                 -inf,
                                 std::numeric_limits<long double>::quiet_NaN(),
                                 std::numeric_limits<long double>::denorm_min(),
                                 std::numeric_limits<long double>::min(),
                                 std::numeric_limits<long double>::max(),
                                 std::ldexp(1.0L, -128),
                                 std::ldexp(1.0L, -129),
                                 -std::ldexp(1.0L, -130),
                                 std::ldexp(1.0L, 127),
                                 std::ldexp(1.0L, 126),
                                 1e-300L,
                                 1e300L,
                                 1e-4000L,
                                 1e4000L,
                                 0.1L,
                                 -2.7L};
    for (const long double x : edges) {
        EXPECT_TRUE(agree(x));
        EXPECT_TRUE(agree(-x));
    }
}

TEST(StoreRule, AgreesWithTheRuleOnMillionsOfHardValues) {
    std::mt19937_64 random(20261216);
    // The low 24 bits are the ones cut off; these patterns sit on and around
    // every boundary of the rule and of a rounding through 53 bits.
    const std::uint64_t cutPatterns[] = {
        0x800000, // exactly one half
        0x7FFFFF, // one half less one unit
        0x800001, 0x000000, 0xFFFFFF, 0x000001,
        0x7FFC00, // 0 then ones down to the double's last bit: a carry flips the first cut bit
        0x7FFBFF, 0x7FFE00, 0x7FF800, 0x800400, 0x7FFFFE, 0xFFFC00, 0x800800, 0x7FF400,
    };
    // The first bits of the significand where the sum of a value and its
    // fold carries into the next power of two, and around it.
    const std::uint64_t topPatterns[] = {
        0xFFFFFF0000000000, 0xFFFFFE0000000000, 0xFFFFFF8000000000,
        0xFFFFFFFFFFFFF800, 0x8000000000000000, 0x8000010000000000,
    };
    std::uniform_int_distribution<int> exponentNearEdges(-140, 140);
    std::uniform_int_distribution<int> anyExponent(-16382, 16383);
    const int draws = 4'000'000;
    int failures = 0;
    for (int i = 0; i < draws && failures < 10; ++i) {
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        const int kind = i % 8;
        if (kind < 5) {
            significand = (significand & ~std::uint64_t{0xFFFFFF}) |
                          cutPatterns[std::size_t(i / 8) % std::size(cutPatterns)];
        }
        if (kind == 1) {
            significand |=
                ~std::uint64_t{0xFFFFFF}; // all kept bits one: a carry reaches the exponent
        }
        if (kind == 2) {
            // the random bits only below the double's last kept bit
            significand = (significand & ~std::uint64_t{0x7FF}) | (random() & 0x7FF);
        }
        if (kind == 7) {
            // random bits below a prefix that is all ones or a power of two
            const std::uint64_t top = topPatterns[std::size_t(i / 8) % std::size(topPatterns)];
            const int prefixBits = 24 + int(random() % 30);
            const std::uint64_t below = (std::uint64_t{1} << (64 - prefixBits)) - 1;
            significand = (top & ~below) | (random() & below);
            if (i & 8) {
                significand &= ~std::uint64_t{0xFFFFFF}; // exact: nothing to cut
            }
        }
        int exponent = exponentNearEdges(random);
        if (kind == 6) {
            exponent = anyExponent(random);
        } else if (kind == 3) {
            exponent = (i & 16) ? 126 : -129 + (i & 1); // the two ends of the range
        }
        const long double x = fromParts(random() & 1, exponent, significand);
        if (!agree(x)) {
            ADD_FAILURE() << agree(x).message();
            ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
