#include "real6.h"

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
    const std::uint64_t sign = (b[5] & 0x80) ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t bits = sign | (std::uint64_t(e - 129 + 1023) << 52) | (fraction << 13);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return Real6(v);
}

Real6::Bytes Real6::bytes() const {
    Bytes b{};
    if (value_ == 0.0) {
        return b;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value_, sizeof bits);
    const int exponent = int((bits >> 52) & 0x7ff) - 1023;
    const std::uint64_t fraction = (bits >> 13) & fractionMask;
    b[0] = std::uint8_t(exponent + 129);
    for (int i = 1; i <= 4; ++i) {
        b[i] = std::uint8_t(fraction >> (8 * (i - 1)));
    }
    b[5] = std::uint8_t((fraction >> 32) & 0x7f) | ((bits >> 63) ? 0x80 : 0x00);
    return b;
}

} // namespace kvirla
