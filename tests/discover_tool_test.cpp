// kvirla-render --discover as a user runs it: the same finds, list and sheet
// on every run and thread count and again from the sheet's recipe, each
// thumbnail the poster its line of actions draws, bad input, and an
// interrupt that leaves nothing or, when asked, what was found.

#include "candidate.h"
#include "contact_sheet.h"
#include "plain_steps.h"
#include "render_process.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <set>
#include <utility>
#include <vector>

using namespace kvirla;
using kvirla::test::bytesOf;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// The one-thread run is the reference. A two-thread run and a run from the sheet's recipe must
// match it byte for byte, so anything in the list or the picture that varied with time or thread
// order would fail here. Each line of the list is then drawn alone and compared with the pixels
// cut from its place in the sheet.
TEST(DiscoverTool, FindsAreTheSameEveryTimeAndEachLineDrawsItsThumbnail) {
    const struct {
        const char* kind;
        QStringList look;   // of the thumbnails, and of the posters that make them again
        // Given to the posters alone: the search gets the look but not this.
        QStringList layout; // a quilt's thumbnail shows its cell twice across
    } cases[] = {{"icon", {}, {}},
                 {"icon", {"--colour", "12"}, {}},
                 {"symmetric", {"--palette", "aurora", "--gamma", "1.8"}, {}},
                 {"quilt", {"--palette", "fire"}, {"--cell", "100"}}};
    for (const auto& [kind, look, layout] : cases) {
        SCOPED_TRACE(kind);
        QTemporaryDir dir;
        const QString found = dir.filePath("found.txt");
        const QString sheet = dir.filePath("sheet.png");
        const QStringList search =
            QStringList{"--discover", "3", "--kind", kind, "--seed", "4"} + look;
        ASSERT_EQ(render(search + QStringList{"--threads", "1", "--found", found, "--sheet", sheet})
                      .status,
                  0);
        const QString again = dir.filePath("again.png");
        const QString foundAgain = dir.filePath("again.txt");
        ASSERT_EQ(
            render(search + QStringList{"--threads", "2", "--found", foundAgain, "--sheet", again})
                .status,
            0);
        EXPECT_EQ(bytesOf(found), bytesOf(foundAgain));
        EXPECT_EQ(bytesOf(sheet), bytesOf(again));
        // The sheet's recipe is the search: it is made again from the sheet.
        const QString fromSheet = dir.filePath("from-sheet.png");
        // No kind, seed, count or look is passed, so all of them have to come out of the sheet.
        ASSERT_EQ(render({"--from", sheet, "--sheet", fromSheet}).status, 0);
        EXPECT_EQ(bytesOf(sheet), bytesOf(fromSheet));

        const QStringList lines = QString::fromUtf8(bytesOf(found)).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        const QImage picture(sheet);
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split('\t');
            // Tabs part the number, exponent, dimension and actions; the actions themselves are
            // parted by spaces, which is why the line is split on tabs first.
            ASSERT_EQ(fields.size(), 4) << lines[i].toStdString();
            EXPECT_EQ(fields[0], QString::number(i + 1));
            // simplified() turns the tabs into single spaces, so the sheet's text must hold the
            // same four fields with one space between them.
            EXPECT_EQ(QImage(sheet).text(QStringLiteral("Kvirla-find-%1").arg(i + 1)),
                      lines[i].simplified());
            // What `kvirla-render $(cut -f4-) --poster 200x200` draws.
            const QString poster = dir.filePath(QStringLiteral("find%1.png").arg(i + 1));
            const Outcome drawn =
                render(fields[3].split(' ') + QStringList{"--poster", "200x200", "-o", poster} +
                       look + layout);
            ASSERT_EQ(drawn.status, 0) << drawn.errors.toStdString();
            ASSERT_FALSE(QImage(poster).isNull());
            // The place counts from 0, while the list and the text keys count from 1.
            const QRect place = discover::thumbnailRect(std::size_t(i), 3);
            // QImage's comparison also looks at the pixel format, so the poster is brought to the
            // sheet's format first and the pixels alone decide.
            EXPECT_EQ(picture.copy(place), QImage(poster).convertToFormat(picture.format()))
                << "find " << i + 1;
        }
    }
}

