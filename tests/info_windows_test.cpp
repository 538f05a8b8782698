/*
 * Exercises the four information windows that open from actions of the main window, and the
 * functions that put computer facts into words. Each window test gets a fresh EngineState and
 * ProgramWindows from the fixture, finds controls by object name and triggers the main window's
 * actions, so a renamed object breaks these tests as surely as changed behaviour does. Long
 * expected texts come from a fixture file, short ones from tables beside the checks. Only the last
 * test runs the event loop until the program quits; the facts need no window at all.
 */
#include "computer_facts.h"
#include "event_loop.h"
#include "program_windows.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using namespace kvirla;

namespace {

struct InfoWindowsTest : ::testing::Test {
    // The members are already built when this body runs, so the main window exists here.
    InfoWindowsTest() { test::failOnErrors(windows.Formen); }

    // Triggers the action in the calling thread, so its effect can be checked on the next line.
    // The name must exist: findChild gives null otherwise, and the result is used unchecked.
    void choose(const char* item) {
        windows.Formen.findChild<QAction*>(QLatin1String(item))->trigger();
    }
    // Must stay above windows: members are built in this order and destroyed in reverse, and the
    // windows work on this very object, as the run that changes state.X shows.
    EngineState state;
    ProgramWindows windows{state};
};

TEST_F(InfoWindowsTest, AreCreatedHiddenAtTheirPlacesAndNeverKeepTheProgramAlive) {
    const QList<QWidget*> info = {&windows.AboutForm, &windows.aboutf, &windows.SysInfo,
                                  &windows.manForm};
    const QStringList names = {"AboutForm", "aboutf", "SysInfo", "manForm"};
    const QStringList captions = {"Om programmet", "Om Fraktaler", "Om Datorn",
                                  "Att använda Kvirla"};
    // The three lists are parallel, so a window added to one needs its name and caption at the
    // same index in the others.
    for (int i = 0; i < info.size(); ++i) {
        EXPECT_EQ(info[i]->objectName(), names[i]);
        EXPECT_EQ(info[i]->windowTitle(), captions[i]);
        EXPECT_TRUE(info[i]->isHidden());
        EXPECT_EQ(info[i]->pos(), QPoint(50, 100)) << names[i].toStdString();
        // Qt ends the program when the last visible window with this attribute closes. Without it
        // an information window left open does not count.
        EXPECT_FALSE(info[i]->testAttribute(Qt::WA_QuitOnClose));
    }
    EXPECT_TRUE(windows.Formen.testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(InfoWindowsTest, MenuCommandsShowOneWindowEachAndOkOrCloseHidesIt) {
    const struct {
        const char* item;
        QWidget* window;
    } commands[] = {{"About2", &windows.AboutForm},
                    {"SearchforHelpOn2", &windows.aboutf},
                    {"HowtoUseHelp2", &windows.SysInfo},
                    {"Contents2", &windows.manForm}};
    for (const auto& c : commands) {
        // Counted before the first choice, so a window built anew by either choice would raise the
        // number.
        const int before = QApplication::topLevelWidgets().size();
        choose(c.item);
        choose(c.item); // a second choice only brings it to the front
        EXPECT_TRUE(c.window->isVisible()) << c.item;
        EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
        // Any place other than the starting (50, 100) will do; it shows below that hiding and
        // reopening does not put the window back.
        c.window->move(200, 150);
        // All four windows name their button Button1, as the main window does, so the search has
        // to start from the window in question.
        QTest::mouseClick(c.window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        EXPECT_TRUE(c.window->isHidden()) << c.item;
        choose(c.item);
        EXPECT_EQ(c.window->pos(), QPoint(200, 150)) << c.item;
        c.window->close();
        EXPECT_TRUE(c.window->isHidden()) << c.item;
    }
    // The main window's controls keep working meanwhile: a run moves the orbit.
    choose("About2");
    // A copy, not a reference, since the click below changes state.X itself.
    const Real6 before = state.X;
    windows.Formen.findChild<QPushButton*>("Button1")->click();
    EXPECT_NE(state.X, before);
}

TEST_F(InfoWindowsTest, ThreeKeepTheirSizeAndTheComputerWindowMayBeResized) {
    for (QWidget* w :
         {static_cast<QWidget*>(&windows.AboutForm), static_cast<QWidget*>(&windows.aboutf),
          static_cast<QWidget*>(&windows.manForm)}) {
        const QSize size = w->size();
        // A window of fixed size has equal minimum and maximum sizes, and Qt cuts the request back
        // to them.
        w->resize(size + QSize(120, 80));
        EXPECT_EQ(w->size(), size) << w->objectName().toStdString();
    }
    // The outer sizes less the design frame: 4 pixels each side, a caption of 19.
    EXPECT_EQ(windows.AboutForm.size(), QSize(482, 306)); // 490 x 333
    EXPECT_EQ(windows.aboutf.size(), QSize(551, 321));    // 559 x 348
    EXPECT_EQ(windows.manForm.size(), QSize(467, 358));   // 475 x 385
    EXPECT_EQ(windows.SysInfo.size(), QSize(510, 202));   // 518 x 229
    // Resized before it is first shown, then hidden and shown again, so neither showing may
    // restore the design size.
    windows.SysInfo.resize(600, 300);
    choose("HowtoUseHelp2");
    windows.SysInfo.hide();
    choose("HowtoUseHelp2");
    EXPECT_EQ(windows.SysInfo.size(), QSize(600, 300));
}

TEST_F(InfoWindowsTest, TextsStandExactly) {
    // Every line of the how-to text and of the reading list, as the fixture
    // keeps them.
    QFile file(QStringLiteral(KVIRLA_FIXTURES "/information_texts.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, QStringList> sections;
    QString section;
    // A line in square brackets opens a section; a line between two bars belongs to the section
    // last opened, and other lines are skipped. The bars keep blank lines and outer spaces
    // visible: "||" gives an empty line of text.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith('[')) {
            section = line.mid(1, line.size() - 2);
        } else if (line.startsWith('|') && line.endsWith('|')) {
            sections[section] << line.mid(1, line.size() - 2);
        }
    }
    auto* memo = windows.manForm.findChild<QPlainTextEdit*>("Memo1");
    EXPECT_EQ(memo->toPlainText().split('\n'), sections["Hur gör jag?"]);
    // Indexing the map creates an empty section when the heading is missing, so the fixed counts
    // here and below catch a fixture that lost its lines.
    EXPECT_EQ(sections["Hur gör jag?"].size(), 14);
    EXPECT_TRUE(memo->isReadOnly());

    auto* list = windows.aboutf.findChild<QListWidget*>("ListBox1");
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    EXPECT_EQ(items, sections["Lästips"]);
    EXPECT_EQ(items.size(), 9);

    const struct {
        QWidget* window;
        const char* label;
        const char* text;
    } labels[] = {{&windows.AboutForm, "Label1", "Ver 1.0"},
                  {&windows.AboutForm, "Label2", "Tolvmark"},
                  {&windows.AboutForm, "Label3", "av"},
                  {&windows.AboutForm, "Label5", "Eposta felen till:"},
                  {&windows.aboutf, "Label1", "Ta även en titt på:"},
                  {&windows.SysInfo, "Label1", "Köpa snabbare dator?"},
                  {&windows.SysInfo, "Label6", "processor :"},
                  {&windows.SysInfo, "Label7", "windows ver :"},
                  {&windows.SysInfo, "Label8", "växlingsfil"},
                  {&windows.SysInfo, "Label10", "Linux"}};
    for (const auto& l : labels) {
        // The texts hold Swedish letters, so they are read as UTF-8. Label1 exists in three of the
        // windows, which is why each row names its window.
        EXPECT_EQ(l.window->findChild<QLabel*>(l.label)->text(), QString::fromUtf8(l.text))
            << l.label;
    }
}

TEST_F(InfoWindowsTest, EveryLineOfTheReadingListCanBeReadToItsEnd) {
    choose("SearchforHelpOn2");
    auto* list = windows.aboutf.findChild<QListWidget*>("ListBox1");
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    }
    // Without a line too wide for the list there would be nothing to scroll, and the checks below
    // would prove nothing.
    ASSERT_GT(widest, list->viewport()->width()); // two lines are wider than the list
    QScrollBar* bar = list->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // Scrolled fully right, the list shows up to maximum plus viewport width. With a viewport of
    // 300 and a line of 400 pixels, the maximum must be at least 100.
    EXPECT_GE(bar->maximum() + list->viewport()->width(), widest);
}

TEST_F(InfoWindowsTest, TheMemoCannotBeChangedAndKeepsItsPlace) {
    choose("Contents2");
    auto* memo = windows.manForm.findChild<QPlainTextEdit*>("Memo1");
    const QString text = memo->toPlainText();
    memo->setFocus();
    // Typing and deleting are tried separately, since a read-only memo must refuse both.
    QTest::keyClicks(memo, "abc");
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(memo->toPlainText(), text);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    // Read back from the bar, so the comparison uses the position it really took.
    const int scrolled = memo->verticalScrollBar()->value();
    windows.manForm.hide();
    choose("Contents2");
    EXPECT_EQ(memo->verticalScrollBar()->value(), scrolled);
}

TEST(ComputerFacts, AreShownAsTheWindowAlwaysShowedThem) {
    EXPECT_EQ(processorTypeText(586u), "PENTIUM");
    EXPECT_EQ(processorTypeText(486u), "486");
    EXPECT_EQ(processorTypeText(8664u), "8664");
    const struct {
        const char* architecture;
        const char* shown;
    } machines[] = {{"i386", "386"},     {"i486", "486"},    {"i586", "PENTIUM"},
                    {"i686", "PENTIUM"}, {"x86_64", "8664"}, {"aarch64", "aarch64"}};
    // i586 and i686 share one name, and an architecture the function does not know comes back
    // unchanged.
    for (const auto& m : machines) {
        EXPECT_EQ(processorTypeText(std::string_view(m.architecture)), m.shown);
    }
    const struct {
        std::uint64_t bytes;
        const char* shown;
    } swaps[] = {{1048575, "0 Mbyte"},
                 {1048576, "1 Mbyte"},
                 {4294967295u, "4095 Mbyte"},
                 {std::uint64_t{16} << 30, "16384 Mbyte"}};
    // Megabytes of 1048576 bytes are cut, not rounded: one byte short of the first gives 0, and
    // 4294967295 gives 4095. The last row, 16 * 1024 = 16384, needs more than 32 bits of bytes.
    for (const auto& s : swaps) {
        EXPECT_EQ(freeSwapText(s.bytes), s.shown);
    }
    EXPECT_EQ(versionText(4, 0), "4.0");
    EXPECT_EQ(versionText(10, 0), "10.0");
    // Only the first two numbers of a kernel release are kept; the patch level and the suffix are
    // dropped.
    EXPECT_EQ(versionText(std::string_view("6.1.0-18-amd64")), "6.1");
    EXPECT_EQ(gatherComputerFacts().platform, "Linux");
}

} // namespace

namespace {

TEST_F(InfoWindowsTest, ClosingTheMainWindowEndsTheProgramWithAnInformationWindowOpen) {
    windows.Formen.show();
    choose("About2");
    // The close waits in the queue until the loop below is running, so it is the loop that has to
    // notice that the last window that counts has gone.
    QTimer::singleShot(0, &windows.Formen, [this] { windows.Formen.close(); });
    EXPECT_EQ(test::execUntilQuit(), 0);
}

} // namespace
