#pragma once

// The 6-byte value nearest to a decimal, worked out in integers, to check
// the program's own conversions against.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kvirla::test {

using u128 = unsigned __int128;

// The 6-byte value nearest to a decimal such as "-0.014", by integer arithmetic.
inline long double exactNearest(const std::string& text) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) {
        ++i;
    }
    u128 digits = 0;
    u128 scale = 1;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        digits = digits * 10 + u128(text[i] - '0');
        if (fraction) {
            scale *= 10;
        }
    }
    if (digits == 0) {
        return 0.0L;
    }
    // Find the shift that brings digits * 2^shift / scale into [2^39, 2^40).
    int shift = 0;
    while ((digits << shift) / scale < (u128(1) << 39)) {
        ++shift;
    }
    EXPECT_LT((digits << shift) / scale, u128(1) << 40) << "the test handles values below 2^40";
    u128 kept = (digits << shift) / scale;
    const u128 remainder = (digits << shift) - kept * scale;
    if (2 * remainder >= scale) {
        ++kept;
    }
    const long double magnitude = std::ldexp(static_cast<long double>(kept), -shift);
    return negative ? -magnitude : magnitude;
}

} // namespace kvirla::test
