// Details a new user meets first: where the focus starts, the focus frame on
// every cell, the colour each command chooses, the screen after "RADERA",
// the zoom a command loads after the scale bar was moved, the grid's marks.

#include "colour_grid.h"
#include "family.h"
#include "messages.h"
#include "orbit_colour.h"
#include "replay.h"
#include "window_fixture.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace kvirla;
using kvirla::test::WindowTest;

namespace {

TEST_F(WindowTest, TheFocusStartsOnTheScaleBar) {
    form.showCentred();
    form.activateWindow();
    // Activation comes from the window system some time after the request; until then the
    // application may have no focus widget to compare.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), find("ScrollBar1"));
}

// Each case sends one key to a bar and compares the signed change of its value, so both direction
// and step size are checked. On ScrollBar3 the down key raises the value.
TEST_F(WindowTest, TheBarsKeysMoveTheWayTheyPoint) {
    form.showCentred();
    const struct {
        const char* bar;
        Qt::Key key;
        int step;
    } cases[] = {
        {"ScrollBar1", Qt::Key_Right, 1},    {"ScrollBar1", Qt::Key_Left, -1},
        {"ScrollBar1", Qt::Key_PageDown, 1}, {"ScrollBar2", Qt::Key_Right, 5},
        {"ScrollBar2", Qt::Key_Left, -5},    {"ScrollBar2", Qt::Key_PageDown, 20},
        {"ScrollBar2", Qt::Key_PageUp, -20}, {"ScrollBar3", Qt::Key_Down, 5},
        {"ScrollBar3", Qt::Key_Up, -5},
    };
    for (const auto& c : cases) {
        auto* bar = find<QScrollBar>(c.bar);
        // A bar whose range begins above 0 starts at 100 and the others at 0, so that a key in
        // either direction has room to move the value.
        bar->setValue(0 < bar->minimum() ? 100 : 0);
        const int before = bar->value();
        QTest::keyClick(bar, c.key);
        EXPECT_EQ(bar->value() - before, c.step) << c.bar << " key " << c.key;
    }
}

TEST_F(WindowTest, EveryTabStopIsAControlInSightThatShowsItsFocus) {
    form.showCentred();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Collects the object names that Tab passes from ScrollBar1 until the focus is back there. The
    // body runs before the test, since the focus begins on the very widget that ends the loop; the
    // limit of 20 stops a cycle that never returns.
    auto cycle = [&] {
        QStringList stops;
        find("ScrollBar1")->setFocus();
        do {
            stops << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } while (QApplication::focusWidget() != find("ScrollBar1") && stops.size() < 20);
        return stops;
    };
    // In icon mode the variant buttons lie under the scale group.
    EXPECT_EQ(cycle(), (QStringList{"ScrollBar1", "ColorGrid1", "ScrollBar2", "SpinButton1",
                                    "Button1", "Button2", "ScrollBar3"}));
    // Each bar is drawn without and with the focus. Equal pictures would mean that a keyboard user
    // cannot see where the focus is.
    for (const char* name : {"ScrollBar1", "ScrollBar2", "ScrollBar3"}) {
        auto* bar = find<QScrollBar>(name);
        bar->clearFocus();
        const QImage without = bar->grab().toImage();
        bar->setFocus();
        EXPECT_NE(bar->grab().toImage(), without) << name << " shows no focus";
    }
}

TEST(QtsOwnTexts, AreSwedishLikeTheWindow) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kvirla"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nej"));
    const struct {
        const char* context;
        const char* english;
    } texts[] = {
        {"QFileDialog", "Look in:"},
        {"QFileDialog", "File &name:"},
        {"QFileDialog", "Files of type:"},
        {"QFileDialog", "Confirm Overwrite"},
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
        {"QFileDialog", "&Choose"},
        {"QFileSystemModel", "Computer"},
        {"QAbstractFileIconProvider", "Folder"},
        {"QColorDialog", "&Pick Screen Color"},
    };
    for (const auto& t : texts) {
        // translate() gives back the source text when it finds no translation, so an equal text
        // means a missing one.
        EXPECT_NE(QCoreApplication::translate(t.context, t.english), QLatin1String(t.english))
            << t.english;
    }
    // Numbers as Swedish writes them, whatever the environment says.
    EXPECT_EQ(QLocale().toString(39451968ULL), QString::fromUtf8("39\u00a0451\u00a0968"));
    EXPECT_EQ(QLocale().toString(2.2, 'f', 2), "2,20");
    // The refusals a window shows of a recipe, and colour by map refused
    // for each family of a single map (as a recipe opened in the explorer
    // meets it): Swedish throughout.
    std::vector<Message> refusals;
    // Three recipes that must each be refused: no points at all, a poster of enormous size, and an
    // unknown word. An empty answer is collected as well, and the check of each refusal further
    // down catches it.
    for (const QStringList& words :
         {QStringList{"--poster=8x8", "--points=0", "Citrus"},
          QStringList{"--poster=200000x200000", "Citrus"}, QStringList{"q"}}) {
        ReplayedState replayed;
        refusals.push_back(replayRecipe(words, {}, replayed));
    }
    for (families::Family f : families::Families) {
        poster::Options byMap;
        byMap.colourBy = poster::ColourBy::Map;
        EngineState s;
        // The generic lambda is called with the family as a template argument and returns that
        // family's mode; the rest of the state keeps its defaults.
        s.Mode = families::visitFamily(
            f, []<families::Family F>() { return families::FamilyTraits<F>::mode; });
        if (Message why = poster::whyNotColoured(byMap, s)) {
            refusals.push_back(std::move(why));
        }
    }
    // Only families that refuse colour by map add a message, so the count also checks which do: 3
    // recipes + 3 families = 6.
    ASSERT_EQ(refusals.size(), 6u) << "three recipes and the three families of one map";
    for (const Message& refusal : refusals) {
        ASSERT_TRUE(refusal);
        const QString text = inSwedish(refusal);
        // Pieces of English that would betray an untranslated text. The spaces around short words
        // matter: a bare "or" would also be found inside the Swedish "stor".
        for (const char* word : {" or ", "must", "size", "--list", "did you", "colour", " has ",
                                 "an icon", "a quilt", "speed"}) {
            EXPECT_FALSE(text.contains(QLatin1String(word))) << text.toStdString();
        }
    }
}

