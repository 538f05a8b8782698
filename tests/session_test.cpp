// The window's session kept in a saved picture: a seeded random session
// through the real widgets, saved with "Spara bild", made again by
// kvirla-render --from, pixel for pixel; and a save that cannot be written.

#include "colour_grid.h"
#include "icon_patterns.h"
#include "picture_saving.h"
#include "poster_dialog.h"
#include "poster_saving.h"
#include "render_process.h"
#include "session_record.h"
#include "spin_button.h"
#include "symmetric_patterns.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <optional>
#include <random>

using namespace kvirla;
using kvirla::test::WindowTest;

namespace {

// The base builds the window first, then the record and the two savers attach to it, and the
// constructor body shows it. Tests act through widgets and set chosen before they trigger a save.
struct SessionTest : WindowTest {
    SessionTest() {
        // The chooser stands in for the file dialog. It reads chosen when a save asks for a name,
        // so a test can change the path between saves.
        posterSaving.setChooser([this](const QString&) { return chosen; });
        form.showCentred();
        form.activateWindow();
        // Key presses and focus need an active window, so no test starts before it is one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        saving.setChooser([this](const QString&) { return chosen; });
    }

    // One user action, through the widgets as mouse and keyboard reach them.
    void act(std::mt19937& random, double symmetricShare) {
        // Gives 0 to n - 1. The numbers of mt19937 are fixed by the standard, so with plain modulo
        // a seed picks the same values with every library.
        auto pick = [&](int n) { return int(random() % std::uint32_t(n)); };
        // A hidden control is passed over, since a user could not reach it either.
        auto visible = [&](const char* name) { return find(name)->isVisible(); };
        switch (pick(9)) {
        case 0: { // a pattern command, now and then
            // A command comes in one action of 27 on average, about 11 in 300, which leaves long
            // stretches of other actions between two patterns.
            if (pick(3) != 0) {
                break;
            }
            // The share is the chance of a symmetric pattern: 0 would give none and 1 only those.
            // Unlike pick, this distribution may give other values with another standard library,
            // so a seed's session can differ there.
            const bool symmetric = std::uniform_real_distribution<>(0, 1)(random) < symmetricShare;
            choose(symmetric ? SymmetricPatterns[std::size_t(pick(12))].item
                             : IconPatterns[std::size_t(pick(11))].item);
            break;
        }
        case 1:
            QTest::mouseClick(find("Button1"), Qt::LeftButton);
            break;
        case 2:
            // One action in 36, so that drawings have time to build up on each other.
            if (pick(4) == 0) {
                QTest::mouseClick(find("Button2"), Qt::LeftButton);
            }
            break;
        case 3: { // a colour by mouse, or by the keyboard's F
            auto* grid = find<ColourGrid>("ColorGrid1");
            // The cell is drawn for the keyboard branch too, which does not use it: there the grid
            // moves one cell from where it stands and F takes that one.
            const int cell = pick(16);
            if (pick(2) == 0) {
                QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(cell).center());
            } else {
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Right);
                QTest::keyClick(grid, Qt::Key_F);
            }
            break;
        }
        // Two cases share this branch, so a bar is moved twice as often as any other single action
        // is tried.
        case 4:
        case 5: { // a bar by its arrows' keys, several steps
            const char* bars[] = {"ScrollBar1", "ScrollBar2", "ScrollBar3"};
            const char* name = bars[pick(3)];
            if (!visible(name)) {
                break;
            }
            auto* bar = find<QScrollBar>(name);
            // Keys act on a bar with the focus, as they do for a user who has tabbed to it.
            bar->setFocus();
            const Qt::Key key = pick(2) ? Qt::Key_Right : Qt::Key_Left;
            // The count is drawn once, in the initialiser, and gives 1 to 6 presses of the same
            // key.
            for (int i = pick(6) + 1; i > 0; --i) {
                // A vertical bar takes Down for Right and Up for Left, so that one random choice
                // serves both directions.
                QTest::keyClick(bar, bar->orientation() == Qt::Vertical
                                         ? (key == Qt::Key_Right ? Qt::Key_Down : Qt::Key_Up)
                                         : key);
            }
            break;
        }
        case 6: { // the spin button's arrows
            if (!visible("SpinButton1")) {
                break;
            }
            auto* spin = find<SpinButton>("SpinButton1");
            // A quarter of the height down lies in the upper arrow, three quarters down in the
            // lower one.
            const int y = pick(2) ? spin->height() / 4 : spin->height() * 3 / 4;
            QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, y));
            break;
        }
        case 7: { // a variant button, where it can be reached
            // Gives RadioButton1 to RadioButton4. The array is a named local so that constData()
            // stays valid through the click.
            const QByteArray name = "RadioButton" + QByteArray::number(pick(4) + 1);
            if (visible("RadioGroup1")) {
                QTest::mouseClick(find(name.constData()), Qt::LeftButton);
            }
            break;
        }
        default: // a bar's arrow by mouse
            if (visible("ScrollBar2")) {
                auto* bar = find<QScrollBar>("ScrollBar2");
                // Four pixels inside the right edge, which is where the bar's right arrow lies.
                QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, 8));
            }
            break;
        }
    }

    // The window stays in use while a poster is drawn: a test waits for it.
    void waitForPosters() {
        // qWait runs the event loop, which a plain sleep would not, so the window can hear that a
        // poster is finished. The loop gives up after 6000 turns of 20 ms, about two minutes.
        for (int waited = 0; posterSaving.busy() && waited < 120000; waited += 20) {
            QTest::qWait(20);
        }
        // Tells a finished poster from a wait that ran out.
        EXPECT_FALSE(posterSaving.busy());
    }

    // The record comes before the savers that use it. Members are destroyed in reverse order, so
    // both savers go before the record, and all of them before the base's window.
    SessionRecord record{form};
    PictureSaving saving{form, record};
    PosterSaving posterSaving{form, record};
    QString chosen;
};

