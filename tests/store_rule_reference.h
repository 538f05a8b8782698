#pragma once

// The 6-byte store rule written out step by step on the bits of the extended
// value: slow, and plainly the rule. The engine's fast version is checked
// against it.

#include "fp_errors.h"

#include <cstdint>
#include <cstring>

namespace kvirla::test {

inline long double storeRuleReference(long double x) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    if (biased == 0x7fff) {
        throw kvirla::FloatingPointOverflow(); // infinity or not a number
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
        throw kvirla::FloatingPointOverflow();
    }
    const std::uint64_t sign = (signAndExponent & 0x8000) ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t bits = sign | (std::uint64_t(exponent + 1023) << 52) |
                               ((kept & ((std::uint64_t{1} << 39) - 1)) << 13);
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

} // namespace kvirla::test
