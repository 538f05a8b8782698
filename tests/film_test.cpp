// The film's timeline and the values between keyframes: frames on the
// keyframes are the keyframes exactly, a loop comes round to its first
// frame, every value a frame writes reads back as the value it drew, and
// the smooth path turns without a corner and never overshoots.

#include "fake_surface.h"
#include "film_file.h"
#include "gallery.h"
#include "icon_patterns.h"
#include "keyframe_path.h"
#include "symmetric_patterns.h"
#include "timeline.h"
#include "values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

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

    // Holds, worked out by hand: five moving frames of two keyframes with a
    // hold of 2 are K0 K0 K0 .25 .5 .75 K1 K1 K1; four of a loop with a hold
    // of 1 are K0 K0 .5 K1 K1 1.5, and the frame after is K0 again.
    const struct {
        std::uint64_t frames;
        bool loop;
        std::uint64_t hold;
        std::vector<std::pair<std::size_t, long double>> film;
    } holds[] = {
        {5,
         false,
         2,
         {{0, 0}, {0, 0}, {0, 0}, {0, 0.25L}, {0, 0.5L}, {0, 0.75L}, {1, 0}, {1, 0}, {1, 0}}},
        {4, true, 1, {{0, 0}, {0, 0}, {0, 0.5L}, {1, 0}, {1, 0}, {1, 0.5L}, {0, 0}}},
    };
    for (const auto& h : holds) {
        EXPECT_EQ(filmFrames(h.frames, 2, h.hold) + (h.loop ? 1 : 0), h.film.size());
        for (std::size_t f = 0; f < h.film.size(); ++f) {
            const Place p = place(f, h.frames, 2, h.loop, Ease::Linear, h.hold);
            EXPECT_EQ(p.from, h.film[f].first) << "frame " << f << (h.loop ? ", loop" : "");
            EXPECT_EQ(p.t, h.film[f].second) << "frame " << f << (h.loop ? ", loop" : "");
        }
    }

    std::uint64_t first = 0, last = 0;
    EXPECT_FALSE(parseRange("3-7", 10, first, last));
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 6u);
    EXPECT_FALSE(parseRange("4-4", 10, first, last));
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 3u);
    for (const char* bad : {"0-3", "5-4", "3-11", "a-b", "3-", "-3", " 3-4", "4"}) {
        EXPECT_TRUE(parseRange(bad, 10, first, last)) << bad;
    }
}

// The moments of a blurred frame, worked out by hand on the film K0 K0 K0
// .25 .5 .75 K1 K1 K1 above (five moving frames, a hold of 2): spread from
// the frame towards the next, the first the frame's own place bit for bit,
// and the frames that stand still sharp.
TEST(FilmTimeline, ABlurredFramesMomentsSpreadTowardsTheNextFrame) {
    const auto at = [](std::uint64_t f, Ease ease) { return place(f, 5, 2, false, ease, 2); };
    const struct {
        std::uint64_t frame;
        std::vector<long double> moments; // the shares of the way, not eased
    } cases[] = {
        {1, {0, 0, 0, 0}},                      // a hold with a hold after it
        {2, {0, 0.0625L, 0.125L, 0.1875L}},     // the hold's last: the film moves on
        {3, {0.25L, 0.3125L, 0.375L, 0.4375L}}, // moving
        {5, {0.75L, 0.8125L, 0.875L, 0.9375L}}, // towards the next keyframe
        {8, {0, 0, 0, 0}},                      // the last frame (the caller passes it twice)
    };
    for (const auto& c : cases) {
        const Place here = at(c.frame, Ease::Linear);
        const Place next = c.frame == 8 ? here : at(c.frame + 1, Ease::Linear);
        for (const Ease ease : {Ease::Linear, Ease::Smooth}) {
            const std::vector<Place> moments = shotPlaces(here, next, 4, ease);
            ASSERT_EQ(moments.size(), 4u);
            EXPECT_EQ(moments[0].t, at(c.frame, ease).t) << "frame " << c.frame;
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(moments[k].from, here.from);
                EXPECT_EQ(moments[k].t, eased(c.moments[k], ease))
                    << "frame " << c.frame << ", moment " << k;
            }
        }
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
    // Round values as typed, not as exponents; the shortest that reads back.
    for (const auto& [value, text] : std::vector<std::pair<long double, std::string>>{
             {10, "10"},
             {-20, "-20"},
             {100, "100"},
             {1500, "1500"},
             {0.00015L, "0.00015"},
             {1e12L, "1000000000000"},
             {1e15L, "1e+15"}, // the first left as an exponent
             {1e19L, "1e+19"},
             {1e-7L, "1e-07"},
             {1e30L, "1e+30"}}) {
        const Real6 kept = Real6::keep(value);
        EXPECT_EQ(exactDecimal(kept), text) << double(value);
        EXPECT_EQ(parseReal(exactDecimal(kept))->value(), kept.value()) << double(value);
    }

    Values dark = a, light = a;
    dark.colour = 0xff000000;
    light.colour = 0xffff8040;
    EXPECT_EQ(between(dark, light, 0.5L).colour, 0xff804020u);
}

