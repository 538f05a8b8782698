// Colour by the orbit: the coordinates a point is given, and the pixel's
// colour from the mean of its cells' coordinates, worked out by hand; the
// lanes' coordinates the engine path's on awkward points.

#include "chunk_orbits.h"
#include "colour_lanes.h"
#include "hit_grid.h"
#include "orbit_colour.h"
#include "ours.h"
#include "path.h"
#include "quilt_map.h"
#include "tone_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kvirla::poster {
namespace {

TEST(OrbitColour, EachModeGivesTheCoordinateWorkedOutByHand) {
    // Two maps, no mirror, the generator from 0: the draws are the top bit
    // of the seeds 1, 134775814, 3698175007 and 870078620 (maps 0, 0, 1, 0),
    // and the coordinate moves halfway from 0.5 to each.
    ColourRule map{ColourBy::Map, 0.5, 2, false, 1, 1};
    OrbitColour byMap(0, 0, 0);
    for (const int expected : {64, 32, 144, 72}) { // 256 times 0.25, 0.125, 0.5625, 0.28125
        EXPECT_EQ(byMap.next(map, 0, 0), expected);
    }
    EXPECT_EQ(byMap.seed(), 870078620u);
    // With the mirror, two draws a step: four maps, the mirrored ones after.
    ColourRule mirrored{ColourBy::Map, 1, 2, true, 1, 1.0 / 3};
    OrbitColour withMirror(0, 0, 0);
    EXPECT_EQ(withMirror.next(mirrored, 0, 0), 0);  // rotation 0, no mirror: map 0 of 0..3
    EXPECT_EQ(withMirror.next(mirrored, 0, 0), 85); // rotation 1, no mirror: map 1, a third
    EXPECT_EQ(withMirror.seed(), 870078620u);

    // Speed against twice the spread, radius against it, direction as the
    // pseudo-angle: 0 at -90 degrees, 0.25 at 0, 0.5 at 90, 0.75 at 180.
    const ColourRule speed{ColourBy::Speed, 0.5, 1, false, 2};
    const ColourRule radius{ColourBy::Radius, 0.5, 1, false, 2};
    const ColourRule direction{ColourBy::Direction, 0.5, 1, false, 2};
    OrbitColour a(0, 0, 0);
    EXPECT_EQ(a.next(speed, 3, 0), 192);      // 3 / 4
    EXPECT_EQ(a.next(speed, 3, 8), 255);      // 8 / 4, at most 1
    EXPECT_EQ(a.next(radius, 0, 1), 128);     // 1 / 2
    EXPECT_EQ(a.next(direction, 0, 0), 0);    // down
    EXPECT_EQ(a.next(direction, 1, 0), 64);   // right
    EXPECT_EQ(a.next(direction, 1, 5), 128);  // up
    EXPECT_EQ(a.next(direction, -1, 5), 192); // left
    EXPECT_EQ(a.next(direction, -1, 4), 0);   // down
    EXPECT_EQ(a.next(direction, -2, 5), 160); // up and left: 2.5 / 4
    EXPECT_EQ(a.next(direction, -2, 5), 0);   // no move
}

// The rule a poster takes from its state, worked out by hand: a map's
// coordinate steps by 1 / (maps - 1), maps the degree's rotations, twice
// with the mirror; one map has no steps. A quilt's spread is its cell's.
TEST(OrbitColour, TheRuleOfAStateIsItsMapsAndItsSpread) {
    const struct {
        std::int32_t degree, reflect;
        double mapScale;
    } maps[] = {{2, 1, 1.0 / 3}, {5, 0, 1.0 / 4}, {1, 0, 0}, {1, 1, 1.0}, {6, 1, 1.0 / 11}};
    for (const auto& m : maps) {
        EngineState s;
        s.Mode = 2;
        s.Degree = m.degree;
        s.Reflect = m.reflect;
        Options o;
        o.colourBy = ColourBy::Map;
        ColourRule rule;
        ASSERT_TRUE(colourRuleFor(o, s, {2.5, 3.0}, rule));
        EXPECT_DOUBLE_EQ(rule.mapScale, m.mapScale) << m.degree << (m.reflect ? " mirrored" : "");
        EXPECT_EQ(rule.spread, 2.5);
    }
    EngineState s;
    Options o;
    ColourRule rule;
    EXPECT_FALSE(colourRuleFor(o, s, {1, 1}, rule)); // by density: no rule
    // Speed measures against the square reach; radius against the orbit's
    // radius, or the square for the files that name that span.
    const struct {
        ColourBy by;
        RadiusSpan span;
        double spread;
    } spans[] = {{ColourBy::Speed, RadiusSpan::Orbit, 2},
                 {ColourBy::Radius, RadiusSpan::Orbit, 2.5},
                 {ColourBy::Radius, RadiusSpan::Square, 2}};
    for (const auto& c : spans) {
        o.colourBy = c.by;
        o.radiusSpan = c.span;
        ASSERT_TRUE(colourRuleFor(o, s, {2, 2.5}, rule));
        EXPECT_EQ(rule.spread, c.spread) << int(c.by) << " " << int(c.span);
    }
    o.radiusSpan = RadiusSpan::Orbit;
    const double inf = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(colourRuleFor(o, s, {inf, inf}, rule));
    EXPECT_EQ(rule.spread, 1); // a spread that cannot be one
    s.Mode = kvirla::quilts::SquareMode;
    ASSERT_TRUE(colourRuleFor(o, s, {9, 9}, rule));
    EXPECT_DOUBLE_EQ(rule.spread, std::sqrt(0.5)); // half the unit square's diagonal
    s.Mode = kvirla::quilts::HexMode;
    ASSERT_TRUE(colourRuleFor(o, s, {9, 9}, rule));
    EXPECT_DOUBLE_EQ(rule.spread, 1 / std::sqrt(3.0));
}

// How far a probe reaches, worked out by hand: (3, -4) is 5 from the centre
// and 4 at most along an axis, (-4.5, 0.5) 4.53 and 4.5; so the square reach
// is 4.5 and the radius 5, each from another point. An orbit near the
// centre reaches less than 1: (0.3, 0.4) is 0.5 away; and none reaches 0.
TEST(OrbitColour, TheReachOfAProbeIsItsLargestCoordinateAndItsLargestRadius) {
    const auto point = [](long double x, long double y) {
        return ProbePoint{Real6::keep(x), Real6::keep(y), 1};
    };
    const struct {
        std::vector<ProbePoint> probed;
        double square, radius;
    } cases[] = {
        {{point(3, -4), point(-4.5, 0.5)}, 4.5, 5},
        {{point(0.3L, 0.4L)}, Real6::keep(0.4L).asDouble(), 0.5},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        const Reach reach = reachOf(c.probed);
        EXPECT_EQ(reach.square, c.square) << c.probed.size();
        EXPECT_NEAR(reach.radius, c.radius, 1e-11) << c.probed.size();
    }
}

TEST(OrbitColour, APixelTakesTheGradientAtTheMeanOfItsCellsAndTheDensityItsBrightness) {
    // Two pixels of one cell each, black to white by density-free colour:
    // two hits of 0 and 255 (mean 127.5, half way) and two of 255.
    HitGrid grid(2, 1, true);
    const std::int64_t cells[] = {0, 0, 1, 1};
    const std::uint8_t coordinates[] = {0, 255, 255, 255};
    grid.hitAll(cells, coordinates, 4);
    Options o;
    o.width = 2;
    o.height = 1;
    o.supersample = 1;
    o.colourBy = ColourBy::Radius;
    o.gradient = gradients::sharedOurs("grey"); // 0x303030 to white
    // Grey at 2048/4095 of its way: 0x30 + (0xff - 0x30) * 0.50012 = 151.5.
    EXPECT_EQ(toneMap(grid, o), (std::vector<std::uint32_t>{0xff989898, 0xffffffff}));
    // The same from the pixels' densities, as the explorer keeps them, and
    // by density alone the sums are not read.
    Densities d = densitiesOf({&grid}, 1);
    EXPECT_EQ(d.sums, (std::vector<std::uint64_t>{255, 510}));
    EXPECT_EQ(toneMap(d, o), toneMap(grid, o));
    o.colourBy = ColourBy::Density;
    EXPECT_EQ(toneMap(grid, o)[0], toneMap(grid, o)[1]);
    // Half the hits in the second pixel: its colour stays, its brightness
    // drops by the log tone.
    HitGrid sparse(2, 1, true);
    const std::int64_t more[] = {0, 0, 0, 0, 1, 1};
    const std::uint8_t white[] = {255, 255, 255, 255, 255, 255};
    sparse.hitAll(more, white, 6);
    o.colourBy = ColourBy::Radius;
    const std::vector<std::uint32_t> pixels = toneMap(sparse, o);
    EXPECT_EQ(pixels[0], 0xffffffffu);
    EXPECT_EQ(pixels[1] & 0xff, (pixels[1] >> 8) & 0xff); // grey: white dimmed
    EXPECT_LT(pixels[1] & 0xff, 0xffu);
}

TEST(OrbitColour, SumsAddUpInAnyOrderPastTheLowHalves) {
    // 600 hits of 255 pass 65,535 in the low half; grids merged either way
    // round give the same sums.
    HitGrid a(3, 1, true), b(3, 1, true);
    std::vector<std::int64_t> cells(600, 1);
    std::vector<std::uint8_t> coordinates(600, 255);
    a.hitAll(cells.data(), coordinates.data(), 600);
    b.hitAll(cells.data(), coordinates.data(), 300);
    EXPECT_EQ(a.sumAt(1), 153000u);
    HitGrid c(3, 1, true);
    c.add(b);
    c.add(a);
    a.add(b);
    EXPECT_EQ(a.sumAt(1), 229500u);
    EXPECT_EQ(c.sumAt(1), 229500u);
    EXPECT_EQ(a.sumAt(0), 0u);
}

// The lanes work out four orbits' coordinates at once: each must be the one
// OrbitColour gives that orbit alone, on points where the arithmetic has
// corners (a step of zero or of -0, a NaN, an infinity, the edges of the
// quantising), and for colour by map with and without the mirror, with one
// map, and with lanes that stop early.
TEST(OrbitColour, TheLanesGiveEachPointTheEnginePathsCoordinate) {
    if (!lanes::available(lanes::Path::Avx2)) {
        GTEST_SKIP() << "no AVX2 here";
    }
    using lanes::Width;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Five steps of four lanes, step-major, as the lanes write them.
    const std::vector<double> xs = {0.5,  -0.0, nan, 1e-300, 0.5,  0.0, 3,    -2,  0.5,  0.25,
                                    -0.0, 1,    inf, 0.7,    -0.3, 0.2, 0.51, 0.3, 0.49, -1e9};
    const std::vector<double> ys = {0.5, 0.0, 1,   -1e-300, -0.5, -0.0, 0.0, 2,    0.1,  0.25,
                                    0.0, -1,  0.5, 0.7,     0.3,  -0.2, 0.5, -0.3, 0.49, 1e9};
    const std::array<double, Width> fromX = {0.5, 0.0, 0.1, -1e-300}, fromY = {0.5, -0.0, 0.2, 0};
    const int steps = 5;
    ColourRule rule;
    rule.spread = 1.7;
    const struct {
        ColourBy by;
        lanes::PointColour lanesMode;
    } points[] = {
        {ColourBy::Speed, lanes::PointColour::Speed},
        {ColourBy::Direction, lanes::PointColour::Direction},
        {ColourBy::Radius, lanes::PointColour::Radius},
    };
    for (const auto& p : points) {
        rule.by = p.by;
        std::vector<std::uint8_t> onLanes(std::size_t(steps) * Width);
        lanes::pointCoordinatesAvx2(p.lanesMode, rule.spread, xs.data(), ys.data(), fromX, fromY,
                                    steps, onLanes.data());
        for (std::size_t lane = 0; lane < Width; ++lane) {
            OrbitColour alone(fromX[lane], fromY[lane], 0);
            for (std::size_t step = 0; step < std::size_t(steps); ++step) {
                const std::size_t at = step * Width + lane;
                EXPECT_EQ(onLanes[at], alone.next(rule, xs[at], ys[at]))
                    << int(p.by) << " lane " << lane << " step " << step;
            }
        }
    }

    const struct {
        std::uint32_t degree;
        bool reflect;
        double mapScale;
        double speed;
    } maps[] = {{5, true, 1.0 / 9, 0.5}, {7, false, 1.0 / 6, 0.3}, {1, false, 0, 0.9}};
    const std::array<std::uint64_t, Width> until = {5, 0, 3, 5};
    const std::array<std::uint32_t, Width> seeds = {1, 0xffffffffu, 12345, 0x80000000u};
    const std::array<double, Width> blends = {0.5, 0.25, 1.0, 0.0};
    for (const auto& m : maps) {
        rule.by = ColourBy::Map;
        rule.degree = m.degree;
        rule.reflect = m.reflect;
        rule.mapScale = m.mapScale;
        rule.speed = m.speed;
        lanes::MapChains chains;
        chains.seeds = seeds;
        chains.blends = blends;
        std::vector<std::uint8_t> onLanes(std::size_t(steps) * Width);
        lanes::mapCoordinatesAvx2(chains, {m.degree, m.reflect, m.mapScale, m.speed}, steps, until,
                                  onLanes.data());
        for (std::size_t lane = 0; lane < Width; ++lane) {
            OrbitColour alone(0, 0, seeds[lane], blends[lane]);
            for (std::size_t step = 0; step < until[lane]; ++step) {
                EXPECT_EQ(onLanes[step * Width + lane], alone.next(rule, 0, 0))
                    << m.degree << " lane " << lane << " step " << step;
            }
            // A lane's chain stops where it stops.
            EXPECT_EQ(chains.seeds[lane], alone.seed()) << m.degree << " lane " << lane;
            EXPECT_EQ(chains.blends[lane], alone.blend()) << m.degree << " lane " << lane;
        }
    }
}

// The lanes keep the entries that count, in order: each lane's steps up to
// its count, of cells on the grid. Against the plain definition, for every
// set of lanes a step can keep.
TEST(OrbitColour, TheLanesKeepTheEntriesThatCountInTheirOrder) {
    if (!lanes::available(lanes::Path::Avx2)) {
        GTEST_SKIP() << "no AVX2 here";
    }
    using lanes::Width;
    const int steps = 64;
    std::mt19937_64 random(7);
    std::vector<std::int64_t> cells(std::size_t(steps) * Width);
    std::vector<std::uint8_t> coordinates(cells.size());
    for (std::size_t at = 0; at < cells.size(); ++at) {
        // Off the grid a third of the time, so that every set of lanes comes.
        cells[at] = random() % 3 == 0 ? -1 - std::int64_t(random() % 5)
                                      : std::int64_t(random() % (1ull << 40));
        coordinates[at] = std::uint8_t(random());
    }
    const std::array<std::uint64_t, Width> countings[] = {
        {64, 64, 64, 64}, {0, 0, 0, 0}, {64, 0, 17, 1000}, {1, 63, 2, 0}};
    for (const auto& counting : countings) {
        std::vector<std::int64_t> hits(cells.size());
        std::vector<std::uint8_t> kept(cells.size());
        const int n = lanes::keepCountedAvx2(cells.data(), coordinates.data(), steps, counting,
                                             hits.data(), kept.data());
        std::vector<std::int64_t> wantHits;
        std::vector<std::uint8_t> wantKept;
        for (std::size_t at = 0; at < cells.size(); ++at) {
            if (at / Width < counting[at % Width] && cells[at] >= 0) {
                wantHits.push_back(cells[at]);
                wantKept.push_back(coordinates[at]);
            }
        }
        ASSERT_EQ(std::size_t(n), wantHits.size()) << counting[2];
        EXPECT_TRUE(std::equal(wantHits.begin(), wantHits.end(), hits.begin())) << counting[2];
        EXPECT_TRUE(std::equal(wantKept.begin(), wantKept.end(), kept.begin())) << counting[2];
    }
}

TEST(OrbitColour, OnAQuiltsTorusAStepIsTheShortestWayRound) {
    // Against every way round within two cells, in the plane: the square
    // lattice's vectors are (1, 0) and (0, 1), the hexagonal one's (1, 0)
    // and (1/2, sqrt 3 / 2), and a displacement is given in their
    // coordinates.
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> within(-0.999, 0.999);
    for (const QuiltCell cell : {QuiltCell::Square, QuiltCell::Hex}) {
        const bool hex = cell == QuiltCell::Hex;
        for (int i = 0; i < 20000; ++i) {
            const double u = within(random), w = within(random);
            double shortest = 1e9;
            for (int a = -2; a <= 2; ++a) {
                for (int b = -2; b <= 2; ++b) {
                    const double x = hex ? (u + a) + (w + b) / 2 : u + a;
                    const double y = hex ? (w + b) * std::sqrt(3.0) / 2 : w + b;
                    shortest = std::min(shortest, std::hypot(x, y));
                }
            }
            double dx = u, dy = w;
            OrbitColour::shortestOnTorus(cell, dx, dy);
            ASSERT_NEAR(std::hypot(dx, dy), shortest, 1e-12) << u << "," << w << " hex " << hex;
        }
    }
}

} // namespace
} // namespace kvirla::poster
