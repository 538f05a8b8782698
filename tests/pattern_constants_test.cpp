// Every decimal of the catalogue must be kept as the 6-byte value nearest to
// the decimal itself. The program keeps the nearest extended value, which can
// in rare cases land one unit off; here each constant is checked against an
// exact conversion done in integers.

#include "icon_patterns.h"
#include "start_values.h"
#include "symmetric_patterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kvirla;

namespace {

using u128 = unsigned __int128;

// The 6-byte value nearest to a decimal such as "-0.014", by integer arithmetic.
long double exactNearest(const std::string& text) {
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

void expectNearest(const Decimal& d, const std::string& where) {
    EXPECT_EQ(Real6::keep(d.value).value(), exactNearest(d.text)) << where << ": " << d.text;
}

TEST(PatternConstants, ExactConversionAgreesWithTheKnownBytes) {
    EXPECT_EQ(exactNearest("-2.7"), Real6::fromBytes({0x82, 0xCD, 0xCC, 0xCC, 0xCC, 0xAC}).value());
    EXPECT_EQ(exactNearest("0.01"), IconStartX().value());
    EXPECT_EQ(exactNearest("0.003"), IconStartY().value());
    EXPECT_EQ(exactNearest("0.1"), Real6::fromBytes({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}).value());
}

TEST(PatternConstants, EveryDecimalIsKeptAsTheNearest6ByteValue) {
    int checked = 0;
    auto check = [&](const Decimal& d, const std::string& where) {
        expectNearest(d, where);
        ++checked;
    };
    for (const IconPattern* p : {&StartupIcon}) {
        for (const Decimal* d : {&p->lambda, &p->alpha, &p->beta, &p->gamma, &p->omega, &p->zoom}) {
            check(*d, "start-up icon");
        }
    }
    for (const IconPattern& p : IconPatterns) {
        for (const Decimal* d : {&p.lambda, &p.alpha, &p.beta, &p.gamma, &p.omega, &p.zoom}) {
            check(*d, p.caption);
        }
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        for (const Decimal* d : {&p.a11, &p.a12, &p.a21, &p.a22, &p.b1, &p.b2, &p.zoom}) {
            check(*d, p.caption);
        }
    }
    check(SymmetricStartX, "start point");
    check(SymmetricStartY, "start point");
    EXPECT_EQ(checked, 6 * 12 + 7 * 12 + 2);
}

} // namespace