TEST(FilmValues, WhatCannotMoveMustAgree) {
    EngineState icon = iconState(GalleryPatterns[7]);
    EngineState other = icon;
    EXPECT_FALSE(disagreement(icon, other));
    other.Degree = icon.Degree + 1;
    EXPECT_NE(english(disagreement(icon, other)).find("degree"), std::string::npos);
    EngineState symmetric;
    FakeSurface surface(symmetric);
    LoadStartValues(symmetric, surface);
    LoadSymmetricPattern(symmetric, surface, SymmetricPatterns[0]);
    EXPECT_NE(english(disagreement(icon, symmetric)).find("mode"), std::string::npos);
    EngineState mirrored = symmetric;
    mirrored.Reflect = 1 - symmetric.Reflect;
    EXPECT_NE(english(disagreement(symmetric, mirrored)).find("mirror"), std::string::npos);
}

TEST(FilmPath, OneValueThroughThreeKeyframesWorkedOutByHand) {
    // 0, 1, 3: the first piece leaves 0 at its own step, 1; at 1 the slope
    // is the harmonic mean of the steps 1 and 2, 4/3. Half way the cubic
    // is 0.5 a + 0.125 m0 + 0.5 b - 0.125 m1 = 0.125 + 0.5 - 1/6 = 11/24.
    const long double after = 3;
    EXPECT_NEAR(double(smoothBetween(nullptr, 0, 1, &after, 0.5L)), 11.0 / 24, 1e-15);
    // Where the value turns at a keyframe it stands still there: from 2
    // down to 1 and up to 3, the slope at 1 is 0, and the piece 1 to 3
    // starts flat, so its first quarter is below the straight line's.
    const long double turned = 2, last = 3;
    EXPECT_LT(double(smoothBetween(&turned, 1, last, nullptr, 0.25L)), 1.5);
    EXPECT_GE(double(smoothBetween(&turned, 1, last, nullptr, 0.25L)), 1.0);
}

std::vector<Values> fourIcons() {
    std::vector<Values> keys;
    for (const std::size_t i : {7u, 9u, 3u, 7u}) {
        keys.push_back(valuesOf(iconState(GalleryPatterns[i])));
    }
    keys[3].reals[0] += 0.125L; // not quite where it began
    keys[1].gamma = 1.2;
    keys[2].colour = 0xff20c0ff;
    return keys;
}

// The slope of real `i` on piece `from` at `t`, by a small step.
long double slopeAt(const std::vector<Values>& keys, std::size_t from, std::size_t to,
                    long double t, bool loop, Path path, std::size_t i) {
    constexpr long double h = 1e-6L;
    const Values x = along(keys, {from, to, t - h}, loop, path);
    const Values y = along(keys, {from, to, t}, loop, path);
    return (y.reals[i] - x.reals[i]) / h;
}

