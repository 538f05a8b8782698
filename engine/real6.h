#pragma once

#include "fp_errors.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kvirla {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the engine computes in 80-bit extended precision (x86-64 long double)");
static_assert(std::numeric_limits<double>::is_iec559, "a double must be IEEE binary64");

// A real of the engine: a 6-byte value with a biased exponent byte (bias 129,
// 0 meaning zero), 39 fraction bits and a sign bit. Arithmetic is done on the
// 80-bit extended value it reads back as; a result becomes a Real6 again only
// where it is kept, and keeping rounds it by the store rule below.
//
// In memory the value is a double: every 6-byte value is exactly a double
// (40-bit significand, exponents -128..126), and a double loads into the x87
// registers without a conversion step that could change it.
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
        value_ = storeRule(x);
        return *this;
    }

    // Reading is exact.
    operator long double() const { return value_; }
    long double value() const { return value_; }

    static Real6 fromBytes(const Bytes& b);
    Bytes bytes() const;

    friend bool operator==(Real6 a, Real6 b) { return a.value_ == b.value_; }

    // The rule itself, exposed for tests and benchmarks.
    static double storeRule(long double x) {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::memcpy(&significand, &x, sizeof significand);
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8,
                    sizeof signAndExponent);
        const int biased = signAndExponent & 0x7fff;
        if (biased == 0x7fff) {
            throw FloatingPointOverflow(); // infinity or not a number
        }
        if (biased == 0 || significand == 0) {
            return 0.0; // zero, or a denormal far below 2^-128
        }
        std::uint64_t kept = significand >> 24;
        int exponent = biased - 16383;
        if (significand & (std::uint64_t{1} << 23)) {
            ++kept;
            if (kept >> 40) {
                kept >>= 1;
                ++exponent;
            }
        }
        if (exponent < -128) {
            return 0.0;
        }
        if (exponent >= 127) {
            throw FloatingPointOverflow();
        }
        const std::uint64_t sign = (signAndExponent & 0x8000) ? std::uint64_t{1} << 63 : 0;
        const std::uint64_t bits = sign | (std::uint64_t(exponent + 1023) << 52) |
                                   ((kept & ((std::uint64_t{1} << 39) - 1)) << 13);
        double result;
        std::memcpy(&result, &bits, sizeof result);
        return result;
    }

private:
    explicit constexpr Real6(double v) : value_(v) {}
    double value_ = 0.0;
};

inline Real6 keep(long double x) {
    return Real6::keep(x);
}

} // namespace kvirla
