// The main window's form on its own, against values worked out from the
// window's layout and handlers: the bars' ranges and their handlers run only
// on a change, the four variants' rotations, and where a plot run may draw.

#include "control_surface.h"
#include "engine_state.h"
#include "main_form.h"

#include <gtest/gtest.h>

using namespace kvirla;

namespace {

TEST(MainForm, BarsKeepToTheirRangesAndRunTheirHandlersOnlyOnAChange) {
    EngineState s;
    MainForm form(s);
    EXPECT_EQ(form.position(MainForm::Bar::Scale), 1);
    EXPECT_EQ(form.position(MainForm::Bar::Across), 100);
    EXPECT_EQ(form.position(MainForm::Bar::Down), 1);

    form.moveBar(MainForm::Bar::Scale, 900); // past the end: 700
    EXPECT_EQ(form.position(MainForm::Bar::Scale), 700);
    EXPECT_NEAR(double(s.Zoom.value()), 7.0, 1e-12); // 700 x 0.01
    form.zoomUp();                                   // 7.1
    form.moveBar(MainForm::Bar::Scale, 750);         // 700 again: no change, no handler
    EXPECT_NEAR(double(s.Zoom.value()), 7.1, 1e-9);

    form.moveBar(MainForm::Bar::Across, -1000);
    form.moveBar(MainForm::Bar::Down, 1000);
    EXPECT_EQ(s.ShiftX, -300);
    EXPECT_EQ(s.ShiftY, 225);
}

TEST(MainForm, EachVariantSkipsItsRotationsAndTheCheckedOneRunsNothing) {
    const struct {
        int button, skipX, skipY;
    } cases[] = {{2, 1, 0}, {3, 0, 1}, {4, 1, 1}, {1, 0, 0}};
    EngineState s;
    MainForm form(s);
    EXPECT_EQ(form.checkedVariant(), 0);
    for (const auto& c : cases) {
        form.checkVariant(c.button);
        EXPECT_EQ(form.checkedVariant(), c.button);
        EXPECT_EQ(s.SkipRotateX, c.skipX) << c.button;
        EXPECT_EQ(s.SkipRotateY, c.skipY) << c.button;
    }
    s.SkipRotateX = 7;
    form.checkVariant(1); // checked already
    form.checkVariant(5); // no such button
    EXPECT_EQ(s.SkipRotateX, 7);
}

TEST(MainForm, APlotRunDrawsOnlyWhereNoShownControlLies) {
    EngineState s;
    MainForm form(s);
    using Control = ControlSurface::Control;
    // Pixels and what lies there, from the window's layout: the colour grid
    // at 624..735 x 8..111, the symmetry and scale groups at 632..736 x
    // 368..480, the variant buttons at 648..728, 384 + 24 k .. 400 + 24 k.
    const struct {
        int x, y;
        bool drawable;
    } icon[] = {{623, 8, true},    {624, 8, false},  {735, 111, false}, {736, 8, true},
                {635, 370, false}, {761, 513, true}, {0, 0, true},      {700, 481, true}},
      symmetricHidden[] = {{635, 370, true}, {650, 390, false}, {650, 401, true}};
    PixelTarget target = form.beginPicture();
    for (const auto& p : icon) {
        EXPECT_EQ(target.drawable[p.y * MainForm::Width + p.x] != 0, p.drawable)
            << p.x << "," << p.y;
    }
    form.endPicture();
    // Both groups hidden: only the variant buttons stay over that corner.
    form.setControlVisible(Control::GroupBox1, false);
    form.setControlVisible(Control::SpinButton1, false);
    form.setControlVisible(Control::ScrollBar1, false);
    target = form.beginPicture();
    for (const auto& p : symmetricHidden) {
        EXPECT_EQ(target.drawable[p.y * MainForm::Width + p.x] != 0, p.drawable)
            << p.x << "," << p.y;
    }
    target.set(650, 390, 0xffffffffu);
    target.set(650, 401, 0xffffffffu);
    form.endPicture();
    EXPECT_EQ(form.pixels()[390 * MainForm::Width + 650], 0xff000000u);
    EXPECT_EQ(form.pixels()[401 * MainForm::Width + 650], 0xffffffffu);
    form.erase();
    EXPECT_EQ(form.pixels()[401 * MainForm::Width + 650], 0xff000000u);
}

} // namespace
