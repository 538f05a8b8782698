// The search for new attractors, without Qt: how the judgement classifies
// orbits whose fate is known, the published icons and the menu's patterns,
// and a search that gives the same finds however many threads judge it.

#include "candidate.h"
#include "examine.h"
#include "fake_surface.h"
#include "gallery.h"
#include "icon_patterns.h"
#include "judgement.h"
#include "lane_path.h"
#include "quilt_gallery.h"
#include "render.h"
#include "search.h"
#include "symmetric_patterns.h"
#include "variations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>

using namespace kvirla;
using namespace kvirla::discover;
using Outcome = Verdict::Outcome;
using kvirla::families::Family;

namespace {

TEST(Discover, OrbitsOfKnownFateAreJudgedByTheRightTest) {
    const struct {
        const char* what;
        Kind kind;
        std::vector<std::string> words;
        Outcome expected;
    } cases[] = {
        // z' = 0.5 z: every orbit falls into the fixed point 0.
        {"a fixed point",
         Kind::Icon,
         {"lambda=0.5", "alpha=0", "beta=0", "gamma=0", "omega=0", "point=0.01,0.003"},
         Outcome::Settled},
        // z' = 2 z runs off.
        {"doubling",
         Kind::Icon,
         {"lambda=2", "alpha=0", "beta=0", "gamma=0", "omega=0", "point=0.01,0.003"},
         Outcome::Unbounded},
        // The first step's |z|^2 is beyond what the engine holds: its error,
        // caught, is the end of the orbit.
        {"an overflow", Kind::Icon, {"point=1e20,1e20"}, Outcome::Unbounded},
        {"Sand Dollar's values",
         Kind::Icon,
         {"lambda=-2.5", "alpha=5", "beta=-1.9", "gamma=1", "omega=0.188", "degree=4",
          "point=0.01,0.003"},
         Outcome::Accepted},
        // With no offset, every map of the symmetric step keeps the origin.
        {"maps that share a fixed point",
         Kind::Symmetric,
         {"a11=0.5", "a12=0", "a21=0", "a22=0.5", "b1=0", "b2=0", "point=0.1,-0.01"},
         Outcome::Settled},
        {"an expanding affine map",
         Kind::Symmetric,
         {"a11=3", "a12=0", "a21=0", "a22=3", "b1=0.5", "b2=0", "point=0.1,-0.01"},
         Outcome::Unbounded},
    };
    for (const auto& c : cases) {
        const Candidate candidate{c.kind, c.words, stateOf(c.kind, c.words)};
        const Verdict v = examine(candidate);
        EXPECT_EQ(v.outcome, c.expected) << c.what << ": exponent " << v.lyapunov;
        if (std::string(c.what) == "an overflow") {
            EXPECT_EQ(english(v.error), "Floating point overflow");
        }
    }
    // z' = -z: a cycle of two points, every separation kept as it is.
    const std::vector<std::string> flip = {"lambda=-1", "alpha=0", "beta=0", "gamma=0", "omega=0"};
    const Verdict cycle = examine({Kind::Icon, flip, stateOf(Kind::Icon, flip)});
    EXPECT_EQ(cycle.outcome, Outcome::Settled);
    EXPECT_NEAR(cycle.lyapunov, 0, 1e-4);
}

TEST(Discover, EveryPublishedIconAndEveryMenuPatternPasses) {
    for (const IconPattern& p : GalleryPatterns) {
        EngineState s = stateOf(Kind::Icon, {"point=0.01,0.003"});
        StoreIconValues(s, p);
        const Verdict v = examineOrbit(EngineOrbit<Family::Icon>{s}, true);
        EXPECT_EQ(v.outcome, Outcome::Accepted) << p.caption;
        EXPECT_GT(v.lyapunov, 0.1) << p.caption;
        EXPECT_GT(v.dimension, 1) << p.caption;
        EXPECT_LT(v.dimension, 2) << p.caption;
    }
    for (const SymmetricPattern& p : SymmetricPatterns) {
        EngineState s = stateOf(Kind::Symmetric, {});
        test::FakeSurface surface(s);
        LoadSymmetricPattern(s, surface, p);
        const Verdict v = examineOrbit(EngineOrbit<Family::Symmetric>{s}, false);
        EXPECT_EQ(v.outcome, Outcome::Accepted) << p.caption;
        EXPECT_LT(v.lyapunov, 0) << p.caption << ": random maps contract";
    }
    // Quilts, on the torus: chaotic, and neither a cloud nor threads.
    for (const QuiltPattern& p : QuiltGallery) {
        EngineState s;
        LoadQuiltPattern(s, p);
        const Verdict v = examineState(s);
        EXPECT_EQ(v.outcome, Outcome::Accepted) << p.caption;
        EXPECT_GT(v.lyapunov, 0.5) << p.caption;
    }
}

// On the torus the orbit and its shadow are near each other across the
// cell's edge, and a cloud that fills the cell is told from a pattern.
TEST(Judgement, OnTheTorusDistancesGoTheShortWayRound) {
    Judgement plane(true, 0, 1), torus(true, 0, 1, true);
    // The orbit just right of the left edge, its shadow just left of the
    // right one: 2e-6 apart round the cell, a cell's width in the plane.
    for (Judgement* j : {&plane, &torus}) {
        j->measuredStep(0.5L, 0.5L, 1e-6L, 0.25L, 1 - 1e-6L, 0.25L);
    }
    EXPECT_NEAR(torus.verdict().lyapunov, 1, 1e-6); // twice the separation: one bit
    EXPECT_GT(plane.verdict().lyapunov, 19);

    // Points spread evenly over the cell are a cloud; the same spread over a
    // quarter of it is merely a find.
    std::mt19937_64 random(1);
    for (const double share : {1.0, 0.5}) {
        Judgement cloud(true, 0, MeasuredSteps, true);
        for (int i = 0; i < MeasuredSteps; ++i) {
            const long double x = share * double(random() >> 11) * 0x1p-53;
            const long double y = share * double(random() >> 11) * 0x1p-53;
            cloud.measuredStep(0, 0, x, y, x + 2 * Separation, y);
        }
        EXPECT_EQ(cloud.verdict().outcome, share == 1 ? Outcome::Cloud : Outcome::Accepted)
            << share;
    }
}

// The judgement on the lanes and on the x87 path: the same verdict, to the
// last bit of the exponent, for candidates of every fate.
TEST(Discover, EveryPathJudgesAlike) {
    for (const Kind kind : {Kind::Icon, Kind::Symmetric}) {
        for (std::uint64_t index = 0; index < 40; ++index) {
            const Candidate c = drawCandidate(kind, 11, index);
            const auto judged = [&](lanes::Path path) {
                return test::onPath(path, [&] { return examine(c); });
            };
            const Verdict x87 = judged(lanes::Path::X87);
            const Verdict best = judged(lanes::Path::Avx2);
            EXPECT_EQ(best.outcome, x87.outcome) << index;
            EXPECT_EQ(best.lyapunov, x87.lyapunov) << index;
            EXPECT_EQ(best.dimension, x87.dimension) << index;
            EXPECT_EQ(best.cells, x87.cells) << index;
            EXPECT_EQ(best.error, x87.error) << index;
        }
    }
}

// Many orbits judged at once, two to the lanes, give the verdicts each gets
// judged alone on the x87 path, whatever the fates beside it: a grid of
// values around Sand Dollar and around Kashmir, an orbit that overflows at
// its first step (an icon's), one on the real axis, maps that all keep the
// origin, and the judgement with no transient.
TEST(Discover, JudgingManyAtOnceIsJudgingEachAlone) {
    EngineState icon = stateOf(Kind::Icon, {});
    StoreIconValues(icon, GalleryPatterns[7]);
    EngineState kashmir = stateOf(Kind::Symmetric, {});
    test::FakeSurface surface(kashmir);
    LoadSymmetricPattern(kashmir, surface, SymmetricPatterns[6]);
    for (const bool isIcon : {true, false}) {
        std::vector<EngineState> starts;
        for (int i = 0; i < 7; ++i) {
            for (int j = 0; j < 5; ++j) {
                EngineState s = isIcon ? icon : kashmir;
                if (isIcon) {
                    s.Lambda = -2.9L + 0.2L * i;
                    s.Alpha = 0.5L + 0.7L * j;
                } else {
                    s.A11 = -1.2L + 0.4L * i;
                    s.B1 = -0.6L + 0.3L * j;
                }
                starts.push_back(s);
            }
        }
        starts[3].X = 1e20L;
        starts[3].Y = 1e20L;
        starts[4].Y = 0.0L;
        if (!isIcon) {
            // Maps that all keep the origin.
            for (Real6* v : {&starts[5].A12, &starts[5].A21, &starts[5].B1, &starts[5].B2}) {
                *v = 0.0L;
            }
            starts[5].A11 = 0.5L;
            starts[5].A22 = 0.5L;
        }
        for (const auto& [transient, measured] : {std::pair{200, 1000}, std::pair{0, 500}}) {
            const std::vector<Verdict> together = test::onPath(
                lanes::Path::Avx2, [&] { return examineStates(starts, transient, measured); });
            ASSERT_EQ(together.size(), starts.size());
            std::set<Outcome> fates;
            for (std::size_t k = 0; k < starts.size(); ++k) {
                const Verdict alone = isIcon
                                          ? examineOrbit(EngineOrbit<Family::Icon>{starts[k]}, true,
                                                         transient, measured)
                                          : examineOrbit(EngineOrbit<Family::Symmetric>{starts[k]},
                                                         false, transient, measured);
                EXPECT_EQ(together[k].outcome, alone.outcome) << k;
                EXPECT_EQ(together[k].lyapunov, alone.lyapunov) << k;
                EXPECT_EQ(together[k].dimension, alone.dimension) << k;
                EXPECT_EQ(together[k].cells, alone.cells) << k;
                EXPECT_EQ(together[k].error, alone.error) << k;
                fates.insert(alone.outcome);
            }
            EXPECT_EQ(english(together[3].error), isIcon ? "Floating point overflow" : "");
            if (transient > 0) {
                EXPECT_TRUE(fates.count(Outcome::Unbounded) && fates.count(Outcome::Settled) &&
                            (fates.count(Outcome::Accepted) || fates.count(Outcome::TooSmall)))
                    << "a grid of every fate";
            }
        }
    }
}

TEST(Discover, CandidatesAreDecimalsThatTheirWordsMakeAgain) {
    for (const Kind kind : {Kind::Icon, Kind::Symmetric}) {
        for (std::uint64_t index : {0u, 1u, 977u}) {
            const Candidate c = drawCandidate(kind, 5, index);
            const Candidate again = drawCandidate(kind, 5, index);
            EXPECT_EQ(c.words, again.words);
            for (const std::string& word : c.words) {
                // At most three places: short enough to type, exact to read back.
                const std::size_t dot = word.find('.');
                const std::size_t end = word.find_first_of(",", dot);
                if (dot != std::string::npos && word.rfind("point=", 0) != 0) {
                    EXPECT_LE((end == std::string::npos ? word.size() : end) - dot - 1, 3u) << word;
                }
            }
        }
        EXPECT_NE(drawCandidate(kind, 5, 0).words, drawCandidate(kind, 5, 1).words);
        EXPECT_NE(drawCandidate(kind, 5, 0).words, drawCandidate(kind, 6, 0).words);
    }
}

TEST(Discover, AFindWhoseThumbnailOrbitEscapesIsRejected) {
    // Seed 7's eleventh find once: bounded and chaotic for the judgement's
    // 11,000 steps, its thumbnail's orbit overflows after 337,405 points.
    const std::vector<std::string> words = {"lambda=2.51",     "alpha=-2.28", "beta=-1.053",
                                            "gamma=0.229",     "omega=0.034", "degree=3",
                                            "point=0.01,0.003"};
    const Candidate escaping{Kind::Icon, words, stateOf(Kind::Icon, words)};
    EXPECT_EQ(examine(escaping).outcome, Outcome::Accepted);
    EXPECT_FALSE(drawsItsThumbnail(escaping));
    poster::Options thumbnail;
    frameAsThumbnail(thumbnail, escaping.start);
    poster::Progress progress;
    const poster::Poster drawn = poster::render(escaping.start, thumbnail, 1, progress);
    EXPECT_EQ(drawn.status, poster::Poster::Status::Failed);
    EXPECT_EQ(drawn.drawn, 337405u);
    // The menu's Citrus, which every icon candidate starts from, draws it.
    EXPECT_TRUE(drawsItsThumbnail({Kind::Icon, {}, stateOf(Kind::Icon, {"point=0.01,0.003"})}));
}

TEST(Discover, EveryDegreeDrawnIsInTheRangeTheReadmeGives) {
    // Icons of 3- to 12-fold symmetry (degree d is (d + 1)-fold); symmetric
    // patterns of 2 to 12 linear maps.
    const struct {
        Kind kind;
        int low, high;
    } kinds[] = {{Kind::Icon, 2, 11}, {Kind::Symmetric, 2, 12}};
    for (const auto& k : kinds) {
        std::set<int> seen;
        for (std::uint64_t index = 0; index < 2000; ++index) {
            for (const std::string& word : drawCandidate(k.kind, 9, index).words) {
                if (word.rfind("degree=", 0) == 0) {
                    seen.insert(std::stoi(word.substr(7)));
                }
            }
        }
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(*seen.begin(), k.low);
        EXPECT_EQ(*seen.rbegin(), k.high);
        EXPECT_EQ(seen.size(), std::size_t(k.high - k.low + 1));
    }
}

TEST(Discover, TheSameSeedGivesTheSameFindsOnAnyNumberOfThreads) {
    for (const Kind kind : {Kind::Icon, Kind::Symmetric, Kind::Quilt}) {
        SearchProgress one, three;
        const Search a = search(kind, 3, 4, 1, one);
        const Search b = search(kind, 3, 4, 3, three);
        ASSERT_EQ(a.status, Search::Status::Done);
        ASSERT_EQ(a.finds.size(), 4u);
        ASSERT_EQ(b.finds.size(), 4u);
        EXPECT_EQ(a.tried, b.tried);
        EXPECT_EQ(a.outcomes, b.outcomes);
        std::uint64_t judged = 0;
        for (std::uint64_t n : a.outcomes) {
            judged += n;
        }
        EXPECT_EQ(judged, a.tried);
        EXPECT_EQ(a.finds.back().index + 1, a.tried) << "the search ends at its last find";
        for (std::size_t i = 0; i < a.finds.size(); ++i) {
            EXPECT_EQ(a.finds[i].index, b.finds[i].index);
            EXPECT_EQ(a.finds[i].candidate.words, b.finds[i].candidate.words);
            EXPECT_EQ(a.finds[i].verdict.lyapunov, b.finds[i].verdict.lyapunov);
            EXPECT_EQ(a.finds[i].verdict.dimension, b.finds[i].verdict.dimension);
            // Each find is the candidate of its number, and passes again alone.
            EXPECT_EQ(a.finds[i].candidate.words, drawCandidate(kind, 3, a.finds[i].index).words);
            EXPECT_EQ(examine(a.finds[i].candidate).outcome, Outcome::Accepted);
        }
        // Two finds, then two more from after the second: the four above,
        // each told as it is taken.
        std::vector<std::uint64_t> told;
        SearchProgress p1, p2;
        auto tell = [&](const Find& f) { told.push_back(f.index); };
        const Search head = search(kind, 3, 2, 2, p1, TriesPerFind, 0, tell);
        const Search rest =
            search(kind, 3, 2, 2, p2, TriesPerFind, head.finds.back().index + 1, tell);
        ASSERT_EQ(told.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(told[i], a.finds[i].index);
        }
        EXPECT_EQ(rest.finds.front().candidate.words, a.finds[2].candidate.words);
    }
}

TEST(Discover, ASearchThatIsStoppedOrGivesUpSaysSoAndKeepsWhatItFound) {
    SearchProgress cancelled;
    cancelled.cancel = true;
    const Search stopped = search(Kind::Icon, 1, 10, 2, cancelled);
    EXPECT_EQ(stopped.status, Search::Status::Cancelled);
    EXPECT_TRUE(stopped.finds.empty());
    EXPECT_EQ(stopped.tried, 0u);

    // A search told to give up just before the candidate of its last find.
    SearchProgress more;
    const Search whole = search(Kind::Icon, 1, 3, 2, more);
    ASSERT_EQ(whole.status, Search::Status::Done);
    const std::uint64_t tries = whole.finds.back().index / 3;
    SearchProgress progress;
    const Search tight = search(Kind::Icon, 1, 3, 2, progress, tries);
    EXPECT_EQ(tight.status, Search::Status::Exhausted);
    EXPECT_EQ(tight.tried, 3 * tries);
    std::size_t before = 0;
    while (before < whole.finds.size() && whole.finds[before].index < 3 * tries) {
        ++before;
    }
    ASSERT_EQ(tight.finds.size(), before);
    for (std::size_t i = 0; i < before; ++i) {
        EXPECT_EQ(tight.finds[i].index, whole.finds[i].index);
    }
}

} // namespace