// At 160 by 120 a poster's time depends mostly on points: tests pass few for one that ends soon
// and very many for one that must still be running.
PosterRequest smallPoster(std::uint64_t points) {
    PosterRequest request;
    request.wanted = true;
    request.options.width = 160;
    request.options.height = 120;
    request.options.points = points;
    return request;
}

TEST_F(SessionTest, ASavedPictureIsMadeAgainFromItsSession) {
    // One seed favours the icon patterns and the other the symmetric ones. The window and the
    // record are not reset between them, so the second picture holds the first seed's actions as
    // well.
    for (const auto& [seed, symmetricShare] : {std::pair{7u, 0.3}, std::pair{2027u, 0.85}}) {
        std::mt19937 random(seed);
        for (int i = 0; i < 300; ++i) {
            act(random, symmetricShare);
        }
        // Ends each session with a plot, whatever the last random action was.
        QTest::mouseClick(find("Button1"), Qt::LeftButton);
        QTemporaryDir dir;
        chosen = dir.filePath("session.png");
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier); // "Spara bild"
        ASSERT_TRUE(QFile::exists(chosen)) << seed;
        // The file is compared with the window first, so that a difference further down can only
        // come from the replay.
        EXPECT_EQ(test::pixelsOf(QImage(chosen)), test::pixelsOf(form.picture()));
        const QString again = dir.filePath("again.png");
        // The saved picture is the only input: the session is read from the file itself and no
        // action is given.
        const test::Outcome run = test::render({"--from", chosen, "-o", again});
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_EQ(test::pixelsOf(QImage(again)), test::pixelsOf(form.picture()))
            << "seed " << seed << ", " << record.words().size() << " words";
    }
    // Guards against a test that passes because hardly anything was recorded. The count covers
    // both seeds.
    EXPECT_GT(record.words().size(), 200);
}

TEST_F(SessionTest, MovesOfOneBarFoldIntoItsLastPosition) {
    auto* bar = find<QScrollBar>("ScrollBar2");
    bar->setFocus();
    // Five steps of 5 make one word: the bar starts at 50 and ends at 75. Citrus puts it back to
    // 50, and the single Left gives 45. The command stands between the two moves, so they do not
    // fold together.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(bar, Qt::Key_Right);
    }
    choose("CitrusSlice1"); // moves the bars back itself: nothing recorded of that
    QTest::keyClick(bar, Qt::Key_Left);
    // Right adds a step of 5 to the position, Left takes one away.
    EXPECT_EQ(record.words(), (QStringList{"x=75", "Citrus", "x=45"}));
}

TEST_F(SessionTest, ASaveThatCannotBeWrittenSaysSoAndLeavesThePicture) {
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    const QImage before = form.picture();
    // Folders cannot be made under /proc, so this fails for every user, root included.
    chosen = QStringLiteral("/proc/no-such-folder/p.png");
    QString shown;
    // The message box blocks trigger() until it is closed. The timer is therefore set beforehand
    // and fires inside the box's own event loop. If no box comes up, shown stays empty and the
    // check below fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    find<QAction>("SavePicture1")->trigger();
    EXPECT_TRUE(shown.contains("kunde inte sparas")) << shown.toStdString();
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(form.picture(), before);
}

