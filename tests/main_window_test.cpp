/*
 * Pins down the main window as the user meets it: start values, layout, captions, fonts, tab
 * order, menus, size and the way out. Each test works on the form and engine state supplied by
 * WindowTest and looks controls up by object name, mostly comparing them with tables of exact
 * values. Most tests only read the window as it was built; the tab order test first chooses a
 * pattern, and the last two show the window or run the event loop. A deliberate change of layout
 * or wording therefore has to be made in these tables too.
 */
#include "colour_grid.h"
#include "drawing_surface.h"
#include "event_loop.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

using namespace kvirla;
using kvirla::test::WindowTest;

namespace {

TEST_F(WindowTest, StartsWithTheControlsTheUserFirstMeets) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tolvmark Kvirla"));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    EXPECT_EQ(find<QScrollBar>("ScrollBar1")->value(), 100);
    EXPECT_EQ(find<QScrollBar>("ScrollBar2")->value(), 50);
    EXPECT_EQ(find<QScrollBar>("ScrollBar3")->value(), 0);
    EXPECT_EQ(find<ColourGrid>("ColorGrid1")->foregroundIndex(), 11);
    EXPECT_EQ(find<ColourGrid>("ColorGrid1")->backgroundIndex(), 0);
    for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"}) {
        EXPECT_FALSE(find<QRadioButton>(name)->isChecked()) << name;
    }
    // isHidden asks about the control itself, so the answer does not depend on whether the form is
    // on screen. RadioGroup1 and GroupBox1 fill the same rectangle, and only one of them is in
    // sight at the start.
    EXPECT_TRUE(find("RadioGroup1")->isHidden());
    for (const char* name : {"GroupBox1", "SpinButton1", "ScrollBar1"}) {
        EXPECT_FALSE(find(name)->isHidden()) << name;
    }
    EXPECT_EQ(find("Button2")->cursor().shape(), Qt::DragMoveCursor);
    // The handlers of the moved bars ran, and the start values came after them.
    EXPECT_EQ(state.Zoom.value(), 4.0L);
    EXPECT_EQ(state.ShiftX, 0);
    EXPECT_EQ(state.ShiftY, -50);
    EXPECT_EQ(state.PixelFactor, 48);
    EXPECT_EQ(form.picture().size(), QSize(762, 514));
    // Counts the pixels that are not black, so zero means the picture starts wholly black.
    EXPECT_EQ(countPixels([](QRgb rgb) { return rgb != qRgb(0, 0, 0); }), 0);
}

TEST_F(WindowTest, PlacesEveryControlInStackingOrderOnA762By514Surface) {
    auto* surface = find<DrawingSurface>("ClientArea");
    EXPECT_EQ(surface->size(), QSize(762, 514));
    const struct {
        const char* name;
        QRect rect;
    } layout[] = {
        {"RadioGroup1", {632, 368, 105, 113}}, {"ColorGrid1", {624, 8, 112, 104}},
        {"Button1", {624, 128, 113, 33}},      {"Button2", {624, 176, 113, 33}},
        {"Panel1", {624, 232, 113, 121}},      {"ScrollBar2", {632, 240, 81, 17}},
        {"ScrollBar3", {712, 264, 17, 81}},    {"RadioButton1", {648, 384, 81, 17}},
        {"RadioButton2", {648, 408, 81, 17}},  {"RadioButton3", {648, 432, 81, 17}},
        {"RadioButton4", {648, 456, 81, 17}},  {"GroupBox1", {632, 368, 105, 113}},
        {"SpinButton1", {656, 392, 57, 57}},   {"ScrollBar1", {640, 456, 89, 17}},
    };
    // Qt keeps child widgets in stacking order, the lowest first, so reading them in turn gives
    // the order to compare. The table's rows must therefore stand from bottom to top, not by name
    // or place.
    QStringList stacking;
    for (QObject* child : surface->children()) {
        if (child->isWidgetType()) {
            stacking << child->objectName();
        }
    }
    QStringList expected;
    for (const auto& control : layout) {
        expected << QLatin1String(control.name);
        EXPECT_EQ(find(control.name)->geometry(), control.rect) << control.name;
        // Geometry is relative to the parent, so the rectangles mean what they say only if the
        // surface is the parent. This holds for the radio buttons too, which lie over RadioGroup1
        // without being its children.
        EXPECT_EQ(find(control.name)->parentWidget(), surface) << control.name;
    }
    EXPECT_EQ(stacking, expected);
    EXPECT_EQ(find("Label1")->parentWidget(), find("Panel1"));
    // Measured inside Panel1, which stands at (624, 232), so the label appears at (640, 264) on
    // the surface.
    EXPECT_EQ(find("Label1")->geometry(), QRect(16, 32, 21, 16));
}

