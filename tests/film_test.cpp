// The film's timeline and the values between keyframes: frames on the
// keyframes are the keyframes exactly, a loop comes round to its first
// frame, and every value a frame writes reads back as the value it drew.

#include "fake_surface.h"
#include "gallery.h"
#include "icon_patterns.h"
#include "symmetric_patterns.h"
#include "timeline.h"
#include "values.h"

#include <gtest/gtest.h>

using namespace kvirla;
using namespace kvirla::film;
using kvirla::test::FakeSurface;

namespace {

TEST(FilmTimeline, KeyframesFallOnFramesExactlyAndALoopComesRound) {
    const struct {
        std::uint64_t frames;
        std::size_t keys;
        bool loop;
        std::uint64_t frame;
        std::size_t from, to;
        long double t;
    } cases[] = {
        {5, 2, false, 0, 0, 1, 0},   {5, 2, false, 4, 1, 1, 0},   {5, 2, false, 2, 0, 1, 0.5L},
        {7, 3, false, 3, 1, 2, 0},   {7, 3, false, 6, 2, 2, 0},   {4, 2, true, 0, 0, 1, 0},
        {4, 2, true, 2, 1, 0, 0},    {4, 2, true, 3, 1, 0, 0.5L}, {4, 2, true, 4, 0, 1, 0},
        {6, 3, true, 5, 2, 0, 0.5L}, {1, 3, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Place p = place(c.frame, c.frames, c.keys, c.loop, Ease::Linear);
        EXPECT_EQ(p.from, c.from) << c.frames << " frames, frame " << c.frame;
        EXPECT_EQ(p.to, c.to) << c.frames << " frames, frame " << c.frame;
        EXPECT_EQ(p.t, c.t) << c.frames << " frames, frame " << c.frame;
    }
    // Easing keeps the keyframes and the middle, and slows near the keys.
    const Place middle = place(2, 5, 2, false, Ease::Smooth);
    EXPECT_EQ(middle.t, 0.5L);
    EXPECT_LT(place(1, 9, 2, false, Ease::Smooth).t, 0.125L);
    EXPECT_EQ(place(8, 9, 2, false, Ease::Smooth).from, 1u);

    std::uint64_t first = 0, last = 0;
    EXPECT_EQ(parseRange("3-7", 10, first, last), "");
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 6u);
    EXPECT_EQ(parseRange("4", 10, first, last), "");
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 3u);
    for (const char* bad : {"0-3", "5-4", "3-11", "a-b", "3-", "-3", " 3-4"}) {
        EXPECT_NE(parseRange(bad, 10, first, last), "") << bad;
    }
}

EngineState iconState(const IconPattern& pattern) {
    EngineState s;
    FakeSurface surface(s);
    LoadStartValues(s, surface);
    LoadIconPattern(s, surface, pattern);
    return s;
}

TEST(FilmValues, AtAKeyframeExactlyItsValuesAndEveryWordReadsBackAsTheValueDrawn) {
    const Values a = valuesOf(iconState(GalleryPatterns[7])); // Sand Dollar
    const Values b = valuesOf(iconState(GalleryPatterns[9])); // Chaotic Flower
    ASSERT_EQ(a.names.size(), 5u);
    EXPECT_EQ(between(a, b, 0).reals, a.reals);
    for (const long double t : {0.0L, 0.125L, 1.0L / 3, 0.5L, 0.999L}) {
        const Values v = between(a, b, t);
        const std::vector<std::string> words = valueWords(v);
        ASSERT_EQ(words.size(), v.reals.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            const std::size_t equals = words[i].find('=');
            const std::optional<Real6> back = parseReal(words[i].substr(equals + 1));
            ASSERT_TRUE(back) << words[i];
            EXPECT_EQ(back->value(), v.reals[i]) << words[i];
            // Each value lies between the keyframes' own.
            EXPECT_LE(v.reals[i], std::max(a.reals[i], b.reals[i]));
            EXPECT_GE(v.reals[i], std::min(a.reals[i], b.reals[i]));
        }
    }
    EXPECT_EQ(exactDecimal(Real6::keep(-2.5L)), "-2.5");
    EXPECT_EQ(exactDecimal(Real6::keep(0)), "0");

    Values dark = a, light = a;
    dark.colour = 0xff000000;
    light.colour = 0xffff8040;
    EXPECT_EQ(between(dark, light, 0.5L).colour, 0xff804020u);
}

TEST(FilmValues, WhatCannotMoveMustAgree) {
    EngineState icon = iconState(GalleryPatterns[7]);
    EngineState other = icon;
    EXPECT_EQ(disagreement(icon, other), "");
    other.Degree = icon.Degree + 1;
    EXPECT_NE(disagreement(icon, other).find("degree"), std::string::npos);
    EngineState symmetric;
    FakeSurface surface(symmetric);
    LoadStartValues(symmetric, surface);
    LoadSymmetricPattern(symmetric, surface, SymmetricPatterns[0]);
    EXPECT_NE(disagreement(icon, symmetric).find("mode"), std::string::npos);
    EngineState mirrored = symmetric;
    mirrored.Reflect = 1 - symmetric.Reflect;
    EXPECT_NE(disagreement(symmetric, mirrored).find("mirror"), std::string::npos);
}

} // namespace
