// kvirla-render --chaos-map as a user runs it: the same file on any number
// of threads and again from its recipe, bad input refused with nothing
// written, and an interrupt that leaves nothing.

#include "recipe.h"
#include "render_process.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using namespace kvirla;
using kvirla::test::bytesOf;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// The files are compared byte for byte, so neither the number of threads nor the run from the
// recipe may leave a trace in the picture or in the text stored with it.
TEST(ChaosMapTool, TheSameFileOnAnyThreadsAndAgainFromItsRecipe) {
    QTemporaryDir dir;
    const QString one = dir.filePath("one.png"), three = dir.filePath("three.png");
    const QStringList map = {"Sand Dollar", "--chaos-map", "lambda=-2.8:-1.8,alpha=1:3",
                             "--cells",     "40x30",       "--quiet"};
    ASSERT_EQ(render(map + QStringList{"--threads", "1", "-o", one}).status, 0);
    ASSERT_EQ(render(map + QStringList{"--threads", "3", "-o", three}).status, 0);
    EXPECT_EQ(bytesOf(one), bytesOf(three));
    const QImage picture(one);
    EXPECT_EQ(picture.size(), QSize(40, 30));
    QStringList words;
    // A false result means that the recipe was read; words is then filled from the file.
    ASSERT_FALSE(recipe::readPng(one, words));
    // The recipe keeps what decides the picture: each option is joined to its value by "=", and
    // the pattern comes last although it was given first. The thread count, the output path and
    // --quiet are left out; with them in it, the two files above could not be equal.
    EXPECT_EQ(words, (QStringList{"--chaos-map=lambda=-2.8:-1.8,alpha=1:3", "--cells=40x30",
                                  "Sand Dollar"}));
    const QString again = dir.filePath("again.png");
    ASSERT_EQ(render({"--from", one, "-o", again, "--quiet"}).status, 0);
    EXPECT_EQ(bytesOf(one), bytesOf(again));
    // Escaping, settled and chaotic cells all show on this map.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            colours << picture.pixel(x, y);
        }
    }
    // Black is the colour of escaping cells. The count below is of distinct colours among the 40 x
    // 30 = 1200 cells, so a map of a few flat colours would fail.
    EXPECT_TRUE(colours.contains(qRgb(0, 0, 0)));
    EXPECT_GT(colours.size(), 20);
}

// This map varies lambda and gamma, where the test above varied lambda and alpha.
TEST(ChaosMapTool, AQuiltsPlaneIsMappedOnTheTorusTheSameOnAnyThreads) {
    // Around Roses: its orbits never leave the cell, so no cell is black;
    // some settle and some are chaotic.
    QTemporaryDir dir;
    const QString one = dir.filePath("one.png"), three = dir.filePath("three.png");
    const QStringList map = {"Roses",   "--chaos-map", "lambda=-0.4:0.6,gamma=-0.4:0.6",
                             "--cells", "40x40",       "--quiet"};
    ASSERT_EQ(render(map + QStringList{"--threads", "1", "-o", one}).status, 0);
    ASSERT_EQ(render(map + QStringList{"--threads", "3", "-o", three}).status, 0);
    EXPECT_EQ(bytesOf(one), bytesOf(three));
    const QImage picture(one);
    int blue = 0, warm = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            EXPECT_NE(c, qRgb(0, 0, 0)) << x << "," << y;
            // A pixel with as much red as blue, such as a white one, counts on neither side. Each
            // side needs more than 40 of the 1600 cells, so a few stray pixels are not enough.
            blue += qBlue(c) > qRed(c) ? 1 : 0;
            warm += qRed(c) > qBlue(c) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 40);
    EXPECT_GT(warm, 40);
    // Roses has no a11 or b1 to vary, so a map over those axes must fail. Only a status other than
    // 0 is asked for here; the test below looks at the exact status and the message.
    EXPECT_NE(
        render({"Roses", "--chaos-map", "a11=0:1,b1=0:1", "-o", dir.filePath("bad.png")}).status,
        0);
}

