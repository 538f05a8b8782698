// kvirla-render --film as a user runs it: frames on the keyframes are the
// keyframes' own posters, a still film is still, a film split between two
// processes is the same film, a frame is made again from its recipe, a
// video has its frames, and bad input writes nothing.

#include "recipe.h"
#include "render_process.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

using namespace kvirla;
using kvirla::test::bytesOf;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

struct FilmTest : ::testing::Test {
    FilmTest() {
        // Two icons of the gallery of one degree, as small posters.
        EXPECT_EQ(render({"Sand Dollar", "--poster", "64x64", "--quiet", "-o", sand}).status, 0);
        EXPECT_EQ(render({"Chaotic Flower", "--poster", "64x64", "--colour", "#ff8000", "--gamma",
                          "1.5", "--quiet", "-o", flower})
                      .status,
                  0);
        QDir(dir.path()).mkdir("f");
    }

    QString frame(int n, const char* folder = "f") const {
        return dir.filePath(
            QStringLiteral("%1/%2.png").arg(folder).arg(n, 3, 10, QLatin1Char('0')));
    }

    Outcome film(const QStringList& keys, const QStringList& more, const char* folder = "f") {
        return render(QStringList{"--film"} + keys +
                      QStringList{"--poster", "64x64", "--points", "30000", "--quiet", "-o",
                                  dir.filePath(QStringLiteral("%1/%03d.png").arg(folder))} +
                      more);
    }

    QTemporaryDir dir;
    QString sand = dir.filePath("sand.png");
    QString flower = dir.filePath("flower.png");
};

TEST_F(FilmTest, TheEndsAreTheKeyframesPostersAndEachFrameIsMadeAgainFromItsRecipe) {
    const QString plain = dir.filePath("plain.png");
    ASSERT_EQ(render({"Chaotic Flower", "--poster", "64x64", "--quiet", "-o", plain}).status, 0);
    const Outcome made = film({sand, plain}, {"--frames", "5"});
    ASSERT_EQ(made.status, 0) << made.errors.toStdString();
    for (const auto& [n, key] : {std::pair{1, sand}, std::pair{5, plain}}) {
        const QString again = dir.filePath("again.png");
        ASSERT_EQ(render({"--from", key, "--poster", "64x64", "--points", "30000", "--quiet", "-o",
                          again})
                      .status,
                  0);
        EXPECT_EQ(QImage(frame(n)), QImage(again)) << "frame " << n;
    }
    const QString third = dir.filePath("third.png");
    ASSERT_EQ(render({"--from", frame(3), "--quiet", "-o", third}).status, 0);
    EXPECT_EQ(bytesOf(third), bytesOf(frame(3)));
    EXPECT_NE(QImage(frame(2)), QImage(frame(1)));
}

