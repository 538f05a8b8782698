#include "colour_grid.h"
#include "round.h"
#include "symmetric_patterns.h"
#include "symmetric_step.h"
#include "window_fixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

using namespace kvirla;
using kvirla::test::WindowTest;

namespace {

int checkedVariant(WindowTest& t) {
    for (int i = 1; i <= 4; ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(i);
        if (t.find<QRadioButton>(name.constData())->isChecked()) {
            return i;
        }
    }
    return 0;
}

TEST_F(WindowTest, EachSymmetricCommandLoadsItsPattern) {
    const std::map<std::string, int> pixelFactors = {
        {"WildChaos1", 127}, {"Sparky1", 127},   {"theSaw1", 450},  {"HexMex1", 173},
        {"Fafne1", 240},     {"Paisley1", 190},  {"Casmere1", 190}, {"Whippy1", 190},
        {"Nova1", 380},      {"theWheel1", 380}, {"BSquare1", 190}, {"Snowaxe1", 173}};
    for (const SymmetricPattern& p : SymmetricPatterns) {
        SCOPED_TRACE(p.item);
        // After a plot run the view constants stand at their start values again.
        choose(p.item);
        QTest::mouseClick(find("Button1"), Qt::LeftButton);
        state.SkipRotateX = state.SkipRotateY = 7;
        choose(p.item);
        EXPECT_EQ(state.Mode, 2);
        EXPECT_EQ(state.Iterations, p.iterations);
        EXPECT_EQ(state.Degree, p.degree);
        EXPECT_EQ(state.Reflect, p.reflect);
        EXPECT_EQ(state.A12, Real6::keep(p.a12));
        EXPECT_EQ(state.B2, Real6::keep(p.b2));
        EXPECT_EQ(state.Zoom, Real6::keep(p.zoom));
        EXPECT_EQ(state.X, Real6::keep(0.1L));
        EXPECT_EQ(state.Y, Real6::keep(-0.01L));
        EXPECT_EQ(state.PixelFactor, pixelFactors.at(p.item));
        EXPECT_EQ(find<ColourGrid>("ColorGrid1")->foregroundIndex(), p.colour);
        if (p.variantButton != 0) {
            EXPECT_EQ(checkedVariant(*this), p.variantButton);
            // "Inre Rymden" writes no flags itself: the button already checked
            // from the first choice ran nothing, so they stay as set above.
            if (std::string(p.item) != "Paisley1") {
                EXPECT_EQ(state.SkipRotateX, p.skipRotateX);
                EXPECT_EQ(state.SkipRotateY, p.skipRotateY);
            }
        }
        EngineState tables;
        tables.PiValue = state.PiValue;
        BuildRotationTables(tables, p.degree, p.tableKind);
        for (std::size_t k = 0; k < std::size_t(p.degree); ++k) {
            EXPECT_EQ(state.CosTable[k], tables.CosTable[k]) << k;
            EXPECT_EQ(state.SinTable[k], tables.SinTable[k]) << k;
        }
        const bool iconControls = p.steps.begin()[2] == SymmetricStepKind::IconModeThen2;
        EXPECT_EQ(find("GroupBox1")->isHidden(), !iconControls);
        EXPECT_EQ(find("RadioGroup1")->isHidden(), iconControls);
    }
}

TEST_F(WindowTest, VariantButtonsFollowTheCommandsInTheirOrder) {
    choose("WildChaos1"); // Asti: C-variant, flags 0, 1
    EXPECT_EQ(checkedVariant(*this), 3);
    EXPECT_EQ(state.SkipRotateY, 1);

    choose("Paisley1"); // Inre Rymden: only the A-variant button's handler writes the flags
    EXPECT_EQ(checkedVariant(*this), 1);
    EXPECT_EQ(state.SkipRotateX, 0);
    EXPECT_EQ(state.SkipRotateY, 0);

    choose("WildChaos1");
    choose("HexMex1"); // leaves C-variant checked, under the scale controls
    EXPECT_EQ(checkedVariant(*this), 3);
    EXPECT_EQ(state.SkipRotateX, 0);
    EXPECT_EQ(state.SkipRotateY, 0);
    EXPECT_FALSE(find("GroupBox1")->isHidden());
    EXPECT_TRUE(find("RadioGroup1")->isHidden());
    // ... and draws with the symmetric map.
    const std::uint32_t seed = state.RandSeed;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    EXPECT_NE(state.RandSeed, seed);
}

TEST_F(WindowTest, ViewConstantsOfAPatternHoldUntilTheNextRunEnds) {
    choose("Fafne1"); // Hybrid Fuchsia
    EXPECT_EQ(state.CentreX, 200);
    EXPECT_EQ(state.AreaHeight, 540);
    choose("WildChaos1"); // Asti computes its factor from them
    EXPECT_EQ(state.PixelFactor, 160);

    choose("theSaw1"); // Cirkelsågen
    EXPECT_EQ(state.PixelFactor, 450);
    EXPECT_EQ(state.CentreX, 230);
    choose("CitrusSlice1");
    EXPECT_EQ(state.PixelFactor, 112);
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    EXPECT_EQ(state.CentreX, 300);
}

struct Point {
    Real6 x, y;
    std::int64_t px, py;
};

class Recorder : public PlotObserver {
public:
    void runStarted() override { runs.emplace_back(); }
    void pass(std::int64_t, Real6 x, Real6 y, std::int64_t px, std::int64_t py, bool) override {
        runs.back().push_back({x, y, px, py});
    }
    std::vector<std::vector<Point>> runs;
};

TEST_F(WindowTest, HybridFuchsiasSecondPictureLies100RightAnd60Higher) {
    Recorder recorder;
    form.setPlotObserver(&recorder);
    choose("Fafne1");
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    ASSERT_EQ(recorder.runs.size(), 2u);
    // Where each point of the second run would have gone with the first run's
    // view constants (CentreX 200, AreaHeight 540, the same factor 240).
    auto firstPx = [](const Point& p) { return Round(p.x * 1.0L * 240 + 200) + 0; };
    auto firstPy = [](const Point& p) { return Round(540 - (p.y + 1.0L) * 240) - 50; };
    for (const Point& p : recorder.runs[0]) {
        ASSERT_EQ(p.px, firstPx(p));
        ASSERT_EQ(p.py, firstPy(p));
    }
    for (const Point& p : recorder.runs[1]) {
        ASSERT_EQ(p.px - firstPx(p), 100);
        ASSERT_EQ(p.py - firstPy(p), -60);
    }
}

} // namespace
