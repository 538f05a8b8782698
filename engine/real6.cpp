/*
 * Converts a kept real to and from its six bytes: the biased exponent, then the fraction from its
 * lowest byte up, with the sign in the last byte's top bit.
 */
#include "real6.h"

#include <cstring>

namespace kvirla {

namespace {
constexpr std::uint64_t fractionMask = (std::uint64_t{1} << 39) - 1;
}

Real6 Real6::fromBytes(const Bytes& b) {
    const int e = b[0];
    if (e == 0) {
        return Real6();
    }
    std::uint64_t fraction = 0;
    for (int i = 4; i >= 1; --i) {
        fraction = (fraction << 8) | b[i];
    }
    fraction |= std::uint64_t(b[5] & 0x7f) << 32;
    // The leading one is not in the bytes and is put back here: 1.0 has e = 129 and fraction 0, so
    // 2^39 * 2^-39.
    const long double magnitude =
        std::ldexp(static_cast<long double>(fraction | (std::uint64_t{1} << 39)), e - 129 - 39);
    return Real6((b[5] & 0x80) ? -magnitude : magnitude);
}

Real6::Bytes Real6::bytes() const {
    Bytes b{};
    if (value_ == 0.0) {
        return b;
    }
    const long double value = value_;
    // The extended format: 64-bit significand with its leading one, then the
    // sign and a 15-bit exponent of bias 16383.
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof signAndExponent);
    const int exponent = (signAndExponent & 0x7fff) - 16383;
    // The low 24 bits of a kept value are zero; the mask drops the leading one.
    const std::uint64_t fraction = (significand >> 24) & fractionMask;
    // Exponents of -128 to 126 give 1 to 255, so 0 is left to mean zero.
    b[0] = std::uint8_t(exponent + 129);
    for (int i = 1; i <= 4; ++i) {
        b[i] = std::uint8_t(fraction >> (8 * (i - 1)));
    }
    b[5] = std::uint8_t((fraction >> 32) & 0x7f) | ((signAndExponent & 0x8000) ? 0x80 : 0x00);
    return b;
}

} // namespace kvirla