TEST(FilmPath, PassesThroughEveryKeyframeWithoutACornerOrAnOvershootAndALoopHasNoSeam) {
    const std::vector<Values> keys = fourIcons();
    const std::size_t n = keys.size();
    for (const bool loop : {false, true}) {
        const std::size_t pieces = loop ? n : n - 1;
        for (std::size_t from = 0; from < pieces; ++from) {
            const std::size_t to = (from + 1) % n;
            const Values& a = keys[from];
            const Values& b = keys[to];
            EXPECT_EQ(along(keys, {from, to, 0}, loop, Path::Smooth).reals, a.reals);
            for (const long double t : {0.001L, 0.25L, 0.5L, 0.8L, 0.999L}) {
                const Values v = along(keys, {from, to, t}, loop, Path::Smooth);
                for (std::size_t i = 0; i < v.reals.size(); ++i) {
                    EXPECT_LE(v.reals[i], std::max(a.reals[i], b.reals[i])) << from << " " << t;
                    EXPECT_GE(v.reals[i], std::min(a.reals[i], b.reals[i])) << from << " " << t;
                }
                EXPECT_LE(v.gamma, std::max(a.gamma, b.gamma));
                EXPECT_GE(v.gamma, std::min(a.gamma, b.gamma));
            }
            // Into the next keyframe at the slope it leaves with: no corner,
            // and round the loop no seam.
            if (loop || from + 2 < n) {
                for (std::size_t i = 0; i < a.reals.size(); ++i) {
                    const long double in = slopeAt(keys, from, to, 1, loop, Path::Smooth, i);
                    const long double out =
                        slopeAt(keys, to, (to + 1) % n, 1e-6L, loop, Path::Smooth, i);
                    EXPECT_NEAR(double(in), double(out), 1e-3 * (1 + std::abs(double(in))))
                        << "into keyframe " << to << ", real " << i << (loop ? ", loop" : "");
                }
            }
        }
    }
    // The straight path turns sharply at the same keyframe.
    const long double in = slopeAt(keys, 0, 1, 1, false, Path::Linear, 1);
    const long double out = slopeAt(keys, 1, 2, 1e-6L, false, Path::Linear, 1);
    EXPECT_GT(std::abs(double(in - out)), 1e-3 * (1 + std::abs(double(in))));
}

TEST(FilmPath, AZoomThroughThreeViewsKeepsEachPiecesTargetInEveryFrame) {
    std::vector<Values> keys(3, valuesOf(iconState(GalleryPatterns[7])));
    const poster::View views[] = {{0, 0, 4}, {0.5, 0.5, 1}, {0.6, 0.6, 0.2}};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        keys[k].framedByView = true;
        keys[k].view = views[k];
    }
    for (std::size_t from = 0; from + 1 < keys.size(); ++from) {
        const poster::View& a = views[from];
        const poster::View& b = views[from + 1];
        // The point both ends show in the same place of the frame.
        const double target = (a.centreX * b.width - b.centreX * a.width) / (b.width - a.width);
        double lastWidth = a.width;
        for (int step = 1; step < 100; ++step) {
            const Values v = along(keys, {from, from + 1, step / 100.0L}, false, Path::Smooth);
            EXPECT_LE(std::abs(target - v.view.centreX), v.view.width / 2) << from << " " << step;
            EXPECT_LE(std::abs(target - v.view.centreY), v.view.width / 2) << from << " " << step;
            EXPECT_LT(v.view.width, lastWidth); // always on in, never back out
            lastWidth = v.view.width;
        }
        EXPECT_GT(lastWidth, b.width);
    }
}

