// Values typed by a user: kept as the catalogue keeps its constants, refused
// where the engine cannot hold them or its mode has no use for them.

#include "exact_decimal.h"
#include "fake_surface.h"
#include "icon_patterns.h"
#include "parameters.h"
#include "symmetric_patterns.h"
#include "symmetric_step.h"

#include <gtest/gtest.h>

using namespace kvirla;
using kvirla::test::exactNearest;
using kvirla::test::FakeSurface;

namespace {

ParameterSetting setting(const char* word, const char* value) {
    ParameterSetting s;
    const std::string why = english(parseParameter(*findParameter(word), value, s));
    EXPECT_EQ(why, "") << word << "=" << value;
    return s;
}

// The texts mix signs, a long fraction, a value above 10,000 and a negative zero. exactNearest
// converts the same text on its own, so the parser is not measured against itself.
TEST(Parameters, ADecimalIsKeptAsTheNearest6ByteValue) {
    for (const char* text : {"-2.7", "0.167", "-16.79", "2.409", "0.188", "-0.15", "12345.678",
                             "0.000123456789", "1", "-0"}) {
        const std::optional<Real6> kept = parseReal(text);
        ASSERT_TRUE(kept) << text;
        EXPECT_EQ(kept->value(), exactNearest(text)) << text;
    }
    // An exponent must give the same stored value as the number written out. 25 is exact in
    // binary, so the next line can compare with a plain literal.
    EXPECT_EQ(parseReal("1e-3")->value(), exactNearest("0.001"));
    EXPECT_EQ(parseReal("+2.5E1")->value(), 25.0L);
    EXPECT_EQ(parseReal("1e-50")->value(), 0.0L); // below the format: zero, as any store
    EXPECT_TRUE(parseReal("1.7e38"));             // just below 2^127
}

TEST(Parameters, WhatTheEngineCannotHoldIsRefused) {
    for (const char* text : {"", "abc", "inf", "-inf", "nan", "1.71e38", "-1e39", "1e5000", "0x10",
                             "1,5", "+-1", "--1", "1.5.2", "2 "}) {
        EXPECT_FALSE(parseReal(text)) << '"' << text << '"';
    }
    const struct {
        const char* word;
        const char* value;
    } refused[] = {
        {"degree", "0"},
        {"degree", "256"},
        {"degree", "6.5"},
        {"iterations", "0"},
        {"iterations", "2147483648"},
        {"iterations", "1e4"},
        {"reflect", "2"},
        {"kind", "-1"},
        {"point", "1"},
        {"point", "1,abc"},
        {"point", "inf,0"},
        {"lambda", "1e39"},
    };
    for (const auto& r : refused) {
        ParameterSetting s;
        EXPECT_TRUE(parseParameter(*findParameter(r.word), r.value, s)) << r.word << "=" << r.value;
    }
    EXPECT_EQ(findParameter("x"), nullptr); // the scroll bar's action keeps its name
}

// A value word is NAME=VALUE of one of the engine's values: a name alone, a
// name it lacks or an "=" with no name is no value word; a value refused is
// one, with its reason.
TEST(Parameters, AValueWordIsANamedValueAndItsValue) {
    const struct {
        const char* word;
        bool named, refused;
    } words[] = {
        {"lambda=-2.5", true, false}, {"point=0.1,0.2", true, false}, {"degree=abc", true, true},
        {"lambda=", true, true},      {"lambda", false, false},       {"x=5", false, false},
        {"=5", false, false},         {"lambda=1=2", true, true},
    };
    for (const auto& w : words) {
        ParameterSetting s;
        const ValueWord read = parseValueWord(w.word, s);
        EXPECT_EQ(read.named, w.named) << w.word;
        EXPECT_EQ(bool(read.why), w.refused) << w.word << ": " << read.why;
    }
    ParameterSetting s;
    ASSERT_FALSE(parseValueWord("degree=7", s).why);
    EXPECT_EQ(s.info, findParameter("degree"));
    EXPECT_EQ(s.whole, 7);
}

TEST(Parameters, AreStoredOnlyInTheModeTheyBelongTo) {
    EngineState s;
    FakeSurface surface(s);
    LoadStartValues(s, surface);
    std::int32_t kind = 0;
    EXPECT_FALSE(applyParameter(s, kind, setting("lambda", "-2.5")));
    EXPECT_EQ(s.Lambda.value(), exactNearest("-2.5"));
    EXPECT_FALSE(applyParameter(s, kind, setting("degree", "200")));
    EXPECT_EQ(s.Degree, 200);
    EXPECT_FALSE(applyParameter(s, kind, setting("point", "0.25,-0.5")));
    EXPECT_EQ(s.X.value(), 0.25L);
    EXPECT_EQ(s.Y.value(), -0.5L);
    const Real6 a11Before = s.A11;
    EXPECT_TRUE(applyParameter(s, kind, setting("a11", "0.5")));
    EXPECT_TRUE(applyParameter(s, kind, setting("reflect", "1")));
    EXPECT_EQ(s.A11, a11Before);

    LoadSymmetricPattern(s, surface, SymmetricPatterns[0]); // Asti: kind 0, Degree 4
    kind = SymmetricPatterns[0].tableKind;
    EXPECT_TRUE(applyParameter(s, kind, setting("omega", "0.1")));
    EXPECT_FALSE(applyParameter(s, kind, setting("b2", "-0.125")));
    EXPECT_EQ(s.B2.value(), -0.125L);
    EXPECT_FALSE(applyParameter(s, kind, setting("iterations", "2147483647")));
    EXPECT_EQ(s.Iterations, 2147483647);

    // A word read and stored at once: what it names, and why it is refused
    // by its reading or by the mode, leaving the engine as it was.
    EXPECT_FALSE(applyValueWord(s, kind, "b2=0.25").why);
    EXPECT_EQ(s.B2.value(), 0.25L);
    EXPECT_FALSE(applyValueWord(s, kind, "b3=1").named);
    const ValueWord unread = applyValueWord(s, kind, "b2=abc");
    EXPECT_TRUE(unread.named);
    EXPECT_TRUE(unread.why);
    const ValueWord unstored = applyValueWord(s, kind, "omega=0.1");
    EXPECT_TRUE(unstored.named);
    EXPECT_EQ(unstored.why, applyParameter(s, kind, setting("omega", "0.1")));
    EXPECT_EQ(s.B2.value(), 0.25L);
}

// A value refused in a map that has no use for it names the families it
// belongs to, and the list of actions says where each value belongs, both in
// the words the users of the tool have always read.
TEST(Parameters, AValueOfAnotherMapIsRefusedInTheWordsOfItsFamilies) {
    EngineState icon, symmetric, quilt;
    FakeSurface iconSurface(icon), symmetricSurface(symmetric);
    LoadStartValues(icon, iconSurface);
    LoadSymmetricPattern(symmetric, symmetricSurface, SymmetricPatterns[0]);
    std::int32_t kind = 0;
    EXPECT_FALSE(applyParameter(quilt, kind, setting("quilt", "hex")));
    const struct {
        EngineState* state;
        const char *word, *value, *refusal;
    } refused[] = {
        {&symmetric, "lambda", "1",
         "lambda is a parameter of icons and quilts, and the engine is in symmetric mode"},
        {&icon, "m", "2", "m is a parameter of quilts, and the engine is in icon mode"},
        {&quilt, "degree", "3",
         "degree is a parameter of icons and symmetric patterns, and the engine is in quilt mode"},
        {&icon, "reflect", "1",
         "reflect is a parameter of symmetric patterns, and the engine is in icon mode"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(english(applyParameter(*r.state, kind, setting(r.word, r.value))), r.refusal);
    }
    const std::pair<ParameterName, const char*> where[] = {
        {ParameterName::Lambda, "icon mode or a quilt: "},
        {ParameterName::A11, "symmetric mode: "},
        {ParameterName::M, "a quilt: "},
        {ParameterName::Degree, ""},
        {ParameterName::Point, ""},
    };
    for (const auto& [name, text] : where) {
        EXPECT_EQ(takenWhere(name), text) << wordOf(name);
    }
}

TEST(Parameters, DegreeAndKindRebuildTheTablesAsAPatternCommandDoes) {
    EngineState s;
    FakeSurface surface(s);
    LoadStartValues(s, surface);
    LoadSymmetricPattern(s, surface, SymmetricPatterns[0]); // Asti: kind 0, Degree 4
    std::int32_t kind = SymmetricPatterns[0].tableKind;

    auto tablesFor = [&](std::int32_t n, std::int32_t k) {
        EngineState fresh = s;
        fresh.SinTable = {};
        fresh.CosTable = {};
        BuildRotationTables(fresh, n, k);
        return std::make_pair(fresh.SinTable, fresh.CosTable);
    };
    EXPECT_FALSE(applyParameter(s, kind, setting("degree", "7")));
    EXPECT_EQ(s.Degree, 7);
    EXPECT_EQ(std::make_pair(s.SinTable, s.CosTable), tablesFor(7, 0));
    EXPECT_FALSE(applyParameter(s, kind, setting("kind", "1")));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(std::make_pair(s.SinTable, s.CosTable), tablesFor(7, 1));
    // The kind stays for the next Degree.
    EXPECT_FALSE(applyParameter(s, kind, setting("degree", "100")));
    EXPECT_EQ(std::make_pair(s.SinTable, s.CosTable), tablesFor(100, 1));

    // Beyond the tables: refused, nothing changed.
    const EngineState before = s;
    EXPECT_TRUE(applyParameter(s, kind, setting("degree", "101")));
    EXPECT_EQ(s.Degree, before.Degree);
    EXPECT_EQ(s.SinTable, before.SinTable);
}

} // namespace
