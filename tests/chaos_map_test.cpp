// The map of the parameter plane without Qt: the judgement of known
// parameter sets, the axes and cells as written, and the same cells for any
// number of threads.

#include "chaos_map.h"
#include "fake_surface.h"
#include "gallery.h"
#include "lane_path.h"
#include "symmetric_patterns.h"

#include <gtest/gtest.h>

using namespace kvirla;
using namespace kvirla::chaosmap;
using kvirla::test::FakeSurface;

namespace {

EngineState sandDollar() {
    EngineState s;
    FakeSurface surface(s);
    LoadStartValues(s, surface);
    LoadIconPattern(s, surface, GalleryPatterns[7]);
    return s;
}

TEST(ChaosMap, KnownParameterSetsEscapeSettleOrAreChaotic) {
    // Around Sand Dollar (lambda -2.34, alpha 2): the icon itself is chaotic,
    // a weaker pull settles into a cycle, a stronger push with a small alpha
    // escapes.
    const struct {
        long double lambda, alpha;
        Outcome outcome;
    } cases[] = {
        {-2.34L, 2.0L, Outcome::Chaotic},
        {-1.85L, 2.5L, Outcome::Settled},
        {-2.75L, 1.05L, Outcome::Escaping},
    };
    for (const auto& c : cases) {
        EngineState s = sandDollar();
        s.Lambda = c.lambda;
        s.Alpha = c.alpha;
        const Cell cell = judge(s);
        EXPECT_EQ(cell.outcome, c.outcome) << double(c.lambda) << ", " << double(c.alpha);
        if (c.outcome == Outcome::Chaotic) {
            EXPECT_GT(cell.lyapunov, 0.05f);
        }
    }
}

TEST(ChaosMap, AxesAndCellsAsWrittenAndRefusedWithAReason) {
    Request r;
    ASSERT_EQ(parseAxes("lambda=-2.8:-1.8,alpha=1:3", true, r), "");
    EXPECT_EQ(r.across.name, ParameterName::Lambda);
    EXPECT_EQ(r.up.name, ParameterName::Alpha);
    EXPECT_EQ(r.across.from, -2.8L);
    EXPECT_EQ(axesText(r), "lambda=-2.8:-1.8,alpha=1:3");
    ASSERT_EQ(parseCells("64x32", r.columns, r.rows), "");
    EXPECT_EQ(cellsText(r), "64x32");
    // The cell's centres: the first and last columns a half cell in.
    EXPECT_EQ(valueAt(r.across, 0, 4), -2.8L + 0.125L);
    const struct {
        const char* text;
        bool icon;
        const char* mentions;
    } bad[] = {
        {"lambda=-2.8:-1.8", true, "two axes"},
        {"lambda=1:2,alpha=1:2,beta=1:2", true, "two axes"},
        {"delta=1:2,alpha=1:2", true, "none of the map's values"},
        {"a11=1:2,alpha=1:2", true, "symmetric mode"},
        {"lambda=1:2,a12=0:1", false, "icon mode"},
        {"lambda=2:1,alpha=1:2", true, "smaller value to a larger"},
        {"lambda=1:1,alpha=1:2", true, "smaller value to a larger"},
        {"lambda=1:x,alpha=1:2", true, "two decimals"},
        {"lambda=1:1e7,alpha=1:2", true, "two decimals"},
        {"lambda=1:2,lambda=3:4", true, "two different values"},
        {"lambda1:2,alpha=1:2", true, "NAME=FROM:TO"},
    };
    for (const auto& b : bad) {
        Request untouched;
        const std::string why = parseAxes(b.text, b.icon, untouched);
        EXPECT_NE(why.find(b.mentions), std::string::npos) << b.text << ": " << why;
    }
    for (const char* cells : {"1x5", "5x2049", "5", "x5", "5x", "-4x4"}) {
        EXPECT_NE(parseCells(cells, r.columns, r.rows), "") << cells;
    }
}

// One thread on the x87 path against three on the processor's best.
TEST(ChaosMap, TheSameCellsOnAnyNumberOfThreadsAndEveryPathAndTheStateMarked) {
    for (const bool symmetric : {false, true}) {
        EngineState base = sandDollar();
        Request r;
        if (symmetric) {
            FakeSurface surface(base);
            LoadSymmetricPattern(base, surface, SymmetricPatterns[6]); // Kashmir
            ASSERT_EQ(parseAxes("a11=-0.5:0.5,b1=-0.5:0.5", false, r), "");
        } else {
            ASSERT_EQ(parseAxes("lambda=-2.8:-1.8,alpha=1:3", true, r), "");
        }
        r.columns = 12;
        r.rows = 9;
        Progress one, three;
        const std::vector<Cell> a =
            test::onPath(lanes::Path::X87, [&] { return draw(base, r, 1, one); });
        const std::vector<Cell> b = draw(base, r, 3, three);
        ASSERT_EQ(a.size(), 12u * 9u);
        EXPECT_EQ(one.done.load(), 12u * 9u);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].outcome, b[i].outcome) << i;
            EXPECT_EQ(a[i].lyapunov, b[i].lyapunov) << i;
            EXPECT_EQ(a[i].dimension, b[i].dimension) << i;
        }
        const auto at = cellOf(base, r);
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(picture(a, r, base)[std::size_t(at->second) * 12 + std::size_t(at->first)],
                  0xffffffffu);
    }
    Progress cancelled;
    cancelled.cancel = true;
    Request r;
    ASSERT_EQ(parseAxes("lambda=-2.8:-1.8,alpha=1:3", true, r), "");
    EXPECT_TRUE(draw(sandDollar(), r, 2, cancelled).empty());
}

// Every cell's state lies in that cell, and the rows run up the map: the
// top row has the largest value up, the first column the smallest across.
TEST(ChaosMap, EachCellsStateLiesInItsCellAndTheCentresAreWhereTheyShouldBe) {
    const EngineState base = sandDollar();
    Request r;
    ASSERT_EQ(parseAxes("lambda=-3:-2,alpha=1:3", true, r), "");
    r.columns = 7;
    r.rows = 5;
    for (int row = 0; row < r.rows; ++row) {
        for (int column = 0; column < r.columns; ++column) {
            const auto at = cellOf(cellState(base, r, column, row), r);
            ASSERT_TRUE(at.has_value()) << column << "," << row;
            EXPECT_EQ(*at, std::pair(column, row));
        }
    }
    // A 2 x 2 map by hand: centres at a quarter and three quarters of
    // each range, the top row the larger alpha.
    r.columns = 2;
    r.rows = 2;
    const struct {
        int column, row;
        long double lambda, alpha;
    } centres[] = {{0, 0, -2.75L, 2.5L}, {1, 0, -2.25L, 2.5L}, {0, 1, -2.75L, 1.5L},
                   {1, 1, -2.25L, 1.5L}};
    for (const auto& c : centres) {
        const EngineState s = cellState(base, r, c.column, c.row);
        EXPECT_EQ(s.Lambda.value(), Real6::keep(c.lambda).value()) << c.column << "," << c.row;
        EXPECT_EQ(s.Alpha.value(), Real6::keep(c.alpha).value()) << c.column << "," << c.row;
    }
}

} // namespace