TEST(FilmFile, ReadsBackWhatItWritesAndLaysOutItsFramesAndHolds) {
    const std::string text = "# a film\n"
                             "kvirla-film 1\r\n"
                             "\n"
                             "path linear\n"
                             "frames=3 hold=1 png=keys/first key.png\n"
                             "frames=2 hold=0 recipe=Sand Dollar\t--poster=64x64\tlambda=-2.3\n"
                             "frames=9 hold=2 png=/abs/last.png\n";
    FilmFile film;
    ASSERT_FALSE(readFilmFile(text, film));
    ASSERT_EQ(film.keys.size(), 3u);
    EXPECT_FALSE(film.loop);
    EXPECT_EQ(film.path, Path::Linear);
    EXPECT_FALSE(film.ease); // not said: the command line's, or the default
    EXPECT_EQ(film.keys[0].png, "keys/first key.png");
    EXPECT_EQ(film.keys[1].recipe,
              (std::vector<std::string>{"Sand Dollar", "--poster=64x64", "lambda=-2.3"}));
    FilmFile again;
    ASSERT_FALSE(readFilmFile(filmFileText(film), again));
    EXPECT_EQ(filmFileText(again), filmFileText(film));
    film.ease = Ease::Smooth;
    ASSERT_FALSE(readFilmFile(filmFileText(film), again));
    EXPECT_EQ(again.ease, Ease::Smooth);
    EXPECT_EQ(again.path, Path::Linear);

    // K0 K0 1/3 2/3 | K1 1/2 | K2 K2 K2: the last keyframe's frames unused.
    const std::vector<std::pair<std::size_t, long double>> laid = {
        {0, 0}, {0, 0}, {0, 1.0L / 3}, {0, 2.0L / 3}, {1, 0}, {1, 0.5L}, {2, 0}, {2, 0}, {2, 0}};
    ASSERT_EQ(framesOf(film), laid.size());
    for (std::size_t f = 0; f < laid.size(); ++f) {
        const Place p = placeIn(film, f, Ease::Linear);
        EXPECT_EQ(p.from, laid[f].first) << "frame " << f;
        EXPECT_EQ(p.t, laid[f].second) << "frame " << f;
    }
    // Round a loop the last keyframe travels too, and the frame after the
    // last is the first.
    film.loop = true;
    EXPECT_EQ(framesOf(film), laid.size() + 8);
    EXPECT_EQ(placeIn(film, 9, Ease::Linear).t, 1.0L / 9);
    EXPECT_EQ(placeIn(film, 9, Ease::Linear).to, 0u);
    EXPECT_EQ(placeIn(film, framesOf(film), Ease::Linear).from, 0u);
}

TEST(FilmFile, HostileFilesAreRefusedWithTheirLine) {
    const std::string head = "kvirla-film 1\n";
    const std::string key = "frames=2 hold=0 png=a.png\n";
    const struct {
        std::string text;
        const char* mentions;
    } refused[] = {
        {"", "begins"},
        {"kvirla-film 2\n" + key + key, "line 1"},
        {head + key, "two keyframes"},
        {head + key + "frames=0 hold=0 png=b.png\n", "line 3"},
        {head + key + "frames=99999999999999999999 hold=0 png=b.png\n", "line 3"},
        {head + key + "frames=2 hold=1000001 png=b.png\n", "line 3"},
        {head + key + "frames=2 png=b.png\n", "line 3"},
        {head + key + "frames=2 hold=0 png=\n", "line 3"},
        {head + key + "frames=2 hold=0 png=other.kvfilm\n", "not another film"},
        {head + key + "frames=2 hold=0 gif=b.gif\n", "line 3"},
        {head + "path wobbly\n" + key + key, "line 2"},
        {head + "ease\n" + key + key, "line 2"},
        {head + key + "frames=1000000 hold=1000000 png=b.png\nloop\n", "1000000"},
        {head + key + std::string("frames=2 hold=0 png=b\0.png\n", 27), "NUL"},
        {head + std::string(MaxFilmFileBytes, '#'), "bytes"},
    };
    for (const auto& r : refused) {
        FilmFile film;
        const std::string why = english(readFilmFile(r.text, film));
        EXPECT_NE(why.find(r.mentions), std::string::npos) << why << " | " << r.text.substr(0, 80);
    }
    // More keyframes than a film may have are refused at the first too many.
    std::string many = head;
    for (std::size_t k = 0; k <= MaxFilmKeys; ++k) {
        many += "frames=1 hold=0 png=k.png\n";
    }
    FilmFile film;
    EXPECT_NE(english(readFilmFile(many, film)).find("at most 1000 keyframes"), std::string::npos);
}

} // namespace