namespace {

TEST(Variations, TheSameSeedGivesTheSameJudgedVariantsOfTheStrengthAsked) {
    EngineState base;
    test::FakeSurface surface(base);
    LoadStartValues(base, surface);
    LoadIconPattern(base, surface, GalleryPatterns[7]); // Sand Dollar
    const std::atomic<bool> go{false};
    const struct {
        Strength strength;
        std::size_t moved; // values each variant moves, at least and at most
        std::size_t most;
    } cases[] = {{Strength::Small, 1, 1}, {Strength::Medium, 2, 3}, {Strength::Large, 5, 5}};
    for (const auto& c : cases) {
        const std::vector<Variant> a = vary(base, c.strength, 11, 4, 1, go);
        const std::vector<Variant> b = vary(base, c.strength, 11, 4, 2, go);
        ASSERT_FALSE(a.empty());
        EXPECT_LE(a.size(), 4u);
        ASSERT_EQ(a.size(), b.size());
        std::set<std::vector<std::string>> distinct;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].index, b[i].index);
            EXPECT_EQ(a[i].words, b[i].words);
            EXPECT_EQ(a[i].verdict.outcome, Outcome::Accepted);
            EXPECT_GE(a[i].changes.size(), c.moved);
            EXPECT_LE(a[i].changes.size(), c.most);
            distinct.insert(a[i].words);
            for (std::size_t k = 0; k < a[i].changes.size(); ++k) {
                const Change& change = a[i].changes[k];
                EXPECT_NE(change.after, change.before);
                // Each word is the value the variant holds, as typed.
                const std::string& word = a[i].words[k];
                EXPECT_EQ(parseReal(word.substr(word.find('=') + 1))->value(), change.after);
                EXPECT_EQ((a[i].start.*realField(change.name)).value(), change.after);
            }
        }
        EXPECT_EQ(distinct.size(), a.size());
    }
    // Another seed, other variants.
    EXPECT_NE(vary(base, Strength::Medium, 12, 2, 2, go).front().words,
              vary(base, Strength::Medium, 11, 2, 2, go).front().words);
}

} // namespace

