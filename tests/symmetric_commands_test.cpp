/*
 * Chooses the symmetric pattern commands in the real main window and checks what they leave in the
 * engine state and on the controls. One test holds each command against a written table; the
 * others chain commands and plot runs to see what carries over from one to the next. Variant
 * buttons, skip flags and view constants all outlive the command that set them, and the end of a
 * plot run resets the view constants. The order of choices and clicks on Button1 is therefore part
 * of what is tested.
 */
#include "colour_grid.h"
#include "exact_decimal.h"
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

// Gives the number of the first checked variant button, 1 to 4, or 0 when none is checked.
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
    // The menu's table written out, not read from the catalogue, so that a
    // wrong digit there shows here. Variant 0: the command checks no button.
    const struct {
        const char* item;
        std::int32_t iterations, degree, reflect;
        // Kept as decimal text, so that the expected value comes from the test's own exact
        // conversion and not from a compiled literal.
        const char *a11, *a12, *a21, *a22, *b1, *b2, *zoom;
        // Most pixel factors here equal 190 divided by the zoom and rounded: 190 / 1.5 = 126.67
        // gives 127, and 190 / 1.1 = 172.7 gives 173. theSaw1 with 450 and Fafne1 with 240 do not
        // follow this.
        int colour, variant, skipX, skipY, tableKind, pixelFactor;
        bool iconControls;
    } commands[] = {
        {"WildChaos1", 30000, 4, 1, "-0.25", "-0.3", "0.3", "-0.34", "0.5", "0.5", "1.5", 14, 3, 0,
         1, 0, 127, false},
        {"Sparky1", 20000, 3, 1, "-0.1", "0.35", "0.2", "0.5", "0.5", "0.4", "1.5", 11, 1, 0, 0, 0,
         127, false},
        {"theSaw1", 30000, 11, 1, "0.45", "-0.1", "-0.31", "0.45", "0.1", "0.2", "0.5", 7, 1, 0, 0,
         0, 450, false},
        {"HexMex1", 60000, 6, 0, "0.5", "0", "0", "0.5", "0.5", "0", "1.1", 3, 0, 0, 0, 1, 173,
         true},
        {"Fafne1", 30000, 3, 1, "0.5", "0", "0", "0.5", "0.5", "0", "1", 13, 1, 0, 0, 1, 240, true},
        {"Paisley1", 50000, 12, 1, "-0.25", "-0.3", "0.14", "0.26", "0.5", "0.5", "1", 3, 1, 0, 0,
         1, 190, false},
        {"Casmere1", 10000, 30, 1, "-0.15", "0.75", "0.2", "-0.3", "0.075", "0.4", "1", 5, 3, 0, 1,
         0, 190, false},
        {"Whippy1", 20000, 55, 0, "-0.4", "0.75", "0.2", "-0.3", "0", "0.4", "1", 15, 1, 0, 0, 1,
         190, false},
        {"Nova1", 20000, 8, 1, "0.45", "-0.1", "0.3", "-0.4", "0.15", "0.1", "0.5", 11, 1, 0, 0, 0,
         380, false},
        {"theWheel1", 20000, 9, 1, "0.4", "-0.8", "-0.35", "0.3", "0.02", "0.1", "0.5", 12, 4, 1, 1,
         0, 380, false},
        {"BSquare1", 50000, 4, 0, "0.46", "0", "0", "0.46", "0.54", "0", "1", 9, 1, 0, 0, 1, 190,
         false},
        {"Snowaxe1", 50000, 5, 1, "0.5", "0", "0", "0.5", "0.5", "0", "1.1", 7, 1, 0, 0, 1, 173,
         false},
    };
    auto kept = [](const char* decimal) { return Real6::keep(test::exactNearest(decimal)); };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        // After a plot run the view constants stand at their start values again.
        choose(c.item);
        // Without this run, the view constants left by an earlier row, such as Fafne1, would
        // change the factors of the rows after it.
        QTest::mouseClick(find("Button1"), Qt::LeftButton);
        // 7 is neither of the flags' expected values, 0 and 1, so a command that fails to write
        // them is noticed. The first choice has already checked the button, so the second shows
        // what the command writes by itself.
        state.SkipRotateX = state.SkipRotateY = 7;
        choose(c.item);
        EXPECT_EQ(state.Mode, 2);
        EXPECT_EQ(state.Iterations, c.iterations);
        EXPECT_EQ(state.Degree, c.degree);
        EXPECT_EQ(state.Reflect, c.reflect);
        for (const auto& [value, decimal] : {std::pair{state.A11, c.a11},
                                             {state.A12, c.a12},
                                             {state.A21, c.a21},
                                             {state.A22, c.a22},
                                             {state.B1, c.b1},
                                             {state.B2, c.b2},
                                             {state.Zoom, c.zoom}}) {
            EXPECT_EQ(value, kept(decimal)) << decimal;
        }
        EXPECT_EQ(state.X, kept("0.1"));
        EXPECT_EQ(state.Y, kept("-0.01"));
        EXPECT_EQ(state.PixelFactor, c.pixelFactor);
        EXPECT_EQ(find<ColourGrid>("ColorGrid1")->foregroundIndex(), c.colour);
        if (c.variant != 0) {
            EXPECT_EQ(checkedVariant(*this), c.variant);
            // "Inre Rymden" writes no flags itself: the button already checked
            // from the first choice ran nothing, so they stay as set above.
            if (std::string(c.item) != "Paisley1") {
                EXPECT_EQ(state.SkipRotateX, c.skipX);
                EXPECT_EQ(state.SkipRotateY, c.skipY);
            }
        }
        // The expected tables are built in a fresh state, which needs PiValue before the call.
        // Only the first degree entries are compared, as the rest do not belong to this pattern.
        EngineState tables;
        tables.PiValue = state.PiValue;
        BuildRotationTables(tables, c.degree, c.tableKind);
        for (std::size_t k = 0; k < std::size_t(c.degree); ++k) {
            EXPECT_EQ(state.CosTable[k], tables.CosTable[k]) << k;
            EXPECT_EQ(state.SinTable[k], tables.SinTable[k]) << k;
        }
        EXPECT_EQ(find("GroupBox1")->isHidden(), !c.iconControls);
        EXPECT_EQ(find("RadioGroup1")->isHidden(), c.iconControls);
    }
}