TEST_F(SessionTest, APosterIsTheOneTheToolMakesOfTheSameSession) {
    choose("Casmere1");
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QTest::mouseClick(find<ColourGrid>("ColorGrid1"), Qt::LeftButton, {},
                      find<ColourGrid>("ColorGrid1")->cellRect(14).center());
    QTemporaryDir dir;
    chosen = dir.filePath("poster.png");
    // The asker stands in for the poster dialog and gives its answer at once.
    posterSaving.setAsker([] { return std::optional<PosterRequest>(smallPoster(300000)); });
    find<QAction>("SavePoster1")->trigger();
    waitForPosters();
    ASSERT_TRUE(QFile::exists(chosen));
    const QString again = dir.filePath("again.png");
    // No poster option is given: size and number of points must come from the file.
    const test::Outcome run = test::render({"--from", chosen, "-o", again, "--quiet"});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const QImage saved(chosen);
    EXPECT_EQ(saved.size(), QSize(160, 120));
    // Both pictures were read from files, so they can be compared as they are, without pixelsOf.
    EXPECT_EQ(QImage(again), saved);
    // Aqua, the colour picked after the command, is the poster's colour.
    int aqua = 0, other = 0;
    // Any brightness of aqua counts, as long as red is 0 and green equals blue: (0, 90, 90) is
    // aqua and (0, 90, 80) is other. Black is neither, so the background is left out.
    for (int y = 0; y < saved.height(); ++y) {
        for (int x = 0; x < saved.width(); ++x) {
            const QColor c = saved.pixelColor(x, y);
            aqua += c.red() == 0 && c.green() > 0 && c.green() == c.blue();
            other += c.red() != 0 || c.green() != c.blue();
        }
    }
    EXPECT_GT(aqua, 1000);
    EXPECT_EQ(other, 0);
}

