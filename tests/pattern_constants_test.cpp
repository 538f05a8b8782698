// Every decimal of the catalogue must be kept as the 6-byte value nearest to
// the decimal itself. The program keeps the nearest extended value, which can
// in rare cases land one unit off; here each constant is checked against an
// exact conversion done in integers.

#include "exact_decimal.h"
#include "gallery.h"
#include "icon_patterns.h"
#include "start_values.h"
#include "symmetric_patterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kvirla;
using kvirla::test::exactNearest;

namespace {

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
    auto check = [](const Decimal& d, const std::string& where) { expectNearest(d, where); };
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
    for (const IconPattern& p : GalleryPatterns) {
        for (const Decimal* d : {&p.lambda, &p.alpha, &p.beta, &p.gamma, &p.omega, &p.zoom}) {
            check(*d, p.caption);
        }
    }
    check(SymmetricStartX, "start point");
    check(SymmetricStartY, "start point");
}

} // namespace