TEST(ChaosMapTool, BadInputIsRefusedAndWritesNothing) {
    // Each case pairs a command line with a piece of text its error must contain, so a refusal for
    // the wrong reason fails too. For example, "zeta=2:1" has both an unknown name and a reversed
    // range, and the message has to speak of the name.
    const struct {
        QStringList arguments;
        const char* mentions;
    } cases[] = {
        {{"Citrus", "--chaos-map", "lambda=1:2"}, "two axes"},
        {{"Citrus", "--chaos-map", "a11=0:1,lambda=1:2"}, "symmetric mode"},
        {{"Asti", "--chaos-map", "lambda=1:2,alpha=0:1"}, "icon mode"},
        {{"Citrus", "--chaos-map", "lambda=2:1,alpha=0:1"}, "smaller value"},
        {{"Citrus", "--chaos-map", "zeta=2:1,alpha=0:1"}, "none of the map's values"},
        {{"Citrus", "--chaos-map", "lambda=1:2,alpha=0:1", "--cells", "1x1"}, "--cells"},
        {{"Citrus", "--chaos-map", "lambda=1:2,alpha=0:1", "--poster", "10x10"}, "poster"},
        {{"Citrus", "--cells", "10x10"}, "goes with --chaos-map"},
        {{"Citrus", "--chaos-map", "lambda=1:2,alpha=0:1", "--discover", "3"}, "--discover"},
        {{"Citrus", "bogus", "--chaos-map", "lambda=1:2,alpha=0:1"}, "bogus"},
        {{"Citrus", "--chaos-map", "lambda=1:2,alpha=0:1", "--cells", "5x1"}, "from 2"},
        // A value of the other mode among the actions: 2, as for a poster.
        {{"Citrus", "a11=0.5", "--chaos-map", "lambda=1:2,alpha=0:1"}, "a11"},
    };
    // A new folder for each case lets the file count be compared with 0, and a file left by one
    // case cannot be blamed on the next.
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const Outcome outcome =
            render(c.arguments + QStringList{"-o", dir.filePath("map.png"), "--quiet"});
        EXPECT_EQ(outcome.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.errors.contains(c.mentions))
            << c.arguments.join(' ').toStdString() << ": " << outcome.errors.toStdString();
        EXPECT_EQ(filesIn(dir), 0) << c.arguments.join(' ').toStdString();
    }
    // Names and sizes in any case, as the actions and --poster take them.
    QTemporaryDir dir;
    // The size is checked as well as the status: "4X3" has to be read as 4 columns and 3 rows, not
    // merely accepted.
    const Outcome upper = render({"Citrus", "--chaos-map", "LAMBDA=-2.8:-2.6,Alpha=4.9:5.1",
                                  "--cells", "4X3", "-o", dir.filePath("map.png"), "--quiet"});
    EXPECT_EQ(upper.status, 0) << upper.errors.toStdString();
    EXPECT_EQ(QImage(dir.filePath("map.png")).size(), QSize(4, 3));
    // A map without -o has nowhere to go, which is refused with the same status 2 as the cases
    // above.
    const Outcome noOutput = render({"Citrus", "--chaos-map", "lambda=1:2,alpha=0:1"});
    EXPECT_EQ(noOutput.status, 2);
    EXPECT_TRUE(noOutput.errors.contains("-o"));
}

TEST(ChaosMapTool, AnInterruptWritesNothing) {
    QTemporaryDir dir;
    QProcess process;
    // Started directly, as the signal needs the id of a process that is still running, while
    // render hands back a finished outcome.
    process.start(QStringLiteral(KVIRLA_RENDER_PATH),
                  {"Citrus", "--chaos-map", "lambda=-3:-1,alpha=1:6", "--cells", "2048x2048", "-o",
                   dir.filePath("map.png")});
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(1500); // into the map: four million cells take hours
    ::kill(pid_t(process.processId()), SIGINT);
    // Ten seconds is far less than the map needs, so the program has to stop in the middle of its
    // work.
    EXPECT_TRUE(process.waitForFinished(10000));
    // A process that the signal itself ended would be reported as CrashExit. NormalExit shows that
    // the program caught SIGINT and left on its own, with the shell's usual status for it: 128 + 2
    // = 130.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(filesIn(dir), 0);
}

} // namespace
