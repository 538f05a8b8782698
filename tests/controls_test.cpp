/*
 * Drives the window's controls with synthetic mouse and keyboard events and checks what reaches
 * the engine state, the picture and the list of reported errors. Widgets are looked up by object
 * name through the WindowTest fixture, and the effects are read from its shared state, form and
 * errors. Steps within a test build on one another, so many expected values depend on the start-up
 * values and on the order of the events. The later tests press Button1 to draw and Button2 to
 * erase, then count pixels by colour or by area.
 */
#include "colour_grid.h"
#include "plot_run.h"
#include "spin_button.h"
#include "window_fixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace kvirla;
using kvirla::test::WindowTest;

namespace {

QPoint cellCentre(ColourGrid* grid, int cell) {
    return grid->cellRect(cell).center();
}

TEST_F(WindowTest, ColourGridPicksWithEitherButtonAndByDragging) {
    auto* grid = find<ColourGrid>("ColorGrid1");
    QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(grid, 3));
    EXPECT_EQ(grid->foregroundIndex(), 3);
    QTest::mouseClick(grid, Qt::RightButton, {}, cellCentre(grid, 5));
    EXPECT_EQ(grid->backgroundIndex(), 5);
    EXPECT_EQ(grid->foregroundIndex(), 3);
    // Both colours may sit on one cell: the right button moves the background to 3 without taking
    // the foreground away.
    QTest::mouseClick(grid, Qt::RightButton, {}, cellCentre(grid, 3)); // "FB"
    EXPECT_EQ(grid->backgroundIndex(), 3);
    EXPECT_EQ(grid->foregroundIndex(), 3);
    EXPECT_EQ(form.foregroundRgb(), 0xff808000u);

    // Dragging with the left button held makes each cell passed the foreground.
    QTest::mousePress(grid, Qt::LeftButton, {}, cellCentre(grid, 0));
    // A move event has no button that changed, hence NoButton; the held left button is passed
    // separately, and that is what makes this a drag. The foreground must follow at once, before
    // the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(cellCentre(grid, 9)),
                     QPointF(grid->mapToGlobal(cellCentre(grid, 9))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    EXPECT_EQ(grid->foregroundIndex(), 9);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, cellCentre(grid, 9));
    EXPECT_EQ(grid->backgroundIndex(), 3);
}

TEST_F(WindowTest, ColourGridFollowsTheKeyboard) {
    auto* grid = find<ColourGrid>("ColorGrid1");
    // Each row gives the state after its key and continues from the row before. Arrows move the
    // focus in rows of four: Down takes 1 to 5, Up takes 4 to 0, and Left stays on 4, the start of
    // its row, instead of going back to 3. Space steps forward and wraps from 15 to 0. Only F and
    // B change a colour, taking the focused cell.
    const struct {
        Qt::Key key;
        int focus, foreground, background;
    } steps[] = {
        {Qt::Key_Home, 0, 11, 0},  {Qt::Key_Right, 1, 11, 0}, {Qt::Key_Down, 5, 11, 0},
        {Qt::Key_F, 5, 5, 0},      {Qt::Key_Left, 4, 5, 0},   {Qt::Key_Left, 4, 5, 0},
        {Qt::Key_Up, 0, 5, 0},     {Qt::Key_End, 15, 5, 0},   {Qt::Key_B, 15, 5, 15},
        {Qt::Key_Space, 0, 5, 15}, {Qt::Key_Space, 1, 5, 15},
    };
    for (const auto& step : steps) {
        QTest::keyClick(grid, step.key);
        EXPECT_EQ(grid->focusIndex(), step.focus) << step.key;
        EXPECT_EQ(grid->foregroundIndex(), step.foreground) << step.key;
        EXPECT_EQ(grid->backgroundIndex(), step.background) << step.key;
    }
}