namespace {

// A scripted orbit: the measuring starts after exactly the transient's
// steps, not one later.
TEST(Judgement, MeasuresFromTheStepAfterTheTransient) {
    for (const int transient : {1, 5}) {
        Judgement judgement(false, transient, 10);
        for (int step = 1; step <= transient; ++step) {
            EXPECT_FALSE(judgement.measuring()) << transient << " " << step;
            judgement.transientStep(step, 0, step + 1, 0);
        }
        EXPECT_TRUE(judgement.measuring()) << transient;
    }
}

// A symmetric orbit that keeps to a few points has settled; the count that
// decides is below 64: 63 distinct points are settled, 64 merely too small.
TEST(Judgement, SixtyFourDistinctPointsAreNoLongerSettled) {
    for (const int distinct : {SettledDistinctPoints - 1, SettledDistinctPoints}) {
        const int steps = 20 * distinct;
        Judgement judgement(false, 0, steps);
        ASSERT_TRUE(judgement.measuring());
        for (int i = 0; i < steps; ++i) {
            // Points on a small circle, visited in turn.
            const long double angle = 2 * 3.14159265358979L * (i % distinct) / distinct;
            const long double x = 0.1L * std::cos(angle), y = 0.1L * std::sin(angle);
            judgement.measuredStep(0, 0, x, y, x + Separation, y);
        }
        ASSERT_TRUE(judgement.done());
        EXPECT_EQ(judgement.verdict().outcome,
                  distinct < SettledDistinctPoints ? Outcome::Settled : Outcome::TooSmall)
            << distinct;
    }
}

EngineState iconOf(int gallery) {
    EngineState s;
    test::FakeSurface surface(s);
    LoadStartValues(s, surface);
    LoadIconPattern(s, surface, GalleryPatterns[std::size_t(gallery)]);
    return s;
}

// A value too large to move in ten-thousandths of a 64-bit number stays as
// it is, whatever the strength, and the others move; a state of nothing but
// such values has no variants at all. At the bound a value still moves.
TEST(Variations, ValuesTooLargeToMoveStayAndTheOthersMove) {
    const struct {
        long double lambda;
        bool moves;
    } cases[] = {{1e19L, false}, {999999999999999.0L, false},
                 {1e38L, false}, {-2e7L, false},
                 {1e7L, true},   {-1e7L, true}};
    for (const auto& c : cases) {
        EngineState base = iconOf(7);
        base.Lambda = Real6::keep(c.lambda);
        std::set<std::string> moved;
        for (const Strength strength : {Strength::Small, Strength::Medium, Strength::Large}) {
            for (std::uint64_t i = 0; i < 60; ++i) {
                const Variant v = drawVariant(base, strength, 3, i);
                EXPECT_FALSE(v.changes.empty());
                for (const Change& change : v.changes) {
                    moved.insert(wordOf(change.name));
                    EXPECT_NE(change.after, change.before);
                }
            }
        }
        EXPECT_EQ(moved.count("lambda"), c.moves ? 1u : 0u) << double(c.lambda);
        EXPECT_EQ(moved.size(), 5u - (c.moves ? 0u : 1u)) << double(c.lambda);
    }
    EngineState huge = iconOf(7);
    for (Real6 EngineState::*field : {&EngineState::Lambda, &EngineState::Alpha, &EngineState::Beta,
                                      &EngineState::Gamma, &EngineState::Omega}) {
        huge.*field = Real6::keep(1e19L);
    }
    EXPECT_FALSE(canVaryAny(huge));
    const std::atomic<bool> go{false};
    EXPECT_TRUE(vary(huge, Strength::Large, 1, 4, 2, go).empty());
    EXPECT_TRUE(drawVariant(huge, Strength::Large, 1, 0).changes.empty());
}

// Every value is the one moved by some small variation, and a large one
// moves each value by up to a tenth of its range's width, worked out by
// hand: lambda and alpha 0.6 (their range is -3 to 3), beta, gamma, omega
// 0.2; a value is written in ten-thousandths.
TEST(Variations, EveryValueMovesAndALargeMoveReachesATenthOfItsRange) {
    const EngineState base = iconOf(7);
    std::set<std::string> moved;
    for (std::uint64_t i = 0; i < 200; ++i) {
        const Variant v = drawVariant(base, Strength::Small, 1, i);
        ASSERT_EQ(v.changes.size(), 1u);
        moved.insert(wordOf(v.changes[0].name));
    }
    EXPECT_EQ(moved, (std::set<std::string>{"alpha", "beta", "gamma", "lambda", "omega"}));

    std::map<std::string, long double> largest;
    for (std::uint64_t i = 0; i < 400; ++i) {
        for (const Change& c : drawVariant(base, Strength::Large, 1, i).changes) {
            long double& most = largest[wordOf(c.name)];
            most = std::max(most, std::fabs(c.after - c.before));
        }
    }
    const std::map<std::string, long double> reach = {
        {"lambda", 0.6L}, {"alpha", 0.6L}, {"beta", 0.2L}, {"gamma", 0.2L}, {"omega", 0.2L}};
    for (const auto& [word, most] : reach) {
        // Within a ten-thousandth of the reach: the base is rounded to them.
        EXPECT_LE(largest[word], most + 0.0001L) << word;
        EXPECT_GT(largest[word], 0.9L * most) << word;
    }
}

} // namespace