// Rebuilds a find from its line and works out both numbers again by other means. The exponent's
// unit is checked too: in natural logarithms it would be 0.693 of the value in bits, far outside
// the tenth allowed below.
TEST(DiscoverTool, TheListsColumnsAreTheExponentInBitsAndTheDimension) {
    QTemporaryDir dir;
    const QString found = dir.filePath("found.txt");
    ASSERT_EQ(render({"--discover", "1", "--seed", "3", "--found", found}).status, 0);
    const QStringList fields = QString::fromUtf8(bytesOf(found)).trimmed().split('\t');
    ASSERT_EQ(fields.size(), 4);
    const double exponent = fields[1].toDouble();
    const double dimension = fields[2].toDouble();
    QStringList words = fields[3].split(' ');
    // The pattern's name comes first; what is left are the name=value words that stateOf takes.
    ASSERT_EQ(words.takeFirst(), "Citrus");
    std::vector<std::string> values;
    for (const QString& w : words) {
        values.push_back(w.toStdString());
    }

    // The same orbit followed by the plainly written map, its exponent
    // estimated with a shadow orbit off in the other direction, in bits.
    EngineState s = discover::stateOf(discover::Kind::Icon, values);
    // The plain step leaves the new point in NextX and NextY. Without the copy back, the next step
    // would start from the old point again.
    auto step = [](EngineState& e) {
        test::plainIconStep(e);
        e.X = e.NextX;
        e.Y = e.NextY;
    };
    // Lets the orbit come onto the attractor before anything is measured.
    for (int i = 0; i < 1000; ++i) {
        step(s);
    }
    constexpr long double d0 = 1e-7L;
    // A copy of the whole state, so that both orbits follow the same map with the same values; the
    // loop resets just the point.
    EngineState shadow = s;
    double bits = 0;
    std::vector<std::pair<double, double>> points;
    constexpr int Steps = 10000;
    long double ux = 0, uy = 1; // the separation's direction, carried along
    for (int i = 0; i < Steps; ++i) {
        // The shadow is put back at distance d0 before each step, along the direction the last
        // step gave. Left to run, the separation would grow to the attractor's own size and stop
        // telling the rate of growth.
        shadow.X = s.X + d0 * ux;
        shadow.Y = s.Y + d0 * uy;
        step(s);
        step(shadow);
        const long double dx = shadow.X - s.X, dy = shadow.Y - s.Y;
        const long double d = std::sqrt(dx * dx + dy * dy);
        // Growth in bits: a separation that goes from 1e-7 to 2e-7 adds log2(2) = 1.
        bits += std::log2(double(d / d0));
        ux = dx / d;
        uy = dy / d;
    }
    // The sum over the steps is the mean growth per step. The tolerance is a tenth of that mean,
    // so a negative estimate could not pass.
    EXPECT_NEAR(exponent, bits / Steps, 0.1 * bits / Steps);

    // Its dimension by box counting, a different estimate of the same set:
    // the two agree within a few tenths for such attractors.
    for (int i = 0; i < 200000; ++i) {
        // Goes on from where the exponent's loop left the orbit, so no new transient is needed.
        step(s);
        points.emplace_back(double(s.X), double(s.Y));
    }
    double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
    for (const auto& [x, y] : points) {
        lowX = std::min(lowX, x), highX = std::max(highX, x);
        lowY = std::min(lowY, y), highY = std::max(highY, y);
    }
    // The longer side scales both axes, which keeps the boxes square.
    const double extent = std::max(highX - lowX, highY - lowY);
    auto boxes = [&](int n) {
        std::set<std::pair<int, int>> covered;
        for (const auto& [x, y] : points) {
            // The factor n - 1 keeps the far edge inside the grid: with n = 64 the highest point
            // falls in box 63. The set counts a box once however many points land in it.
            covered.emplace(int((x - lowX) / extent * (n - 1)), int((y - lowY) / extent * (n - 1)));
        }
        return double(covered.size());
    };
    // The slope between two grids, the finer one with boxes about a quarter as wide, hence the
    // division by log2(4) = 2. If the count grows eightfold, the dimension is 3 / 2 = 1.5.
    const double boxDimension = std::log2(boxes(256) / boxes(64)) / 2;
    EXPECT_GT(dimension, 1.0);
    EXPECT_NEAR(dimension, boxDimension, 0.3) << "box dimension " << boxDimension;
}

