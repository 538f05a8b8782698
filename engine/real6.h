#pragma once

#include "fp_errors.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kvirla {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the engine computes in 80-bit extended precision (x86-64 long double)");

// A real of the engine: a 6-byte value with a biased exponent byte (bias 129,
// 0 meaning zero), 39 fraction bits and a sign bit. Arithmetic is done on the
// 80-bit extended value it reads back as; a result becomes a Real6 again only
// where it is kept, and keeping rounds it by the store rule below.
//
// In memory the value is held as a double, which it fits exactly: 40
// significant bits and an exponent between -128 and 126. Reading it as an
// extended number is exact and costs one load, and a double moves through
// memory several times faster than the 10-byte extended format does. The six
// bytes are worked out when someone asks for them.
class Real6 {
public:
    using Bytes = std::array<std::uint8_t, 6>;

    constexpr Real6() = default;

    // Store rule: cut the 64-bit significand to 40 bits, round by the first
    // bit cut off (ties away from zero), let a carry raise the exponent; below
    // 2^-128 keep zero, at 2^127 or beyond (or infinite, or not a number)
    // raise the overflow error and keep nothing.
    static Real6 keep(long double x) { return Real6(storeRule(x)); }

    // A value the rule has already kept (a result of storeRule), taken as it
    // is: keeping it again would change nothing and only cost time.
    static Real6 ofKept(long double kept) { return Real6(kept); }

    // Assigning an extended value stores it by the rule above; when the rule
    // raises, the variable keeps its old value.
    Real6& operator=(long double x) {
        value_ = static_cast<double>(storeRule(x));
        return *this;
    }

    // Reading is exact.
    operator long double() const { return value_; }
    long double value() const { return value_; }

    static Real6 fromBytes(const Bytes& b);
    Bytes bytes() const;

    friend bool operator==(Real6 a, Real6 b) { return a.value_ == b.value_; }

    // The mirror image, exact without rounding; 0 - x keeps zero a plain +0.
    Real6 negated() const { return Real6(0.0L - value_); }

    // The rule itself, exposed for tests and benchmarks.
    //
    // Rounding to 40 bits is the rule's "first cut bit decides", that is
    // to nearest with ties away from zero. The split of Veltkamp does the
    // rounding to nearest in three operations that stay in the registers,
    // with the hardware's own rounding, so it costs little more than an
    // addition. It may settle an exact tie towards zero, and the result may
    // leave the range; both are rare, and both show in the value's image as
    // a double, which the integer unit inspects beside the floating-point
    // work instead of adding comparisons to it.
    static long double storeRule(long double x) {
        const long double t = x * Split40;
        const long double nearest = t - (t - x);
        if (needsCare(x)) [[unlikely]] {
            return settle(x, nearest);
        }
        return nearest;
    }

private:
    static constexpr long double Split40 = 16777217.0L; // 2^24 + 1: 64 - 24 = 40 bits
    static constexpr long double Split41 = 8388609.0L;  // 2^23 + 1: 41 bits
    static constexpr long double Limit = 0x1p127L;
    static constexpr long double Smallest = 0x1p-128L;

    static bool fitsIn41Bits(long double x) {
        const long double t = x * Split41;
        return t - (t - x) == x;
    }

    // The double nearest x keeps its top 53 bits, the 40 that are kept and
    // 13 of the cut ones, the last rounded. It marks every value the split
    // alone may get wrong, and a few more that are then settled the slow way:
    // - an exact tie cuts off 1 followed by zeros, which the double keeps as
    //   its 13 low bits 1 0000 0000 0000;
    // - a kept value outside 2^-128 up to 2^127 has an exponent outside
    //   -128 to 126; checking up to 125 also sends the values a carry may
    //   lift to 2^127 the slow way, and zero, infinity and not a number all
    //   have exponent fields outside the window.
    static bool needsCare(long double x) {
        const double image = static_cast<double>(x);
        std::uint64_t bits;
        std::memcpy(&bits, &image, sizeof bits);
        const std::uint64_t lowCutBits = bits & 0x1fff;
        const std::uint32_t biasedExponent = std::uint32_t(bits >> 52) & 0x7ff;
        return (lowCutBits == 0x1000) | (biasedExponent - (1023u - 128u) > 125u + 128u);
    }

    // The whole rule, for the values marked above. Some patterns meet ties
    // on many steps, so this stays inline rather than in a cold function.
    static long double settle(long double x, long double nearest) {
        // In an exact tie, the other neighbour is as far above x as the
        // nearest is below it; a value that is a tie has 41 significant bits.
        const bool tieTowardZero = fitsIn41Bits(x) & (fabsl(nearest) < fabsl(x));
        const long double kept = tieTowardZero ? x + (x - nearest) : nearest;
        const long double magnitude = fabsl(kept);
        if (!(magnitude < Limit) || magnitude < Smallest) {
            return outOfRange(magnitude);
        }
        return kept;
    }

    // Below 2^-128 (a negative value too) keeps a plain zero; 2^127 and
    // beyond, infinity or not a number is the overflow error.
    [[gnu::cold, gnu::noinline]] static long double outOfRange(long double magnitude) {
        if (magnitude < Smallest) {
            return 0.0L;
        }
        throw FloatingPointOverflow();
    }

    explicit constexpr Real6(long double v) : value_(static_cast<double>(v)) {}
    double value_ = 0.0;
};

inline Real6 keep(long double x) {
    return Real6::keep(x);
}

} // namespace kvirla