TEST_F(WindowTest, SpinButtonStepsZoomByATenth) {
    auto* spin = find<SpinButton>("SpinButton1");
    const QPoint up(28, 10), down(28, 46);
    QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    // Compared exactly, because the expected sum goes through the same Real6 rounding. The next
    // line needs a tolerance, since 4.1 has no exact binary form.
    EXPECT_EQ(state.Zoom, Real6::keep(4.0L + 0.1L));
    EXPECT_NEAR(double(state.Zoom.value()), 4.1, 1e-11);
    // One step down and one up cancel within rounding, so the 41 clicks below still start from
    // 4.1.
    QTest::keyClick(spin, Qt::Key_Down);
    QTest::keyClick(spin, Qt::Key_Up);
    for (int i = 0; i < 41; ++i) {
        QTest::mouseClick(spin, Qt::LeftButton, {}, down);
    }
    // Forty-one steps down from 4.1 reach zero within rounding; no bound stops
    // the next one from going below.
    EXPECT_NEAR(double(state.Zoom.value()), 0.0, 1e-10);
    QTest::mouseClick(spin, Qt::LeftButton, {}, down);
    EXPECT_NEAR(double(state.Zoom.value()), -0.1, 1e-10);
    EXPECT_EQ(state.PixelFactor, 48); // not recomputed
    // The spin button changes Zoom without moving the scroll bar, which stays at 100 while Zoom is
    // about -0.1.
    EXPECT_EQ(find<QScrollBar>("ScrollBar1")->value(), 100);

    // Released off the half it was pressed on: no click.
    const Real6 before = state.Zoom;
    QTest::mousePress(spin, Qt::LeftButton, {}, up);
    QTest::mouseRelease(spin, Qt::LeftButton, {}, down);
    EXPECT_EQ(state.Zoom, before);
}

TEST_F(WindowTest, SpinButtonRepeatsWhileHeld) {
    auto* spin = find<SpinButton>("SpinButton1");
    int clicks = 0;
    QObject::connect(spin, &SpinButton::upClick, [&clicks] { ++clicks; });
    QTest::mousePress(spin, Qt::LeftButton, {}, QPoint(28, 10));
    // qWait keeps the event loop running, which the repeat timer needs in order to fire; a plain
    // sleep would block it.
    QTest::qWait(SpinButton::FirstRepeatMs + 10 * SpinButton::RepeatMs);
    QTest::mouseRelease(spin, Qt::LeftButton, {}, QPoint(28, 10));
    // At least the first repeat and the click of the release; how many more
    // repeats fit in the wait depends on the machine's load.
    EXPECT_GE(clicks, 2);
    const int afterRelease = clicks;
    // Two more repeat periods, long enough for a timer that outlived the release to show itself.
    QTest::qWait(2 * SpinButton::RepeatMs);
    EXPECT_EQ(clicks, afterRelease);
}

TEST_F(WindowTest, ScrollBarsReplaceTheirVariableOnEveryNewPosition) {
    auto* horizontal = find<QScrollBar>("ScrollBar2");
    horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(horizontal->value(), 55);
    EXPECT_EQ(state.ShiftX, 55);

    auto* vertical = find<QScrollBar>("ScrollBar3");
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(state.ShiftY, 5);

    auto* scale = find<QScrollBar>("ScrollBar1");
    // The position replaces Zoom in hundredths and adds nothing to it: Zoom starts at 4 and the
    // bar at 100, so one step gives 101 / 100 = 1.01, not 4.01.
    scale->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(double(state.Zoom.value()), 1.01, 1e-11);
    scale->setValue(1);
    EXPECT_NEAR(double(state.Zoom.value()), 0.01, 1e-13);
    scale->setValue(700);
    EXPECT_NEAR(double(state.Zoom.value()), 7.0, 1e-11);

    // The position it already has runs nothing.
    state.ShiftX = 99;
    horizontal->setValue(55);
    EXPECT_EQ(state.ShiftX, 99);
}

TEST_F(WindowTest, VariantButtonsRunTheirHandlerOnlyWhenTheyBecomeChecked) {
    choose("WildChaos1"); // "Asti": C-variant
    auto* c = find<QRadioButton>("RadioButton3");
    ASSERT_TRUE(c->isChecked());
    // The opposite of what this button sets (0 and 1), so a handler that ran would show in both
    // values.
    state.SkipRotateX = 1;
    state.SkipRotateY = 0;
    QTest::mouseClick(c, Qt::LeftButton);
    EXPECT_EQ(state.SkipRotateX, 1); // already checked: nothing ran
    EXPECT_EQ(state.SkipRotateY, 0);

    // RadioButton3 comes last because it is checked at the start. In this order each click checks
    // a button that was unchecked, so each one runs its handler.
    const struct {
        const char* name;
        int x, y;
    } variants[] = {{"RadioButton4", 1, 1},
                    {"RadioButton1", 0, 0},
                    {"RadioButton2", 1, 0},
                    {"RadioButton3", 0, 1}};
    for (const auto& v : variants) {
        QTest::mouseClick(find<QRadioButton>(v.name), Qt::LeftButton);
        EXPECT_EQ(state.SkipRotateX, v.x) << v.name;
        EXPECT_EQ(state.SkipRotateY, v.y) << v.name;
    }
}