TEST_F(WindowTest, CaptionsRangesAndSteps) {
    // The ampersand marks the Alt key letter and is part of the stored text, as are the leading
    // spaces of Panel1.
    EXPECT_EQ(find<QPushButton>("Button1")->text(), QStringLiteral("Skapa &Fraktal"));
    EXPECT_EQ(find<QPushButton>("Button2")->text(), QStringLiteral("&RADERA"));
    EXPECT_EQ(find<QLabel>("Panel1")->text(), QStringLiteral("   Position"));
    EXPECT_EQ(find<QLabel>("Label1")->text(), QStringLiteral("x-y"));
    EXPECT_EQ(find<QGroupBox>("GroupBox1")->title(), QStringLiteral("Skala"));
    EXPECT_EQ(find<QGroupBox>("RadioGroup1")->title(), QStringLiteral("Symmetri"));
    EXPECT_EQ(find<QRadioButton>("RadioButton3")->text(), QStringLiteral("C-variant"));
    const struct {
        const char* name;
        int minimum, maximum, small, large;
    } bars[] = {{"ScrollBar1", 1, 700, 1, 1},
                {"ScrollBar2", -300, 300, 5, 20},
                {"ScrollBar3", -275, 225, 5, 20}};
    // The ranges need not be centred on zero: ScrollBar3 runs from -275 to 225, a span of 500.
    for (const auto& b : bars) {
        auto* bar = find<QScrollBar>(b.name);
        EXPECT_EQ(bar->minimum(), b.minimum) << b.name;
        EXPECT_EQ(bar->maximum(), b.maximum) << b.name;
        EXPECT_EQ(bar->singleStep(), b.small) << b.name;
        EXPECT_EQ(bar->pageStep(), b.large) << b.name;
    }
}

TEST_F(WindowTest, FontsStandInForTheOnesTheWindowWasDrawnWith) {
    const struct {
        const char* name;
        int pixels;
        bool bold;
        const char* family;
    } fonts[] = {
        {"Button1", 13, true, "Liberation Sans"},   {"Button2", 13, true, "Liberation Sans"},
        {"Panel1", 12, true, "Liberation Sans"},    {"Label1", 12, true, "Liberation Sans"},
        {"GroupBox1", 13, true, "Liberation Sans"}, {"RadioButton1", 11, false, "Liberation Sans"}};
    for (const auto& f : fonts) {
        const QFont font = find(f.name)->font();
        // pixelSize gives -1 for a font set in points, so this also demands that the size was set
        // in pixels.
        EXPECT_EQ(font.pixelSize(), f.pixels) << f.name;
        EXPECT_EQ(font.bold(), f.bold) << f.name;
        // QFont only repeats the family asked for; QFontInfo tells which one the system really
        // found, so the test fails where that font is not installed.
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(f.family)) << f.name;
    }
}

TEST_F(WindowTest, TabOrderFollowsTheLayout) {
    choose("WildChaos1"); // a symmetric pattern: the variant buttons are in sight
    QStringList order;
    QWidget* widget = find("ScrollBar1");
    // The focus chain is a ring, so the walk starts at ScrollBar1 and stops on meeting it again.
    // The test stands at the end of the loop because the first widget is also the last.
    do {
        // The chain also holds widgets the Tab key does not stop at, the form itself, which has no
        // parent, and perhaps widgets of other windows. These and the menu bar are left out.
        if (widget->focusPolicy() & Qt::TabFocus && widget->parentWidget() &&
            widget->window() == &form && !qobject_cast<QMenuBar*>(widget)) {
            order << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != find("ScrollBar1"));
    EXPECT_EQ(order, (QStringList{"ScrollBar1", "ColorGrid1", "ScrollBar2", "SpinButton1",
                                  "Button1", "Button2", "ScrollBar3", "RadioButton1",
                                  "RadioButton2", "RadioButton3", "RadioButton4"}));
}

TEST_F(WindowTest, MenusHoldEveryItemInOrder) {
    QStringList menus;
    QStringList items;
    for (QAction* menu : form.menuBar()->actions()) {
        menus << menu->text();
        // The items of all menus go into one list in menu order, so moving an item within its menu
        // changes the result. Texts are compared exactly, down to the space that ends
        // "Hybrid&Fuchsia ".
        for (QAction* item : menu->menu()->actions()) {
            items << item->text();
        }
    }
    EXPECT_EQ(menus, (QStringList{"&Arkiv", "&Ikoner", "&Symmetriska", "&Hjälp"}));
    EXPECT_EQ(items, (QStringList{
                         "&Utforska…",      "&Spara bild…",  "Spara a&ffisch…", "",
                         "&Avsluta",        "&Citrus",       "&HexagonRosor",   "&Kejsarens Mantel",
                         "&MayaHalsbandet", "&Bländaren",    "&Noveaux",        "&Profiler",
                         "&Grönområde",     "&Santa Chiara", "&Trefald",        "&UFO",
                         "&Asti",           "&Blixtarna",    "&Cirkelsågen",    "&HexMex",
                         "Hybrid&Fuchsia ", "&Inre Rymden",  "&Kashmir",        "&Medpoler",
                         "&Nova",           "&Pekarna",      "&Ruter Ess",      "SnöY&xan",
                         "&Hur gör jag?",   "Om&Fraktaler",  "Om&Datorn",       "Om&Programmet"}));
}

TEST_F(WindowTest, OpensCentredAndKeepsItsSize) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form.showCentred();
    // On a screen of 1920 by 1080 this gives (575, 260). On one of 640 by 480 the halves would be
    // -65 and -40, and the limit of 0 keeps the top left corner in sight.
    EXPECT_EQ(form.pos(), QPoint(std::max(0, (screen.width() - 770) / 2),
                                 std::max(0, (screen.height() - 560) / 2)));
    const QSize size = form.size();
    form.resize(1000, 900);
    // Lets resize and layout events still in the queue arrive, so a late change of size would be
    // seen by the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.size(), size);
    EXPECT_EQ(find("ClientArea")->size(), QSize(762, 514));
}

TEST_F(WindowTest, AvslutaEndsTheEventLoop) {
    // Queued rather than called at once, because leaving an event loop has no effect before the
    // loop has started.
    QTimer::singleShot(0, &form, [this] { choose("Exit1"); });
    EXPECT_EQ(test::execUntilQuit(), 0);
}

} // namespace
