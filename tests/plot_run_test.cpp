/*
 * Runs PlotRun on a fake surface and checks how many passes it makes, which of them draw, and what
 * state it leaves behind. The fixture loads the start values before each test. Counts and pixel
 * positions come from an observer handed to the run, while cursor changes and pixels set are read
 * from the surface.
 */
#include "fake_surface.h"
#include "icon_patterns.h"
#include "plot_run.h"
#include "round.h"

#include <gtest/gtest.h>

using namespace kvirla;

namespace {

class Counter : public PlotObserver {
public:
    void runStarted() override { ++runs; }
    void pass(std::int64_t, Real6, Real6, std::int64_t px, std::int64_t py, bool d) override {
        ++passes;
        // d adds 0 or 1, so this counts the passes that draw.
        drawn += d;
        lastPx = px;
        lastPy = py;
    }
    int runs = 0;
    int passes = 0;
    int drawn = 0;
    std::int64_t lastPx = 0, lastPy = 0;
};

// The surface refers to s, so s must be declared before it. The constructor's body runs once both
// exist.
struct PlotRunTest : ::testing::Test {
    PlotRunTest() { LoadStartValues(s, surface); }
    EngineState s;
    test::FakeSurface surface{s};
    Counter counter;
};

TEST_F(PlotRunTest, TheFirstRunMakes10001StepsAndDrawsFromThe52ndPoint) {
    PlotRun(s, surface, &counter);
    EXPECT_EQ(counter.passes, 10001);
    // The first 51 passes draw nothing: 10001 - 51 = 9950.
    EXPECT_EQ(counter.drawn, 9950);
    EXPECT_GT(surface.setPixelCount(), 1000);
    EXPECT_EQ(surface.cursorChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(surface.picturesEnded, 1);
}

TEST_F(PlotRunTest, DrawsNothingUntilThePassAfterTheFirst51) {
    // A run makes Iterations + 1 passes, so 50 gives 51 and draws none, and 51 gives 52 and draws
    // one. Negative counts give no pass, down to the smallest 32-bit value, which is written as a
    // difference because 2147483648 does not fit an int.
    for (const auto& [iterations, passes, drawn] :
         {std::tuple{50, 51, 0}, std::tuple{51, 52, 1}, std::tuple{0, 1, 0}, std::tuple{-1, 0, 0},
          std::tuple{-2147483647 - 1, 0, 0}}) {
        LoadStartValues(s, surface);
        s.Iterations = iterations;
        Counter c;
        const Real6 x = s.X;
        PlotRun(s, surface, &c);
        EXPECT_EQ(c.passes, passes) << iterations;
        EXPECT_EQ(c.drawn, drawn) << iterations;
        if (passes == 0) {
            EXPECT_EQ(s.X, x);
        }
    }
}

TEST_F(PlotRunTest, MapsTheStartUpIconAsTheWindowExpects) {
    // With the start values the mapping is Round(192X + 300), Round(288 - 48Y) - 50.
    s.Iterations = 0;
    // With one pass, the pixel reported last belongs to the point left in s.
    PlotRun(s, surface, &counter);
    EXPECT_EQ(counter.lastPx, Round(192 * s.X.value() + 300));
    EXPECT_EQ(counter.lastPy, Round(288 - 48 * s.Y.value()) - 50);
}

TEST_F(PlotRunTest, ContinuesTheOrbitFromRunToRun) {
    PlotRun(s, surface);
    const Real6 x = s.X;
    EngineState fresh;
    test::FakeSurface other(fresh);
    LoadStartValues(fresh, other);
    // 20000 gives 20001 passes, the total of the two runs on the other state.
    fresh.Iterations = 20000;
    PlotRun(fresh, other);
    s.Iterations = 9999;
    PlotRun(s, surface);
    EXPECT_NE(s.X, x);
    EXPECT_EQ(s.X, fresh.X); // 10001 + 10000 steps either way
    EXPECT_EQ(s.Y, fresh.Y);
}

TEST_F(PlotRunTest, AnErrorEndsTheRunButRestoresCursorsAndViewConstants) {
    // A point beyond the 32-bit pixel range ends the run in its first pass.
    s.Zoom = 1e30L;
    // These values are wrong on purpose, so the 680, 480 and 300 checked below can only have been
    // put back by PlotRun.
    s.AreaWidth = 111;
    s.AreaHeight = 222;
    s.CentreX = 333;
    EXPECT_THROW(PlotRun(s, surface, &counter), InvalidFloatingPointOperation);
    // The pixel conversion fails before the observer is told of the pass.
    EXPECT_EQ(counter.passes, 0);
    EXPECT_EQ(surface.cursorChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(s.AreaWidth, 680);
    EXPECT_EQ(s.AreaHeight, 480);
    EXPECT_EQ(s.CentreX, 300);
}

TEST_F(PlotRunTest, PixelsGoOnlyWhereTheMaskAllows) {
    std::fill(surface.drawable.begin(), surface.drawable.end(), std::uint8_t{0});
    PlotRun(s, surface);
    EXPECT_EQ(surface.setPixelCount(), 0);
    EXPECT_EQ(s.AreaWidth, 680);
}

} // namespace