TEST_F(WindowTest, VariantButtonsFollowTheCommandsInTheirOrder) {
    choose("WildChaos1"); // Asti: C-variant, flags 0, 1
    EXPECT_EQ(checkedVariant(*this), 3);
    EXPECT_EQ(state.SkipRotateY, 1);

    // Moving from the C-variant to the A-variant changes the checked button, so its handler runs
    // and clears the 1 that WildChaos1 left in SkipRotateY.
    choose("Paisley1"); // Inre Rymden: only the A-variant button's handler writes the flags
    EXPECT_EQ(checkedVariant(*this), 1);
    EXPECT_EQ(state.SkipRotateX, 0);
    EXPECT_EQ(state.SkipRotateY, 0);

    choose("WildChaos1");
    choose("HexMex1"); // leaves C-variant checked, under the scale controls
    EXPECT_EQ(checkedVariant(*this), 3);
    // The flags are 0 although the C-variant is still checked: here the command wrote them, not a
    // button.
    EXPECT_EQ(state.SkipRotateX, 0);
    EXPECT_EQ(state.SkipRotateY, 0);
    EXPECT_FALSE(find("GroupBox1")->isHidden());
    EXPECT_TRUE(find("RadioGroup1")->isHidden());
    // ... and draws with the symmetric map.
    const std::uint32_t seed = state.RandSeed;
    // The symmetric map draws random numbers and so moves RandSeed, which tells it from the icon
    // map even while the scale controls are showing.
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    EXPECT_NE(state.RandSeed, seed);
}

TEST_F(WindowTest, ViewConstantsOfAPatternHoldUntilTheNextRunEnds) {
    choose("Fafne1"); // Hybrid Fuchsia
    EXPECT_EQ(state.CentreX, 200);
    EXPECT_EQ(state.AreaHeight, 540);
    choose("WildChaos1"); // Asti computes its factor from them
    // With Fafne1's view constants the factor is 240 / 1.5 = 160, where the start values give the
    // 127 of the table above.
    EXPECT_EQ(state.PixelFactor, 160);

    choose("theSaw1"); // Cirkelsågen
    EXPECT_EQ(state.PixelFactor, 450);
    EXPECT_EQ(state.CentreX, 230);
    // No run has ended since theSaw1, so its view constants still stand when this factor is
    // computed.
    choose("CitrusSlice1");
    EXPECT_EQ(state.PixelFactor, 112);
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    EXPECT_EQ(state.CentreX, 300);
}

// One plotted point: the map's own coordinates and the pixel they were drawn at.
struct Point {
    Real6 x, y;
    std::int64_t px, py;
};

// Keeps the points of each run in a list of its own. runStarted() must come before the first
// pass(), because pass() adds to the last list.
class Recorder : public PlotObserver {
public:
    void runStarted() override { runs.emplace_back(); }
    void pass(std::int64_t, Real6 x, Real6 y, std::int64_t px, std::int64_t py, bool) override {
        runs.back().push_back({x, y, px, py});
    }
    std::vector<std::vector<Point>> runs;
};

// Plots twice without choosing the command again. The first run uses the pattern's CentreX 200 and
// AreaHeight 540; its end restores 300 and 480, so the second picture moves by 300 - 200 = 100 and
// 480 - 540 = -60 pixels.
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
    // Screen rows grow downwards, hence the subtraction. For y = 0 this gives 540 - 240 - 50 =
    // 250; with a height of 480 it would be 190, which is 60 higher.
    auto firstPy = [](const Point& p) { return Round(540 - (p.y + 1.0L) * 240) - 50; };
    // Shows first that the two formulas match the program's own pixels, so that the differences
    // below can be put down to the view constants.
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