// Each row pairs a command line with a piece of the message it must give, so a refusal for some
// other reason does not pass.
TEST(DiscoverTool, BadInputIsRefusedWithStatus2AndWritesNothing) {
    QTemporaryDir dir;
    const QString sheet = dir.filePath("sheet.png");
    const QString found = dir.filePath("found.txt");
    const struct {
        QStringList arguments;
        const char* mentions;
    } cases[] = {
        {{"--discover", "0", "--sheet", sheet}, "--discover"},
        {{"--discover", "many", "--found", found}, "--discover"},
        {{"--discover", "3", "--kind", "spiral", "--found", found}, "--kind"},
        {{"--discover", "3", "--seed", "-1", "--found", found}, "--seed"},
        {{"--discover", "3", "--found", found, "--sheet", dir.filePath("no/such/sheet.png")},
         "cannot write the sheet"},
        {{"--discover", "3", "--found", found, "Citrus"}, "no actions"},
        {{"--discover", "3", "--found", found, "--poster", "99x99"}, "--poster"},
        {{"--discover", "3", "--found", found, "--shot", "lambda=-2"}, "frames its thumbnails"},
        {{"--discover", "3", "--found", found, "--palette", "plaid"}, "palette"},
        {{"--discover", "3", "--found", found, "-o", dir.filePath("p.png")}, "--output"},
        {{"--seed", "3", "Citrus", "-o", dir.filePath("p.png")}, "--discover"},
        {{"--discover", "3", "--sheet", "-"}, "standard output"},
    };
    for (const auto& c : cases) {
        const Outcome run = render(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.mentions)) << run.errors.toStdString();
        // The folder is shared by the rows and must still be empty after each. The row with the
        // unwritable sheet names a good path for the list, so the list must not be left behind
        // when the sheet is refused.
        EXPECT_EQ(filesIn(dir), 0) << c.arguments.join(' ').toStdString();
    }
}

TEST(DiscoverTool, AnInterruptWritesNothingOrWithKeepPartialTheFindsSoFar) {
    for (const bool keep : {false, true}) {
        QTemporaryDir dir;
        const QString found = dir.filePath("found.txt");
        QStringList arguments = {"--discover", "1000", "--found", found};
        if (keep) {
            arguments << "--keep-partial";
        }
        QProcess process;
        process.start(QStringLiteral(KVIRLA_RENDER_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(1500); // into the search: a thousand finds take minutes
        ::kill(pid_t(process.processId()), SIGINT);
        EXPECT_TRUE(process.waitForFinished(5000));
        // The tool must end by itself with 130, which is 128 + SIGINT's 2; a process killed by the
        // signal would be reported as CrashExit.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 130);
        // With --keep-partial the list must exist even if nothing was found yet; without it, no
        // file may remain, under this name or another.
        EXPECT_EQ(QFile::exists(found), keep);
        EXPECT_EQ(filesIn(dir), keep ? 1 : 0);
        if (keep) {
            const QStringList lines =
                QString::fromUtf8(bytesOf(found)).split('\n', Qt::SkipEmptyParts);
            // The finds kept are numbered from 1 without gaps. An empty list passes, since how
            // many are found before the interrupt depends on the machine.
            for (int i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(lines[i].startsWith(QStringLiteral("%1\t").arg(i + 1)));
            }
        }
    }
}

// "-" is standard output for the list of finds, as for -o; no file is
// named "-".
TEST(DiscoverTool, ASheetWithoutTheModuleOfItsTextIsRefusedAndWritesNothing) {
    // The tool alone in a folder: its helpers are where it finds them, beside
    // it or installed, and a copy has neither.
    QTemporaryDir dir;
    const QString alone = dir.filePath("kvirla-render");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVIRLA_RENDER_PATH), alone));
    QProcess process;
    // The output names below are relative, so whatever the run writes lands in the folder listed
    // at the end.
    process.setWorkingDirectory(dir.path());
    process.start(alone, {"--discover", "2", "--found", "found.txt", "--sheet", "sheet.png"});
    ASSERT_TRUE(process.waitForFinished(120000));
    // Status 1, not the 2 of bad arguments: the command line itself is in order.
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("kvirla-sheet-text.so"));
    // The list needs no text module, yet it must not be written either when the sheet cannot be
    // made. Folders are listed too, so one left behind would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"kvirla-render"});
}

TEST(DiscoverTool, AListOfFindsToADashGoesToStandardOutput) {
    QTemporaryDir dir;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    // Run inside the empty folder, so that a file named "-" would be counted by filesIn below.
    process.start(QStringLiteral(KVIRLA_RENDER_PATH),
                  {"--discover", "2", "--found", "-", "--quiet"});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Two finds, two lines: any other text on standard output would be counted as a find.
    EXPECT_EQ(
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size(),
        2);
    EXPECT_EQ(kvirla::test::filesIn(dir), 0);
}

} // namespace
