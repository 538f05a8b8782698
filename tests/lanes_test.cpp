// The lanes against the x87 engine: every kept value the lanes are sure of
// must be the engine's, and every orbit followed on the lanes must be the
// engine's orbit, point for point, failures included.

#include "chunk_orbits.h"
#include "fake_surface.h"
#include "family.h"
#include "gallery.h"
#include "icon_patterns.h"
#include "orbit_lanes.h"
#include "orbit_step.h"
#include "path.h"
#include "quilt_gallery.h"
#include "quilt_map.h"
#include "symmetric_patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

using namespace kvirla;
using namespace kvirla::lanes;
using kvirla::test::FakeSurface;

namespace {

#define REQUIRE_AVX2()                                                                             \
    if (!available(Path::Avx2)) {                                                                  \
        GTEST_SKIP() << "this processor has no AVX2 with FMA";                                     \
    }

std::uint64_t bitsOf(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// Kept values of the kinds that make a rounding hard: few or many significant
// bits, exponents anywhere in the kept range, zero now and then.
class KeptValues {
public:
    explicit KeptValues(std::uint64_t seed) : rng_(seed) {}

    double any(int lowest = -128, int highest = 126) {
        if (pick(40) == 0) {
            return 0.0;
        }
        return withBits(1 + int(pick(40)), lowest + int(pick(std::uint64_t(highest - lowest + 1))));
    }

    // A value with `bits` significant bits (the top one set) times 2^exponent.
    double withBits(int bits, int exponent) {
        const std::uint64_t top = std::uint64_t{1} << (bits - 1);
        const std::uint64_t significand = top | (rng_() & (top - 1));
        const double magnitude = std::ldexp(double(significand), exponent - (bits - 1));
        return pick(2) ? -magnitude : magnitude;
    }

    std::uint64_t pick(std::uint64_t n) { return rng_() % n; }
    std::mt19937_64& rng() { return rng_; }

private:
    std::mt19937_64 rng_;
};

// What the engine keeps of a*b + c*d (+ e*f), or nothing where it raises.
std::optional<double> engineKeeps(const double (&f)[6], bool three) {
    const long double two =
        static_cast<long double>(f[0]) * f[1] + static_cast<long double>(f[2]) * f[3];
    const long double sum = three ? two + static_cast<long double>(f[4]) * f[5] : two;
    try {
        return static_cast<double>(Real6::storeRule(sum));
    } catch (const FloatingPointError&) {
        return std::nullopt;
    }
}

// A lone term that puts a*b + c*d + term within `units` units of the 53rd bit
// of a midpoint between two 40-bit values, exactly: 113 bits hold each product
// and their sum far below the 53rd bit.
double toMidpoint(const double (&f)[6], int units) {
    const __float128 products =
        static_cast<__float128>(f[0]) * f[1] + static_cast<__float128>(f[2]) * f[3];
    const std::uint64_t bits = bitsOf(static_cast<double>(products));
    const double target =
        std::bit_cast<double>((bits & ~std::uint64_t{0x1fff}) + std::uint64_t(0x1000 + units));
    return static_cast<double>(Real6::storeRule(static_cast<long double>(target - products)));
}

// Factors whose sums are hard: exact ties (short significands whose products
// sum to 41 bits), near-ties (a third product just below the cut), heavy
// cancellation (a product against nearly its negative), and the ends of the
// kept range.
void hardFactors(KeptValues& v, int kind, bool three, double (&f)[6]) {
    switch (kind) {
    case 0: // anything
        for (double& x : f) {
            x = v.any(-30, 30);
        }
        break;
    case 1: { // ties and near-ties
        const int e = int(v.pick(20)) - 10;
        f[0] = v.withBits(1 + int(v.pick(21)), e);
        f[1] = v.withBits(1 + int(v.pick(21)), e);
        f[2] = v.withBits(1 + int(v.pick(21)), e - int(v.pick(30)));
        f[3] = v.withBits(1 + int(v.pick(21)), e);
        f[4] = v.withBits(1 + int(v.pick(40)), 2 * e - 40 - int(v.pick(30)));
        f[5] = v.pick(2) ? 1.0 : v.withBits(1 + int(v.pick(40)), 0);
        break;
    }
    case 2: { // cancellation
        f[0] = v.any(-20, 20);
        f[1] = v.any(-20, 20);
        const double nudge = std::ldexp(1.0, -int(v.pick(45)));
        f[2] = -f[0];
        f[3] = v.pick(2) ? f[1] : static_cast<double>(Real6::storeRule(f[1] * (1.0L + nudge)));
        f[4] = v.any(-60, 20);
        f[5] = v.any(-20, 20);
        break;
    }
    case 3: // the ends of the range: products near 2^-128 and 2^127
        for (double& x : f) {
            x = v.any(v.pick(2) ? -70 : 55, v.pick(2) ? -55 : 70);
        }
        break;
    default: { // cancellation beside a midpoint, where the x87 way's own
               // roundings decide which neighbour is kept: right beside it,
               // or as far as a cancellation of that size needs to be sure
        const int reach = v.pick(2) ? 4 : 4 << v.pick(10);
        const int units = int(v.pick(std::uint64_t(2 * reach + 1))) - reach;
        f[0] = v.withBits(40, int(v.pick(8)));
        f[1] = v.withBits(40, int(v.pick(8)));
        f[2] = -static_cast<double>(Real6::storeRule(
            f[0] *
            (1.0L + std::ldexp(1.0L, -(v.pick(2) ? 8 + int(v.pick(3)) : 1 + int(v.pick(24)))))));
        f[3] = f[1];
        if (three) {
            f[4] = toMidpoint(f, units);
            f[5] = 1.0;
        } else { // the second term a lone one
            f[2] = f[3] = 0.0;
            f[2] = toMidpoint(f, units);
            f[3] = 1.0;
        }
        break;
    }
    }
}

TEST(KeptValuesOnLanes, AreTheEnginesWhereverTheLanesAreSure) {
    REQUIRE_AVX2();
    KeptValues v(20261217);
    constexpr int Rounds = 5'000'000;
    // Each try of a step: the first with its fixed margins, the thorough
    // second with each sum's own.
    for (const auto& [three, thorough] :
         {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        std::uint64_t sure[5] = {}, undecided[5] = {};
        for (int round = 0; round < Rounds; ++round) {
            const int kind = round % 5;
            double f[6];
            hardFactors(v, kind, three, f);
            const KeptOnLanes lanes = keptSumAvx2(f, three, thorough);
            if (!lanes.decided) {
                ++undecided[kind];
                continue;
            }
            ++sure[kind];
            const std::optional<double> engine = engineKeeps(f, three);
            ASSERT_TRUE(engine.has_value()) << "the engine raises where the lanes were sure";
            ASSERT_EQ(bitsOf(lanes.value), bitsOf(*engine))
                << f[0] << " " << f[1] << " " << f[2] << " " << f[3] << " " << f[4] << " " << f[5];
        }
        // The fixture reaches the hard cases, and the lanes decide the
        // ordinary ones themselves.
        EXPECT_GT(undecided[1], 0u);
        EXPECT_GT(undecided[2], 0u);
        EXPECT_GT(undecided[3], 0u);
        EXPECT_GT(sure[0], undecided[0] * 50) << "ordinary sums left to the x87 way";
    }
}

// Values worked out by hand: 1 + 2^-39 + 2^-40 lies exactly halfway between
// the 40-bit neighbours 1 + 2^-39 and 1 + 2^-38, and the rule keeps the one
// away from zero; 2^127 is past the kept range, for the x87 step to raise;
// an exact zero is a plain +0 whatever the signs of its terms, but a sum
// below 2^-128 that is not zero is left to the engine. The same tie as
// three terms; 15 - 14 + 2^-45 keeps 1; (1 + 2^-30)^2 = 1 + 2^-29 + 2^-60,
// a product that is not exact in 53 bits, keeps 1 + 2^-29, and less 2^-29
// plus 2^-41 keeps 1.
TEST(KeptValuesOnLanes, TiesGoAwayFromZeroAndTheRangeEndsAreLeftToTheEngine) {
    REQUIRE_AVX2();
    const double above = 1 + 0x1p-39;
    const struct {
        double factors[6];
        double kept;
        bool decided;
    } cases[] = {
        {{above, 1, 0x1p-40, 1, 0, 0}, 1 + 0x1p-38, true},
        {{-above, 1, -0x1p-40, 1, 0, 0}, -(1 + 0x1p-38), true},
        {{0x1p100, 0x1p27, 0, 0, 0, 0}, 0, false},
        {{0x1p-70, 0x1p-60, 0, 0, 0, 0}, 0, false},
        {{-3, 0, 0, 5, 0, 0}, 0, true},
        {{-3, 0, 0, -5, 0, 0}, 0, true},
        {{3, 5, -3, 5, 0, 0}, 0, true},
        {{1, 0x1p-100, -1, 0x1p-100, 0x1p-70, 0x1p-60}, 0, false},
        {{1, 1, 0x1p-39, 1, 0x1p-40, 1}, 1 + 0x1p-38, true},
        {{3, 5, -7, 2, 1, 0x1p-45}, 1, true},
        {{1 + 0x1p-30, 1 + 0x1p-30, 0, 0, 0, 0}, 1 + 0x1p-29, true},
        {{1 + 0x1p-30, 1 + 0x1p-30, -1, 0x1p-29, 0x1p-41, 1}, 1, true},
    };
    for (const auto& c : cases) {
        const bool three = c.factors[4] != 0;
        const KeptOnLanes lanes = keptSumAvx2(c.factors, three, true);
        EXPECT_EQ(lanes.decided, c.decided) << c.kept;
        if (c.decided) {
            EXPECT_EQ(bitsOf(lanes.value), bitsOf(c.kept)) << lanes.value;
            EXPECT_EQ(bitsOf(lanes.value), bitsOf(*engineKeeps(c.factors, three)));
        }
    }
}

// The lanes' test at each of its edges, on sums built to lie there. Each
// case fails if the test's constant is weakened by one step.
// - The first try leaves undecided every sum whose cut bits lie within its
//   margin (2 units for two terms, 4 for three) of the midpoint 4096,
//   inclusive: 4096 +- 2 and 4096 +- 4 are undecided, one unit further is
//   decided.
// - The thorough try leaves undecided a sum that is not exact in 53 bits
//   within 1.5 units of a midpoint: 4096 +- 1, on either side.
// - A sum of 2^126 or more is left to the engine: 2^127 - 2^86 lies halfway
//   between the largest kept value and 2^127, rounds away from zero to
//   2^127, and so overflows in the engine.
// (1 + 2^-39)^2 = 1 + 2^-38 + 2^-78 is a product not exact in 53 bits; the
// second term, 2^-40 + k 2^-52, sets the cut bits of 1 + 2^-38 + that to
// 4096 + k.
TEST(KeptValuesOnLanes, TheTestHoldsAtEachOfItsEdges) {
    REQUIRE_AVX2();
    const double square = 1 + 0x1p-39;
    auto nearMidpoint = [&](int units) { return 0x1p-40 + units * 0x1p-52; };
    const struct {
        double factors[6];
        bool three, thorough, decided;
    } cases[] = {
        // The first try's margins, at them and one unit outside.
        {{square, square, nearMidpoint(2), 1, 0, 0}, false, false, false},
        {{square, square, nearMidpoint(-2), 1, 0, 0}, false, false, false},
        {{square, square, nearMidpoint(3), 1, 0, 0}, false, false, true},
        {{square, square, nearMidpoint(-3), 1, 0, 0}, false, false, true},
        {{square, square, nearMidpoint(4), 1, 0, 1}, true, false, false},
        {{square, square, nearMidpoint(-4), 1, 0, 1}, true, false, false},
        {{square, square, nearMidpoint(5), 1, 0, 1}, true, false, true},
        {{square, square, nearMidpoint(-5), 1, 0, 1}, true, false, true},
        // The thorough try's bound of 1.5 units, both sides; two units
        // away it decides.
        {{square, square, nearMidpoint(1), 1, 0, 0}, false, true, false},
        {{square, square, nearMidpoint(-1), 1, 0, 0}, false, true, false},
        {{square, square, nearMidpoint(2), 1, 0, 0}, false, true, true},
        {{square, square, nearMidpoint(1), 1, 0, 1}, true, true, false},
        {{square, square, nearMidpoint(-1), 1, 0, 1}, true, true, false},
        {{square, square, nearMidpoint(-2), 1, 0, 1}, true, true, true},
        // The range's end, by either try.
        {{0x1p127 - 0x1p87, 1, 0x1p86, 1, 0, 0}, false, false, false},
        {{0x1p127 - 0x1p87, 1, 0x1p86, 1, 0, 0}, false, true, false},
        {{0x1p127 - 0x1p87, 1, 0x1p85, 1, 0x1p85, 1}, true, true, false},
    };
    for (const auto& c : cases) {
        const KeptOnLanes lanes = keptSumAvx2(c.factors, c.three, c.thorough);
        const std::optional<double> engine = engineKeeps(c.factors, c.three);
        EXPECT_EQ(lanes.decided, c.decided)
            << c.factors[2] << (c.three ? ", three terms" : ", two terms")
            << (c.thorough ? ", thorough" : ", first try");
        if (lanes.decided) {
            ASSERT_TRUE(engine.has_value());
            EXPECT_EQ(bitsOf(lanes.value), bitsOf(*engine)) << c.factors[2];
        }
    }
    EXPECT_FALSE(engineKeeps(cases[std::size(cases) - 1].factors, true).has_value())
        << "2^127 - 2^86 overflows in the engine";
}

// A quilt's values (its sines, its sums) are decided only where they lie
// further from a midpoint of the kept values than their bound: at exactly
// the bound the true value may be on the midpoint, and the engine decides.
// An exact value is decided wherever it lies, a midpoint too, away from
// zero as the engine goes.
TEST(KeptValuesOnLanes, AQuiltsValueIsDecidedOnlyBeyondItsBound) {
    REQUIRE_AVX2();
    // d units of 2^-52 of its power from the midpoint above a 40-bit value.
    const auto fromMidpoint = [](double power, int d) {
        return std::bit_cast<double>(bitsOf(power) + std::uint64_t(0x1000 + d));
    };
    const struct {
        double power;
        int d;
        double bound; // in units of 2^-52 of the power
        bool exact, decided;
    } cases[] = {
        {1, 3, 3, false, false},
        {1, 3, 2.5, false, true},
        {1, -3, 3, false, false},
        {1, -3, 2.5, false, true},
        {0x1p10, 5, 5, false, false},
        {0x1p10, 5, 4.5, false, true},
        {0x1p-20, 2048, 2048, false, false},
        {1, 3, 3, true, true},
        {1, 0, 0, true, true},
        {-1, 0, 0, true, true},
    };
    for (const auto& c : cases) {
        const double a = fromMidpoint(c.power, c.d);
        const KeptOnLanes lanes = keptValueAvx2(a, c.bound * std::fabs(c.power), c.exact);
        EXPECT_EQ(lanes.decided, c.decided) << c.power << " " << c.d << " " << c.bound;
        if (lanes.decided) {
            EXPECT_EQ(bitsOf(lanes.value),
                      bitsOf(static_cast<double>(Real6::storeRule(static_cast<long double>(a)))))
                << c.power << " " << c.d;
        }
    }
}

EngineState withPoint(EngineState s, double x, double y, std::uint32_t seed) {
    s.X.setKept(x);
    s.Y.setKept(y);
    s.RandSeed = seed;
    return s;
}

// Follows `starts` on the lanes and with the engine's own steps for `steps`
// steps, and compares every point, the failures and the final states.
void expectSameOrbits(const std::vector<EngineState>& starts, int steps, int block) {
    OrbitLanes lanes(starts[0]);
    std::vector<EngineState> engine = starts;
    std::vector<int> engineFailedAt(starts.size(), -1);
    std::vector<std::string> engineError(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        lanes.load(int(k), starts[k]);
    }
    std::vector<double> xs(std::size_t(block) * Width), ys(xs.size());
    for (int done = 0; done < steps; done += block) {
        lanes.advance(block, xs.data(), ys.data());
        for (std::size_t k = 0; k < starts.size(); ++k) {
            for (int j = 0; j < block && engineFailedAt[k] < 0; ++j) {
                try {
                    families::advanceAny(engine[k]);
                } catch (const FloatingPointError& e) {
                    engineFailedAt[k] = done + j;
                    engineError[k] = e.what();
                    ASSERT_EQ(lanes.failedStep(int(k)), j) << "lane " << k;
                    ASSERT_EQ(english(lanes.error(int(k))), engineError[k]);
                    break;
                }
                const std::size_t at = std::size_t(j) * Width + k;
                ASSERT_EQ(bitsOf(xs[at]), bitsOf(engine[k].X.asDouble()))
                    << "lane " << k << ", step " << done + j;
                ASSERT_EQ(bitsOf(ys[at]), bitsOf(engine[k].Y.asDouble()))
                    << "lane " << k << ", step " << done + j;
            }
        }
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        ASSERT_EQ(lanes.live(int(k)), engineFailedAt[k] < 0);
        if (engineFailedAt[k] >= 0) {
            continue;
        }
        const EngineState s = lanes.state(int(k));
        EXPECT_EQ(s.X, engine[k].X);
        EXPECT_EQ(s.Y, engine[k].Y);
        EXPECT_EQ(s.NextX, engine[k].NextX);
        EXPECT_EQ(s.NextY, engine[k].NextY);
        EXPECT_EQ(s.RandSeed, engine[k].RandSeed);
        EXPECT_EQ(s.LoopCounter, engine[k].LoopCounter);
    }
}

template <typename Pattern, typename Load> EngineState loaded(const Pattern& p, Load load) {
    EngineState s;
    FakeSurface surface(s);
    LoadStartValues(s, surface);
    load(s, surface, p);
    return s;
}

// How many times the catalogue's orbits are followed, each time from other
// chunks: 1 in the suite; a soak sets KVIRLA_LANES_SOAK to more, and
// KVIRLA_LANES_SHARD to "k/n" to take every n-th pattern from the k-th.
int soakRounds() {
    const char* rounds = std::getenv("KVIRLA_LANES_SOAK");
    return rounds ? std::max(1, std::atoi(rounds)) : 1;
}

std::pair<int, int> soakShard() {
    int k = 0, n = 1;
    if (const char* shard = std::getenv("KVIRLA_LANES_SHARD")) {
        if (std::sscanf(shard, "%d/%d", &k, &n) != 2 || n < 1 || k < 0 || k >= n) {
            k = 0;
            n = 1;
        }
    }
    return {k, n};
}

// Every pattern of the catalogue, four of a poster's orbits at once: its
// first chunk and three others, as the poster starts them. With the random
// steps below, over 10^8 steps compared.
TEST(OrbitLanes, FollowEveryPatternOfTheCatalogueAsTheEngineDoes) {
    REQUIRE_AVX2();
    std::vector<EngineState> patterns;
    for (const IconPattern& p : IconPatterns) {
        patterns.push_back(loaded(p, LoadIconPattern));
    }
    for (const IconPattern& p : GalleryPatterns) {
        patterns.push_back(loaded(p, LoadIconPattern));
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        patterns.push_back(loaded(p, LoadSymmetricPattern));
    }
    const auto [shard, shards] = soakShard();
    for (int round = 0; round < soakRounds(); ++round) {
        for (std::size_t k = std::size_t(shard); k < patterns.size(); k += std::size_t(shards)) {
            const EngineState& start = patterns[k];
            const poster::Probe probed = poster::probe(start, poster::ProbePoints);
            ASSERT_FALSE(probed.error);
            std::vector<EngineState> starts;
            for (std::uint64_t c = 0; c < Width; ++c) {
                const std::uint64_t chunk = std::uint64_t(round) * Width + c;
                starts.push_back(chunk == 0 ? start
                                            : poster::chunkStart(start, probed.points, chunk * 97));
            }
            expectSameOrbits(starts, 700'000, 4096);
            if (HasFailure()) {
                return;
            }
        }
    }
}

// Orbits that sit on an axis their map keeps meet an exact zero at every
// step: an icon's real axis, a symmetric pattern's origin when it has no
// offsets. The engine keeps +0 there, and so do the lanes, without leaving
// the step to the engine.
TEST(OrbitLanes, KeepTheExactZerosOfAnOrbitOnAnAxis) {
    REQUIRE_AVX2();
    EngineState icon = loaded(GalleryPatterns[7], LoadIconPattern); // Sand Dollar
    icon.Lambda.setKept(-2.47187);
    icon.Alpha.setKept(2.90625);
    EngineState symmetric = loaded(SymmetricPatterns[6], LoadSymmetricPattern);
    symmetric.B1.setKept(0);
    symmetric.B2.setKept(0);
    for (const EngineState& s : {icon, symmetric}) {
        std::vector<EngineState> starts;
        for (const double x : {0.0, 0.25, -0.5, 0.75}) {
            starts.push_back(withPoint(s, s.Mode == 1 ? x : 0.0, 0.0, std::uint32_t(x * 1000)));
        }
        expectSameOrbits(starts, 20'000, 500);
        OrbitLanes lanes(s);
        for (int k = 0; k < Width; ++k) {
            lanes.load(k, starts[std::size_t(k)]);
        }
        std::vector<double> xs(20'000 * Width), ys(xs.size());
        lanes.advance(20'000, xs.data(), ys.data());
        EXPECT_LT(lanes.fallbacks() * 100, lanes.laneSteps()) << "mode " << s.Mode;
    }
}

// Random patterns from random points, one step each, so that every step
// starts somewhere new: zero, tiny and huge coordinates, every degree up to
// 8 (and past the tables for the symmetric kind), every flag.
TEST(OrbitLanes, TakeRandomStepsOfRandomPatternsAsTheEngineDoes) {
    REQUIRE_AVX2();
    KeptValues v(17);
    for (int round = 0; round < 40'000; ++round) {
        EngineState s;
        const bool icon = round % 2 == 0;
        s.Mode = icon ? 1 : 2;
        const int spread = round % 3 == 0 ? 60 : 3;
        for (Real6* value : {&s.Lambda, &s.Alpha, &s.Beta, &s.Gamma, &s.Omega, &s.A11, &s.A12,
                             &s.A21, &s.A22, &s.B1, &s.B2}) {
            value->setKept(v.any(-spread, spread));
        }
        s.Degree = icon ? int(v.pick(9)) : 1 + int(v.pick(round % 5 == 0 ? 120 : 12));
        for (std::size_t k = 0; k < s.CosTable.size(); ++k) {
            s.CosTable[k].setKept(v.any(-3, 0));
            s.SinTable[k].setKept(v.any(-3, 0));
        }
        s.Reflect = int(v.pick(2));
        s.SkipRotateX = int(v.pick(4) == 0);
        s.SkipRotateY = int(v.pick(4) == 0);
        std::vector<EngineState> starts;
        for (int k = 0; k < Width; ++k) {
            const int reach = k == 0 ? 120 : k == 1 ? 40 : 4;
            starts.push_back(
                withPoint(s, v.any(-reach, reach), v.any(-reach, reach), std::uint32_t(v.rng()())));
        }
        expectSameOrbits(starts, 16, 4);
        if (HasFailure()) {
            return;
        }
    }
}

// Every quilt of the gallery, four of a poster's orbits at once, and the
// share of lane steps the engine had to take.
TEST(OrbitLanes, FollowEveryQuiltOfTheGalleryAsTheEngineDoes) {
    REQUIRE_AVX2();
    for (const QuiltPattern& p : QuiltGallery) {
        EngineState start;
        LoadQuiltPattern(start, p);
        const poster::Probe probed = poster::probe(start, poster::ProbePoints);
        ASSERT_FALSE(probed.error) << p.caption;
        std::vector<EngineState> starts{start};
        for (std::uint64_t c = 1; c < Width; ++c) {
            starts.push_back(poster::chunkStart(start, probed.points, c * 97));
        }
        SCOPED_TRACE(p.caption);
        expectSameOrbits(starts, 60'000, 4096);
        if (HasFailure()) {
            return;
        }
        OrbitLanes lanes(start);
        for (int k = 0; k < Width; ++k) {
            lanes.load(k, starts[std::size_t(k)]);
        }
        std::vector<double> xs(20'000 * Width), ys(xs.size());
        lanes.advance(20'000, xs.data(), ys.data());
        EXPECT_LT(lanes.fallbacks() * 20, lanes.laneSteps()) << "over 5 % left to the engine";
    }
}

// Random quilts from the points where their steps are hardest to be sure
// of: the cell's corners and edges (whole and half turns, whose sines are
// exactly zero), just inside them, tiny coordinates, and anywhere; random
// values of every size the engine keeps, m up to 64 either way, both v.
TEST(OrbitLanes, TakeRandomStepsOfRandomQuiltsAsTheEngineDoes) {
    REQUIRE_AVX2();
    KeptValues v(33 + std::uint64_t(soakRounds()));
    const double edges[] = {0.0, 0.5, 0.25, 0.75, 1 - 0x1p-40, 0x1p-40, 0x1p-100, 0.5 - 0x1p-41};
    const auto coordinate = [&] {
        switch (v.pick(3)) {
        case 0:
            return edges[v.pick(std::size(edges))];
        case 1:
            return std::fabs(v.any(-60, -1));
        default:
            return std::ldexp(double(v.rng()() >> 24), -40);
        }
    };
    for (int round = 0; round < 20'000 * soakRounds(); ++round) {
        EngineState s;
        s.Mode = round % 2 == 0 ? quilts::SquareMode : quilts::HexMode;
        // Now and then values so large that the engine overflows; in the
        // second round a hexagonal quilt's as soon as it works out its
        // coefficients (4 lambda / 3).
        const int spread = round % 50 == 0 ? 127 : round % 3 == 0 ? 8 : 0;
        for (Real6* value : {&s.Lambda, &s.Alpha, &s.Beta, &s.Gamma, &s.Omega}) {
            value->setKept(v.pick(5) == 0 ? 0.0 : v.any(-12, spread - 1));
        }
        if (round == 1) {
            s.Lambda.setKept(0x1.cp126);
        }
        s.QuiltM = std::int32_t(v.pick(2 * quilts::MaxM + 1)) - quilts::MaxM;
        s.QuiltV.setKept(s.Mode == quilts::SquareMode && v.pick(2) ? 0.5 : 0.0);
        std::vector<EngineState> starts;
        for (int k = 0; k < Width; ++k) {
            starts.push_back(withPoint(s, coordinate(), coordinate(), 0));
        }
        expectSameOrbits(starts, 8, 4);
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace

namespace {

// KVIRLA_LANES in any case; a value that names no path is told about and
// changes nothing.
TEST(LanePath, IsNamedInAnyCaseAndAnUnknownNameIsToldAbout) {
    using kvirla::lanes::Path;
    const Path fastest = kvirla::lanes::available(Path::Avx2) ? Path::Avx2 : Path::X87;
    const struct {
        const char* value;
        Path path;
        bool told;
    } cases[] = {
        {nullptr, fastest, false}, {"", fastest, false},     {"x87", Path::X87, false},
        {"X87", Path::X87, false}, {"AVX2", fastest, false}, {"avx512", fastest, true},
        {"avx", fastest, true},
    };
    for (const auto& c : cases) {
        std::string warning;
        EXPECT_EQ(kvirla::lanes::pathFor(c.value, &warning), c.path)
            << (c.value ? c.value : "unset");
        EXPECT_EQ(!warning.empty(), c.told) << (c.value ? c.value : "unset");
    }
}

} // namespace
