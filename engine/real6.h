#pragma once

#include "fp_errors.h"
#include "twofold.h"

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

    // Assigning an extended value stores it by the rule above; when the rule
    // raises, the variable keeps its old value.
    Real6& operator=(long double x) {
        store(storeRule(x));
        return *this;
    }
    Real6& operator=(Twofold x) {
        store(storeRule(x));
        return *this;
    }

    // Stores a value the rule has already kept (a result of storeRule) as it
    // is: keeping it again would change nothing and only cost time.
    void setKept(long double kept) { store(kept); }

    // Reading is exact.
    operator long double() const { return value_; }
    long double value() const { return value_; }
    // The same value as the double it is held in; exact too.
    double asDouble() const { return value_; }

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
        const std::uint64_t image = imageOf(x);
        if (mayBeTieOrOutOfRange(image)) [[unlikely]] {
            return settle(x, image);
        }
        return nearest;
    }

    // The same rule on a value that comes with its 2^24-fold. The split's
    // product x * (2^24 + 1) is then the sum of the two, and the difference
    // of that sum and the fold is already x rounded to 40 bits: two
    // operations on the way from one value to the next instead of three.
    //
    // It goes wrong where the sum carries into the next power of two (the 24
    // first bits of x all ones) and rounds at 39 bits; those values, too, are
    // sent the slow way.
    static long double storeRule(Twofold x) {
        const long double t = x.fold + x.value;
        const long double nearest = t - x.fold;
        const std::uint64_t image = imageOf(x.value);
        const bool slow = mayBeTieOrOutOfRange(image);
        const bool carries = nearPowerOfTwo(image);
        if (slow | carries) [[unlikely]] {
            return settle(x.value, image);
        }
        return nearest;
    }

private:
    static constexpr long double Split40 = 16777217.0L; // 2^24 + 1: 64 - 24 = 40 bits
    static constexpr long double Split41 = 8388609.0L;  // 2^23 + 1: 41 bits
    static constexpr long double Limit = 0x1p127L;
    static constexpr long double Smallest = 0x1p-128L;

    // The bits of the double nearest x. It keeps the top 53 bits of the
    // significand: the 40 that are kept and 13 of the cut ones, the last of
    // them rounded.
    static std::uint64_t imageOf(long double x) {
        const double image = static_cast<double>(x);
        std::uint64_t bits;
        std::memcpy(&bits, &image, sizeof bits);
        return bits;
    }

    static constexpr std::uint64_t HalfCut = 0x1000; // the first cut bit in the image
    static constexpr std::uint64_t CutBits = 0x1fff; // the 13 cut bits in the image

    static bool mayBeTie(std::uint64_t image) { return (image & CutBits) == HalfCut; }

    // Kept values lie from 2^-128 up to 2^127; an image with an exponent of
    // -128 to 125 keeps one in range even if a carry raises it.
    static bool safelyInRange(std::uint64_t image) {
        const std::uint32_t biasedExponent = std::uint32_t(image >> 52) & 0x7ff;
        return biasedExponent - (1023u - 128u) <= 125u + 128u;
    }

    // Every value the split alone may get wrong, and a few more: an exact tie
    // cuts off 1 followed by zeros, which the image keeps as its 13 low bits
    // 1 0000 0000 0000; zero, infinity and not a number have exponent fields
    // outside the window above.
    static bool mayBeTieOrOutOfRange(std::uint64_t image) {
        const bool tie = mayBeTie(image);
        const bool outOfRange = !safelyInRange(image);
        return tie | outOfRange;
    }

    // Whether the 24 first bits of x are all ones: the image then has them
    // too, or has rounded up to a power of two, which takes the few exact
    // powers of two along.
    static bool nearPowerOfTwo(std::uint64_t image) {
        const std::uint64_t fraction = image & ((std::uint64_t{1} << 52) - 1);
        return ((fraction >> 29) == 0x7fffff) | (fraction == 0);
    }

    static long double fromImage(std::uint64_t bits) {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The values marked above. A tie is settled from its image: the two
    // neighbours differ from it in the first cut bit, and adding that bit to
    // the magnitude carries into the kept ones, away from zero. Some patterns
    // meet a tie every few steps; doing without the floating-point tests
    // leaves them one hard-to-predict branch instead of several.
    static long double settle(long double x, std::uint64_t image) {
        if (mayBeTie(image) && safelyInRange(image)) {
            const long double away = fromImage(image + HalfCut);
            const long double toward = fromImage(image - HalfCut);
            // Exactly halfway, and not merely close enough for the image to
            // look like it.
            if (x - toward == away - x) {
                return away;
            }
        }
        return wholeRule(x);
    }

    static bool fitsIn41Bits(long double x) {
        const long double t = x * Split41;
        return t - (t - x) == x;
    }

    // The rule in floating point, for whatever the image does not settle.
    static long double wholeRule(long double x) {
        const long double t = x * Split40;
        const long double nearest = t - (t - x);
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

    // The x87 register straight into the double. A plain conversion takes a
    // detour through the stack and an SSE register, and a step's result then
    // reaches the next step two store-to-load delays later than it need.
    void store(long double kept) { asm("fstl %0" : "=m"(value_) : "t"(kept)); }

    explicit constexpr Real6(long double v) : value_(static_cast<double>(v)) {}
    double value_ = 0.0;
};

inline Real6 keep(long double x) {
    return Real6::keep(x);
}

} // namespace kvirla