TEST_F(WindowTest, TheFocusFrameShowsOnTheWhiteCell) {
    form.showCentred();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* grid = find<ColourGrid>("ColorGrid1");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End); // the focus to the last cell, white
    ASSERT_EQ(grid->focusIndex(), 15);
    ASSERT_TRUE(grid->hasFocus());
    const QImage image = grid->grab().toImage();
    // The frame runs 2 pixels inside the cell's border.
    const QRect frame = grid->cellRect(15).adjusted(2, 2, -3, -3);
    // Counts the dark pixels along the frame's top edge; each comparison adds 0 or 1. On a white
    // cell they can come only from the frame, and a quarter of the width is enough, so a broken
    // line passes too.
    int dark = 0;
    for (int x = frame.left(); x <= frame.right(); ++x) {
        dark += qGray(image.pixel(x, frame.top())) < 128;
    }
    EXPECT_GT(dark, frame.width() / 4);
}

TEST_F(WindowTest, EveryPatternCommandChoosesItsColour) {
    const struct {
        const char* item;
        int colour;
    } commands[] = {
        {"CitrusSlice1", 11}, {"Pentagon1", 9}, {"FrenchGlass1", 5}, {"MayanBracelet1", 7},
        {"Aperture1", 6},     {"Noveaux1", 8},  {"LastCall1", 11},   {"Multipel1", 2},
        {"Santa_Chiara", 5},  {"Trinity1", 1},  {"SandShapes1", 4},  {"WildChaos1", 14},
        {"Sparky1", 11},      {"theSaw1", 7},   {"HexMex1", 3},      {"Fafne1", 13},
        {"Paisley1", 3},      {"Casmere1", 5},  {"Whippy1", 15},     {"Nova1", 11},
        {"theWheel1", 12},    {"BSquare1", 9},  {"Snowaxe1", 7},
    };
    auto* grid = find<ColourGrid>("ColorGrid1");
    for (const auto& c : commands) {
        // No command in the table expects colour 0, so one that leaves the colour alone is caught.
        grid->setForegroundIndex(0);
        choose(c.item);
        EXPECT_EQ(grid->foregroundIndex(), c.colour) << c.item;
    }
}

TEST_F(WindowTest, AfterRaderaTheScreenIsBlack) {
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QTest::qWait(50);
    QWidget* area = find("ClientArea");
    auto litOnScreen = [&] {
        // What the screen shows, not what the widget would paint afresh.
        const QImage shown = form.screen()->grabWindow(form.winId()).toImage();
        // The grab covers the whole form, so the area's corner is needed in the form's
        // coordinates.
        const QPoint origin = area->mapTo(&form, QPoint(0, 0));
        int lit = 0;
        for (int y = 0; y < 514; ++y) {
            for (int x = 0; x < 600; ++x) {
                lit += shown.pixel(origin.x() + x, origin.y() + y) != qRgb(0, 0, 0);
            }
        }
        return lit;
    };
    // Without a plot on the screen first, the check for black at the end would prove nothing.
    ASSERT_GT(litOnScreen(), 2000);
    QTest::mouseClick(find("Button2"), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_EQ(litOnScreen(), 0);
}

TEST_F(WindowTest, ACommandLoadsItsOwnZoomAfterTheScaleBarWasMoved) {
    // Zoom times pixel factor comes to about 190 in each row: 1.5 × 127 = 190.5, 2 × 95 = 190 and
    // 4 × 48 = 192. The zooms are exact in binary, so they can be compared with ==.
    const struct {
        const char* item;
        long double zoom;
        int pixelFactor;
    } commands[] = {{"WildChaos1", 1.5L, 127}, {"CitrusSlice1", 2.0L, 95}, {"Trinity1", 4.0L, 48}};
    for (const auto& c : commands) {
        // The bar at 50 gives zoom 0.5, which no command in the table expects, so a command that
        // kept the bar's zoom would fail.
        find<QScrollBar>("ScrollBar1")->setValue(50);
        EXPECT_EQ(state.Zoom.value(), 0.5L);
        choose(c.item);
        EXPECT_EQ(state.Zoom.value(), c.zoom) << c.item;
        EXPECT_EQ(state.PixelFactor, c.pixelFactor) << c.item;
    }
}

TEST_F(WindowTest, TheGridMarksForegroundBackgroundAndBoth) {
    auto* grid = find<ColourGrid>("ColorGrid1");
    grid->setForegroundIndex(3);
    grid->setBackgroundIndex(9);
    EXPECT_EQ(grid->markOf(3), "FG");
    EXPECT_EQ(grid->markOf(9), "BG");
    EXPECT_EQ(grid->markOf(4), "");
    // Moving the background onto the foreground's cell must join the two marks there and also
    // clear the cell it left.
    grid->setBackgroundIndex(3);
    EXPECT_EQ(grid->markOf(3), "FB");
    EXPECT_EQ(grid->markOf(9), "");
}

} // namespace