class PassCounter : public PlotObserver {
public:
    void pass(std::int64_t, Real6, Real6, std::int64_t, std::int64_t, bool d) override {
        ++passes;
        // A bool adds 1 or 0, so drawn counts the passes that put a point on the picture.
        drawn += d;
    }
    int passes = 0;
    int drawn = 0;
};

TEST_F(WindowTest, TheFirstPictureIsTheStartUpIconInYellow) {
    PassCounter counter;
    form.setPlotObserver(&counter);
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    // The observer is told of every pass, drawn or not: 10001 - 9950 = 51 passes leave no point.
    EXPECT_EQ(counter.passes, 10001);
    EXPECT_EQ(counter.drawn, 9950);
    const int yellow = countPixels([](QRgb p) { return p == qRgb(255, 255, 0); });
    // Far fewer pixels than points are asked for, as points that share a pixel count once.
    EXPECT_GT(yellow, 2000);
    EXPECT_EQ(countPixels([](QRgb p) { return p != qRgb(255, 255, 0) && p != qRgb(0, 0, 0); }), 0);
    for (const char* name : {"ClientArea", "Button1", "Button2"}) {
        EXPECT_EQ(find(name)->cursor().shape(), Qt::ArrowCursor) << name;
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WindowTest, EraseBlacksOutThePictureAndChangesNoState) {
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    // A copy, so the later changes to state don't reach it.
    const EngineState before = state;
    QTest::mouseClick(find("Button2"), Qt::LeftButton);
    EXPECT_EQ(countPixels([](QRgb p) { return p != qRgb(0, 0, 0); }), 0);
    EXPECT_EQ(state.X, before.X);
    EXPECT_EQ(state.Zoom, before.Zoom);
    EXPECT_EQ(state.RandSeed, before.RandSeed);
    EXPECT_EQ(state.ShiftY, before.ShiftY);
    // Drawing again continues the orbit in the same colour.
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    EXPECT_NE(state.X, before.X);
    EXPECT_GT(countPixels([](QRgb p) { return p == qRgb(255, 255, 0); }), 2000);
}

TEST_F(WindowTest, NoPointLandsOnAVisibleControl) {
    // "Santa Chiara" moved right puts much of it under the column of controls.
    choose("Santa_Chiara");
    find<QScrollBar>("ScrollBar2")->setValue(300);
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    auto drawn = [](QRgb p) { return p != qRgb(0, 0, 0); };
    // Shows that the picture does extend to the edge of the controls. Without this, the zero
    // counts below would also hold for an empty picture.
    EXPECT_GT(countPixels(drawn, QRect(600, 0, 24, 514)), 100);
    int inGaps = 0;
    // Direct children only, because geometry() is relative to the parent: a nested widget's
    // rectangle would not be in the picture's coordinates.
    for (QWidget* control :
         find("ClientArea")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden()) {
            EXPECT_EQ(countPixels(drawn, control->geometry()), 0)
                << control->objectName().toStdString();
        }
    }
    // Points are kept off the controls themselves, not off the whole column, so the gaps between
    // them still get drawn on.
    inGaps = countPixels(drawn, QRect(624, 161, 113, 15)); // between the two buttons
    EXPECT_GT(inGaps, 0);
}

TEST_F(WindowTest, AnErrorInARunIsReportedAndTheWindowGoesOn) {
    errorsExpected = true;
    state.Zoom = 1e30L; // every point maps far outside the 32-bit range
    // A value the run must overwrite. Finding 300 afterwards shows that the centre was set up
    // before the error ended the run.
    state.CentreX = 123;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{"Invalid floating point operation"});
    for (const char* name : {"ClientArea", "Button1", "Button2"}) {
        EXPECT_EQ(find(name)->cursor().shape(), Qt::ArrowCursor) << name;
    }
    EXPECT_EQ(state.AreaWidth, 680);
    EXPECT_EQ(state.AreaHeight, 480);
    EXPECT_EQ(state.CentreX, 300);
    choose("CitrusSlice1");
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    // Still the one error from before: choosing a pattern must replace the huge Zoom, or this
    // second run would fail in the same way.
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