TEST_F(SessionTest, APosterIsDrawnWhileTheWindowGoesOnAndACancelWritesNothing) {
    choose("Santa_Chiara");
    // Taken before the poster starts, so that any change the drawing made to the window's state
    // would show.
    const EngineState before = state;
    QTemporaryDir dir;
    chosen = dir.filePath("poster.png");
    // So many points that the poster is still being drawn at the checks below. A small number
    // would let it finish first and make them fail.
    posterSaving.setAsker([] { return std::optional<PosterRequest>(smallPoster(10'000'000'000)); });
    find<QAction>("SavePoster1")->trigger();
    ASSERT_TRUE(posterSaving.busy());
    QTest::qWait(300);
    // The poster works on its copy: the window's next run is where it was.
    EXPECT_EQ(std::memcmp(&before, &state, sizeof state), 0);
    // The window goes on: a run is drawn while the poster is.
    auto lit = [](QRgb c) { return qGray(c) > 0; };
    // Counted just before the click, so that the rise can only come from this run.
    const int litBefore = countPixels(lit);
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    EXPECT_GT(countPixels(lit), litBefore);
    EXPECT_TRUE(posterSaving.busy());
    auto* progress = form.findChild<QProgressDialog*>("PosterProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    // A modal dialog would keep the user from the window while the poster is drawn.
    EXPECT_FALSE(progress->isModal());
    // Escape in the dialog cancels, whatever the window did meanwhile.
    progress->activateWindow();
    QTest::keyClick(progress, Qt::Key_Escape);
    // A cancel need not take effect at once, so the files are looked at only when the saver is no
    // longer busy.
    waitForPosters();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(QFile::exists(chosen));
    // Looks for leftovers under any name, such as a partly written temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    // The next poster is not taken for cancelled too.
    posterSaving.setAsker([] { return std::optional<PosterRequest>(smallPoster(100000)); });
    find<QAction>("SavePoster1")->trigger();
    waitForPosters();
    EXPECT_TRUE(QFile::exists(chosen));
}

TEST_F(SessionTest, APosterThatCannotBeWrittenSaysWhereAndLeavesNoFile) {
    choose("Casmere1");
    chosen = QStringLiteral("/proc/no-such-folder/poster.png");
    QStringList said;
    // With a reporter set, the message lands in the list and no box has to be closed from a timer.
    posterSaving.setReporter([&](const QString& message) { said << message; });
    posterSaving.setAsker([] { return std::optional<PosterRequest>(smallPoster(100000)); });
    find<QAction>("SavePoster1")->trigger();
    waitForPosters();
    // Exactly one message is expected, and the test stops here otherwise, since said[0] would not
    // exist in an empty list.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(
        said[0].startsWith("Affischen kunde inte sparas i\n/proc/no-such-folder/poster.png"))
        << said[0].toStdString();
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST_F(SessionTest, ASecondPosterWaitsForTheFirstAndBothAreWritten) {
    choose("Casmere1");
    QTemporaryDir dir;
    int asked = 0;
    posterSaving.setChooser(
        [&](const QString&) { return dir.filePath(QStringLiteral("p%1.png").arg(++asked)); });
    posterSaving.setAsker([] { return std::optional<PosterRequest>(smallPoster(2'000'000)); });
    find<QAction>("SavePoster1")->trigger();
    // The pattern changes while the first poster may still be waiting or being drawn. That poster
    // must keep the state it was asked for.
    choose("Trinity1");
    find<QAction>("SavePoster1")->trigger();
    EXPECT_TRUE(posterSaving.busy());
    waitForPosters();
    // Each is its own state's poster, as the tool makes it.
    for (const char* name : {"p1.png", "p2.png"}) {
        const QString again = dir.filePath(QStringLiteral("again-%1").arg(name));
        const test::Outcome run =
            test::render({"--from", dir.filePath(name), "-o", again, "--quiet"});
        ASSERT_EQ(run.status, 0) << name << run.errors.toStdString();
        EXPECT_EQ(QImage(again), QImage(dir.filePath(name))) << name;
    }
    // Replaying each file would also succeed if both held the same state, so the two must differ
    // as well.
    EXPECT_NE(QImage(dir.filePath("p1.png")), QImage(dir.filePath("p2.png")));
}

TEST_F(SessionTest, ThePosterDialogGivesItsBackgroundAndPrintSizeAndRemembersThem) {
    // The second case goes back to the first entries, which shows that a remembered choice is
    // replaced and not merely set once.
    const struct {
        int size;
        int background;
        int dotsPerInch;
        std::uint32_t rgb;
    } cases[] = {{2, 1, 300, 0xffffffff}, {0, 0, 0, 0xff000000}};
    for (const auto& c : cases) {
        {
            // The inner scope destroys this dialog before the next one opens, so the choices must
            // have been kept outside it.
            PosterDialog dialog(&form);
            dialog.findChild<QComboBox*>("Size")->setCurrentIndex(c.size);
            dialog.findChild<QComboBox*>("Background")->setCurrentIndex(c.background);
            // Accepting stores the choices, and the dialog never has to be shown for that.
            dialog.accept();
            const PosterRequest request = dialog.request();
            EXPECT_EQ(request.options.background, c.rgb);
            EXPECT_EQ(request.dotsPerInch, c.dotsPerInch);
        }
        PosterDialog again(&form); // opens with the last choices
        EXPECT_EQ(again.findChild<QComboBox*>("Size")->currentIndex(), c.size);
        EXPECT_EQ(again.findChild<QComboBox*>("Background")->currentIndex(), c.background);
    }
    // The print size's resolution reaches the file, and the tool keeps it.
    QTemporaryDir dir;
    chosen = dir.filePath("a4.png");
    posterSaving.setAsker([] {
        PosterRequest request = smallPoster(100000);
        // PNG keeps resolution in dots per metre: 300 / 0.0254 = 11811.02, which is stored as
        // 11811.
        request.dotsPerInch = 300;
        return std::optional<PosterRequest>(request);
    });
    find<QAction>("SavePoster1")->trigger();
    waitForPosters();
    const QString again = dir.filePath("again.png");
    ASSERT_EQ(test::render({"--from", chosen, "-o", again, "--quiet"}).status, 0);
    for (const QString& path : {chosen, again}) {
        EXPECT_EQ(QImage(path).dotsPerMeterX(), 11811) << path.toStdString();
        EXPECT_EQ(QImage(path).dotsPerMeterY(), 11811) << path.toStdString();
    }
}

TEST_F(SessionTest, APictureNamedForAnotherFormatIsWrittenInItOrRefused) {
    QTemporaryDir dir;
    QTest::mouseClick(find("Button1"), Qt::LeftButton);
    QString reported;
    chosen = dir.filePath("bild.jpg");
    find<QAction>("SavePicture1")->trigger();
    // The format is asked of the written file, so a PNG under a .jpg name would be found out.
    EXPECT_EQ(QImageReader(chosen).format(), "jpeg");
    chosen = dir.filePath("bild.xyz");
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // ASSERT_NE leaves only the lambda, not the test. In that case reported stays empty and
        // the check after the trigger fails as well.
        ASSERT_NE(box, nullptr);
        reported = box->text();
        box->accept();
    });
    find<QAction>("SavePicture1")->trigger();
    EXPECT_TRUE(reported.contains(".xyz")) << reported.toStdString();
    EXPECT_FALSE(QFile::exists(chosen));
}

} // namespace