TEST_F(FilmTest, AViewMovesItsCentreEvenlyAndItsWidthByOneFactorAFrame) {
    const QString near = dir.filePath("near.png"), far = dir.filePath("far.png");
    ASSERT_EQ(render({"Sand Dollar", "--poster", "64x64", "--view", "0,0,4", "--quiet", "-o", near})
                  .status,
              0);
    ASSERT_EQ(
        render({"Sand Dollar", "--poster", "64x64", "--view", "0.5,-1,1", "--quiet", "-o", far})
            .status,
        0);
    ASSERT_EQ(film({near, far}, {"--frames", "3"}).status, 0);
    QStringList words;
    ASSERT_EQ(recipe::readPng(frame(2), words), "");
    EXPECT_TRUE(words.contains("--view=0.25,-0.5,2")) << words.join(' ').toStdString();
    // A view and a fitted frame cannot move into each other.
    const Outcome mixed = film({near, sand}, {"--frames", "3"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_TRUE(mixed.errors.contains("framing")) << mixed.errors.toStdString();
}

TEST_F(FilmTest, IdenticalKeyframesMakeAStillFilm) {
    ASSERT_EQ(film({sand, sand}, {"--frames", "3", "--ease", "smooth"}).status, 0);
    EXPECT_EQ(bytesOf(frame(1)), bytesOf(frame(2)));
    EXPECT_EQ(bytesOf(frame(1)), bytesOf(frame(3)));
}

TEST_F(FilmTest, RangesInTwoProcessesMakeTheWholeFilmAndResumeSkipsWhatIsDone) {
    QDir(dir.path()).mkdir("whole");
    ASSERT_EQ(film({sand, flower}, {"--frames", "6", "--loop"}, "whole").status, 0);
    QProcess a, b;
    const QStringList common = {"--film",
                                sand,
                                flower,
                                "--poster",
                                "64x64",
                                "--points",
                                "30000",
                                "--quiet",
                                "--frames",
                                "6",
                                "--loop",
                                "-o",
                                dir.filePath("f/%03d.png")};
    a.start(QStringLiteral(KVIRLA_RENDER_PATH), common + QStringList{"--frame-range", "1-3"});
    b.start(QStringLiteral(KVIRLA_RENDER_PATH), common + QStringList{"--frame-range", "4-6"});
    ASSERT_TRUE(a.waitForFinished(120000) && b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode() + b.exitCode(), 0);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(bytesOf(frame(n)), bytesOf(frame(n, "whole"))) << "frame " << n;
    }
    // A frame already there with the frame's recipe is kept; another is
    // drawn again.
    QImage marked(frame(2));
    marked.setPixel(0, 0, qRgb(1, 2, 3));
    QStringList words;
    ASSERT_EQ(recipe::readPng(frame(2), words), "");
    ASSERT_EQ(recipe::writePng(marked, words, frame(2)), "");
    QFile::remove(frame(4));
    ASSERT_EQ(recipe::writePng(QImage(frame(5)), {"Citrus"}, frame(5)), "");
    ASSERT_EQ(film({sand, flower}, {"--frames", "6", "--loop", "--resume"}).status, 0);
    EXPECT_EQ(QImage(frame(2)).pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(bytesOf(frame(4)), bytesOf(frame(4, "whole")));
    EXPECT_EQ(bytesOf(frame(5)), bytesOf(frame(5, "whole")));
}

TEST_F(FilmTest, AVideoHasItsFramesSizeAndRate) {
    if (QStandardPaths::findExecutable("ffprobe").isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    const QString video = dir.filePath("loop.mp4");
    const Outcome made = render({"--film", sand, flower, "--poster", "64x48", "--points", "30000",
                                 "--frames", "8", "--loop", "--fps", "24", "--quiet", "-o", video});
    ASSERT_EQ(made.status, 0) << made.errors.toStdString();
    QProcess probe;
    probe.start("ffprobe",
                {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                 "stream=nb_read_frames,width,height,r_frame_rate", "-of", "csv=p=0", video});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), "64,48,24/1,8");
    // Its first frame is the first numbered frame, up to the video's loss.
    ASSERT_EQ(
        render({"--film", sand, flower, "--poster", "64x48", "--points", "30000", "--frames", "8",
                "--loop", "--frame-range", "1-1", "--quiet", "-o", dir.filePath("f/%03d.png")})
            .status,
        0);
    const QString decoded = dir.filePath("decoded.png");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", video, "-frames:v", "1", decoded});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    const QImage a = QImage(frame(1)).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(decoded).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    double difference = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
    }
    EXPECT_LT(difference / (a.width() * a.height()), 8.0);
    EXPECT_EQ(QDir(dir.path()).entryList({".*part*"}, QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(FilmTest, BadInputIsRefusedAndWritesNothing) {
    const QString other = dir.filePath("other.png");
    ASSERT_EQ(render({"Halloween", "--poster", "64x64", "--quiet", "-o", other}).status, 0);
    const QString iced = dir.filePath("iced.png");
    ASSERT_EQ(
        render({"Chaotic Flower", "--poster", "64x64", "--palette", "ice", "--quiet", "-o", iced})
            .status,
        0);
    const QString foreign = dir.filePath("foreign.png");
    QImage(8, 8, QImage::Format_RGB32).save(foreign);
    const struct {
        QStringList keys;
        QStringList more;
        const char* says;
    } cases[] = {
        {{sand, other}, {"--frames", "4"}, "degree"},
        {{sand, iced}, {"--frames", "4"}, "palette"},
        {{sand, foreign}, {"--frames", "4"}, "without a Kvirla recipe"},
        {{sand, flower}, {"--frames", "0"}, "--frames"},
        {{sand}, {"--frames", "4"}, "two keyframes"},
        {{sand, flower}, {"--frames", "4", "--frame-range", "3-9"}, "--frame-range"},
        {{sand, flower}, {"--frames", "4", "--ease", "bouncy"}, "--ease"},
    };
    for (const auto& c : cases) {
        const Outcome run = film(c.keys, c.more);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.says))) << run.errors.toStdString();
    }
    const Outcome nowhere = render({"--film", sand, flower, "--poster", "64x64", "--frames", "2",
                                    "-o", dir.filePath("no/such/%03d.png")});
    EXPECT_EQ(nowhere.status, 2);
    const Outcome printf = render({"--film", sand, flower, "--poster", "64x64", "--frames", "2",
                                   "-o", dir.filePath("f/%s%n.png")});
    EXPECT_EQ(printf.status, 2);
    EXPECT_EQ(QDir(dir.filePath("f")).entryList(QDir::Files).size(), 0);
}

TEST_F(FilmTest, CtrlCLeavesNoPartialVideo) {
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    QProcess process;
    process.start(QStringLiteral(KVIRLA_RENDER_PATH),
                  {"--film", sand, flower, "--poster", "320x320", "--frames", "400", "--quiet",
                   "-o", dir.filePath("film.webm")});
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(2000);
    ::kill(pid_t(process.processId()), SIGINT);
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_FALSE(QFile::exists(dir.filePath("film.webm")));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.webm*"}, QDir::Files | QDir::Hidden).size(), 0);
}

} // namespace
