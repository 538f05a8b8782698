// kvirla-render --discover as a user runs it: the same finds, list and sheet
// on every run and thread count and again from the sheet's recipe, each
// thumbnail the poster its line of actions draws, bad input, and an
// interrupt that leaves nothing or, when asked, what was found.

#include "contact_sheet.h"
#include "render_process.h"

#include <QDir>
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

TEST(DiscoverTool, FindsAreTheSameEveryTimeAndEachLineDrawsItsThumbnail) {
    const struct {
        const char* kind;
        QStringList look; // of the thumbnails, and of the posters that make them again
    } cases[] = {{"icon", {}}, {"symmetric", {"--palette", "aurora", "--gamma", "1.8"}}};
    for (const auto& [kind, look] : cases) {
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
        ASSERT_EQ(render({"--from", sheet, "--sheet", fromSheet}).status, 0);
        EXPECT_EQ(bytesOf(sheet), bytesOf(fromSheet));

        const QStringList lines = QString::fromUtf8(bytesOf(found)).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        const QImage picture(sheet);
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split('\t');
            ASSERT_EQ(fields.size(), 4) << lines[i].toStdString();
            EXPECT_EQ(fields[0], QString::number(i + 1));
            EXPECT_EQ(QImage(sheet).text(QStringLiteral("Kvirla-find-%1").arg(i + 1)),
                      lines[i].simplified());
            // What `kvirla-render $(cut -f4-) --poster 200x200` draws.
            const QString poster = dir.filePath(QStringLiteral("find%1.png").arg(i + 1));
            const Outcome drawn = render(fields[3].split(' ') +
                                         QStringList{"--poster", "200x200", "-o", poster} + look);
            ASSERT_EQ(drawn.status, 0) << drawn.errors.toStdString();
            ASSERT_FALSE(QImage(poster).isNull());
            const QRect place = discover::thumbnailRect(std::size_t(i), 3);
            EXPECT_EQ(picture.copy(place), QImage(poster).convertToFormat(picture.format()))
                << "find " << i + 1;
        }
    }
}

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
        {{"--discover", "3", "--found", found, "--palette", "plaid"}, "palette"},
        {{"--discover", "3", "--found", found, "-o", dir.filePath("p.png")}, "--output"},
        {{"--seed", "3", "Citrus", "-o", dir.filePath("p.png")}, "--discover"},
    };
    for (const auto& c : cases) {
        const Outcome run = render(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(c.mentions)) << run.errors.toStdString();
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
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 130);
        EXPECT_EQ(QFile::exists(found), keep);
        EXPECT_EQ(filesIn(dir), keep ? 1 : 0);
        if (keep) {
            const QStringList lines =
                QString::fromUtf8(bytesOf(found)).split('\n', Qt::SkipEmptyParts);
            for (int i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(lines[i].startsWith(QStringLiteral("%1\t").arg(i + 1)));
            }
        }
    }
}

} // namespace
