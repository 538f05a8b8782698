// kvirla-render --film as a user runs it: frames on the keyframes are the
// keyframes' own posters, a still film is still, a film split between two
// processes is the same film, a frame is made again from its recipe, a
// video has its frames, and bad input writes nothing.

#include "image_pixels.h"
#include "recipe.h"
#include "render_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <csignal>
#include <optional>

#include <unistd.h>

using namespace kvirla;
using kvirla::test::bytesOf;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// Each test gets a temporary directory of its own with two 64x64 keyframe posters and an empty
// folder f for frames. The film runs go through film(), which gives them one size and one point
// count, so their frames can be compared pixel for pixel or byte for byte with posters drawn at
// the same settings. What a test leaves behind goes with the directory.
struct FilmTest : ::testing::Test {
    // The checks here are EXPECT because a constructor cannot use the fatal ASSERT forms. If a
    // keyframe fails to render, the test body still runs and fails again further on, so the first
    // message is the one to read.
    FilmTest() {
        // Two icons of the gallery of one degree, as small posters.
        EXPECT_EQ(render({"Sand Dollar", "--poster", "64x64", "--quiet", "-o", sand}).status, 0);
        EXPECT_EQ(render({"Chaotic Flower", "--poster", "64x64", "--colour", "#ff8000", "--gamma",
                          "1.5", "--quiet", "-o", flower})
                      .status,
                  0);
        // The tool does not make a missing folder: an output in one is refused with status 2, as
        // BadInputIsRefusedAndWritesNothing checks. Another folder given to film() has to be made
        // by the test in the same way.
        QDir(dir.path()).mkdir("f");
    }

    // The padding has to match the %03d that film() hands to the tool: frame(3) is f/003.png in
    // both.
    QString frame(int n, const char* folder = "f") const {
        return dir.filePath(
            QStringLiteral("%1/%2.png").arg(folder).arg(n, 3, 10, QLatin1Char('0')));
    }

    // The test's own options come last, after the common ones, so a case can add a second -o
    // behind the one given here. arg() fills only the lowest-numbered place marker, which is %1,
    // so the %03d stays in the pattern for the tool to fill.
    Outcome film(const QStringList& keys, const QStringList& more, const char* folder = "f") {
        return render(QStringList{"--film"} + keys +
                      QStringList{"--poster", "64x64", "--points", "30000", "--quiet", "-o",
                                  dir.filePath(QStringLiteral("%1/%03d.png").arg(folder))} +
                      more);
    }

    // The numbered frames' folder emptied for another film.
    void emptyFrames() {
        // removeRecursively takes the folder itself as well as its files, so it is made again.
        // Without this a shorter film, or one that is refused, would leave the frames of the run
        // before it to be counted or compared.
        QDir(dir.filePath("f")).removeRecursively();
        QDir(dir.path()).mkdir("f");
    }

    // A third keyframe of the same degree, Sand Dollar moved.
    QString thirdKeyframe() {
        // The words after the icon's name set two of its parameters, so the lattice of values a
        // film moves through differs from Sand Dollar's in λ and α only. The check is EXPECT since
        // ASSERT cannot stand in a function that returns a value.
        const QString third = dir.filePath("third.png");
        EXPECT_EQ(render({"Sand Dollar", "lambda=-2.3", "alpha=2.2", "--poster", "64x64", "--quiet",
                          "-o", third})
                      .status,
                  0);
        return third;
    }

    // Has to stay the first member: members are initialised in the order they are declared, and
    // the two paths below are built from it before the constructor's body renders to them.
    QTemporaryDir dir;
    QString sand = dir.filePath("sand.png");
    QString flower = dir.filePath("flower.png");
};

TEST_F(FilmTest, TheEndsAreTheKeyframesPostersAndEachFrameIsMadeAgainFromItsRecipe) {
    const QString plain = dir.filePath("plain.png");
    // An icon without colour or gamma options, so this film moves between the two icons as they
    // come.
    ASSERT_EQ(render({"Chaotic Flower", "--poster", "64x64", "--quiet", "-o", plain}).status, 0);
    const Outcome made = film({sand, plain}, {"--frames", "5"});
    ASSERT_EQ(made.status, 0) << made.errors.toStdString();
    // With five frames and two keyframes the ends are frames 1 and 5. The posters in the fixture
    // were drawn without --points, so each is drawn again from its recipe with the film's 30000
    // points before the pictures are compared.
    for (const auto& [n, key] : {std::pair{1, sand}, std::pair{5, plain}}) {
        const QString again = dir.filePath("again.png");
        ASSERT_EQ(render({"--from", key, "--poster", "64x64", "--points", "30000", "--quiet", "-o",
                          again})
                      .status,
                  0);
        EXPECT_EQ(QImage(frame(n)), QImage(again)) << "frame " << n;
    }
    const QString third = dir.filePath("third.png");
    // No size and no point count are given: both have to come from the recipe inside the frame.
    // Comparing bytes rather than pixels also checks that the new file carries the same recipe.
    ASSERT_EQ(render({"--from", frame(3), "--quiet", "-o", third}).status, 0);
    EXPECT_EQ(bytesOf(third), bytesOf(frame(3)));
    // Guards against a film that does not move, which the checks on the ends alone would not
    // notice.
    EXPECT_NE(QImage(frame(2)), QImage(frame(1)));
}

// With --blur a moving frame is drawn from moments spread towards the next
// frame, which its recipe keeps: --from makes it again. The last frame
// stands still, so it stays the keyframe's poster.
TEST_F(FilmTest, ABlurredFrameKeepsItsMomentsInItsRecipeAndTheLastStaysSharp) {
    const QString third = thirdKeyframe();
    QDir(dir.path()).mkdir("sharp");
    // The same film without blur is the measure for the blurred one: its recipes give λ at the
    // frames, and its last frame is what the blurred film must end on.
    ASSERT_EQ(film({sand, third}, {"--frames", "4"}, "sharp").status, 0);
    const Outcome made = film({sand, third}, {"--frames", "4", "--blur", "3"});
    ASSERT_EQ(made.status, 0) << made.errors.toStdString();
    QStringList words;
    // readPng gives back something that tests true when it fails, so ASSERT_FALSE here means that
    // the recipe was read. writePng is checked in the same way further down.
    ASSERT_FALSE(recipe::readPng(frame(2), words));
    // Three moments make two --shot words, because the frame's own parameters are the first moment
    // and only the later ones need to be written.
    EXPECT_EQ(words.filter(QRegularExpression("^--shot=lambda=\\S+ alpha=\\S+$")).size(), 2)
        << words.join(' ').toStdString();
    // Worked out by hand: frame 2 of four between two keyframes stands a
    // third of the way and frame 3 two thirds, so its moments stand at 4/9
    // and 5/9: λ a third and two thirds of the way from frame 2's to frame 3's.
    const auto lambdaOf = [](const QStringList& recipe, const QString& prefix) {
        // Takes the number between the prefix and the next space: "--shot=lambda=-2.5 alpha=2"
        // with the prefix "--shot=lambda=" gives -2.5. The anchor keeps a plain "lambda=" from
        // matching inside a --shot word. A recipe without the prefix gives 0.
        const QStringList found = recipe.filter(QRegularExpression("^" + prefix));
        return found.isEmpty() ? 0.0
                               : found.front().mid(prefix.size()).section(' ', 0, 0).toDouble();
    };
    QStringList second, third3;
    ASSERT_FALSE(recipe::readPng(frame(2, "sharp"), second));
    ASSERT_FALSE(recipe::readPng(frame(3, "sharp"), third3));
    // The names count ninths of the way between the keyframes: frame 2 stands at 3/9 and frame 3
    // at 6/9. For k = 1 the sum below is 3/9 + (3/9)/3 = 4/9, and for k = 2 it is 5/9.
    const double at3 = lambdaOf(second, "lambda="), at6 = lambdaOf(third3, "lambda=");
    const QStringList shots = words.filter("--shot=");
    ASSERT_EQ(shots.size(), 2);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(lambdaOf({shots[k - 1]}, "--shot=lambda="), at3 + (at6 - at3) * k / 3, 1e-9)
            << shots[k - 1].toStdString();
    }
    EXPECT_NE(QImage(frame(2)), QImage(frame(2, "sharp")));
    // Equal bytes mean that the recipe is equal too, so the last frame carries no --shot word
    // although the film was made with --blur.
    EXPECT_EQ(bytesOf(frame(4)), bytesOf(frame(4, "sharp")));
    const QString again = dir.filePath("again.png");
    // One thread on purpose: the picture may not depend on how the work was shared out when the
    // film drew it.
    ASSERT_EQ(render({"--from", frame(2), "--threads", "1", "--quiet", "-o", again}).status, 0);
    EXPECT_EQ(bytesOf(again), bytesOf(frame(2)));
    // A moment that names a value of the other map is refused.
    const Outcome other = render({"--from", frame(2), "--shot", "a11=0.5", "--quiet", "-o", again});
    // Status 2 is the tool's answer to a command it refuses. The tests below keep it apart from 1,
    // for a video that failed its check, and 130, for a run stopped by Ctrl-C.
    EXPECT_EQ(other.status, 2);
    EXPECT_TRUE(other.errors.contains("a11")) << other.errors.toStdString();
}

// The view of a frame, from its recipe.
std::optional<std::array<double, 3>> viewOf(const QString& frame) {
    QStringList words;
    if (recipe::readPng(frame, words)) {
        return std::nullopt;
    }
    for (const QString& word : words) {
        if (word.startsWith("--view=")) {
            // The prefix "--view=" is seven characters long, so "--view=0.4,-0.8,1" leaves the
            // three numbers 0.4, -0.8 and 1.
            const QStringList parts = word.mid(7).split(',');
            if (parts.size() == 3) {
                return std::array{parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble()};
            }
        }
    }
    return std::nullopt;
}

TEST_F(FilmTest, AZoomKeepsItsTargetInEveryFrame) {
    const QString near = dir.filePath("near.png"), far = dir.filePath("far.png");
    // The third number of a view is its width: this keyframe is 4 wide about the origin, the next
    // one 0.25 wide about (0.5, -1).
    ASSERT_EQ(render({"Sand Dollar", "--poster", "64x64", "--view", "0,0,4", "--quiet", "-o", near})
                  .status,
              0);
    ASSERT_EQ(
        render({"Sand Dollar", "--poster", "64x64", "--view", "0.5,-1,0.25", "--quiet", "-o", far})
            .status,
        0);
    ASSERT_EQ(film({near, far}, {"--frames", "3"}).status, 0);
    // Half way the width is 1 (4 → 1 → 0.25), 0.8 of the width is lost, so
    // the centre has gone 0.8 of its way.
    QStringList words;
    ASSERT_FALSE(recipe::readPng(frame(2), words));
    // The width goes by equal factors, so the middle one is the square root of 4 × 0.25, which is
    // 1. The share lost is (4 - 1) / (4 - 0.25) = 0.8, and 0.8 of the way to (0.5, -1) is (0.4,
    // -0.8). The word is compared as text, so the recipe must also write these numbers in their
    // short form.
    EXPECT_TRUE(words.contains("--view=0.4,-0.8,1")) << words.join(' ').toStdString();

    // A deep zoom to a point off the first frame's centre: the point is in
    // every frame, not only in the first and the last.
    const QString wide = dir.filePath("wide.png"), deep = dir.filePath("deep.png");
    ASSERT_EQ(render({"Sand Dollar", "--poster", "64x64", "--view", "0,0,3", "--quiet", "-o", wide})
                  .status,
              0);
    ASSERT_EQ(
        render({"Sand Dollar", "--poster", "64x64", "--view", "0.5,0,0.05", "--quiet", "-o", deep})
            .status,
        0);
    // Tying the centre to the width is what keeps the target in sight. At frame 5, four ninths of
    // the way, the width is about 0.486, so the target may be 0.243 from the centre. A centre
    // moving evenly in time would still be 0.278 away; tied to the width it is about 0.074 away.
    ASSERT_EQ(film({wide, deep}, {"--frames", "10"}).status, 0);
    for (int n = 1; n <= 10; ++n) {
        const auto view = viewOf(frame(n));
        ASSERT_TRUE(view) << "frame " << n;
        const auto [x, y, width] = *view;
        // Half the width serves for both directions because the poster is square.
        EXPECT_LE(std::abs(0.5 - x), width / 2) << "frame " << n;
        EXPECT_LE(std::abs(0.0 - y), width / 2) << "frame " << n;
    }

    // A view and a fitted frame cannot move into each other.
    const Outcome mixed = film({near, sand}, {"--frames", "3"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_TRUE(mixed.errors.contains("framing")) << mixed.errors.toStdString();
}

TEST_F(FilmTest, IdenticalKeyframesMakeAStillFilm) {
    // Easing only changes when a film reaches a point of its path, and here the path is a single
    // point. The bytes are compared, so the recipe of a frame may not hold its number or its time
    // either.
    ASSERT_EQ(film({sand, sand}, {"--frames", "3", "--ease", "smooth"}).status, 0);
    EXPECT_EQ(bytesOf(frame(1)), bytesOf(frame(2)));
    EXPECT_EQ(bytesOf(frame(1)), bytesOf(frame(3)));
}

TEST_F(FilmTest, ThreeKeyframesTakeTheSmoothPathThroughEachUnlessTheStraightOneIsAsked) {
    const QString third = thirdKeyframe();
    // Seven frames without a loop put the keyframes on frames 1, 4 and 7.
    const Outcome smooth = film({sand, flower, third}, {"--frames", "7"});
    ASSERT_EQ(smooth.status, 0) << smooth.errors.toStdString();
    const QString again = dir.filePath("again.png");
    ASSERT_EQ(
        render({"--from", flower, "--poster", "64x64", "--points", "30000", "--quiet", "-o", again})
            .status,
        0);
    // The smooth path has to pass through the middle keyframe itself, not merely near it.
    EXPECT_EQ(QImage(frame(4)), QImage(again));
    ASSERT_EQ(render({"--from", frame(3), "--quiet", "-o", again}).status, 0);
    EXPECT_EQ(bytesOf(again), bytesOf(frame(3)));
    // Kept in memory because the folder is emptied twice below. It is compared first with the
    // straight path and then with the film that has holds.
    const QByteArray smoothThird = bytesOf(frame(3));
    emptyFrames();
    ASSERT_EQ(film({sand, flower, third}, {"--frames", "7", "--path", "linear"}).status, 0);
    // Frame 3 lies between two keyframes, where the two paths part. Frames 1, 4 and 7 would be no
    // use here, as both paths go through the keyframes.
    EXPECT_NE(bytesOf(frame(3)), smoothThird);

    // A hold of one frame at each keyframe: ten frames, of which 1 and 2, 5
    // and 6, 9 and 10 are the keyframes', twice each, and the moving frames
    // are the film's without the holds.
    emptyFrames();
    // The holds come on top of --frames: 7 + 3 × 1 = 10. Each hold pushes what follows back by
    // one, so frame 3 of the plain film is frame 4 here, after the one repeat of the first
    // keyframe.
    ASSERT_EQ(film({sand, flower, third}, {"--frames", "7", "--hold", "1"}).status, 0);
    EXPECT_EQ(QDir(dir.filePath("f")).entryList(QDir::Files).size(), 10);
    EXPECT_EQ(bytesOf(frame(1)), bytesOf(frame(2)));
    EXPECT_EQ(bytesOf(frame(5)), bytesOf(frame(6)));
    EXPECT_EQ(bytesOf(frame(9)), bytesOf(frame(10)));
    EXPECT_EQ(bytesOf(frame(4)), smoothThird);

    // A path or a hold that is none is refused.
    EXPECT_EQ(render({"--film", sand, flower, "--frames", "3", "--hold", "-1", "--poster", "64x64",
                      "-o", dir.filePath("f/%03d.png")})
                  .status,
              2);
    EXPECT_EQ(render({"--film", sand, flower, third, "--frames", "3", "--path", "curved",
                      "--poster", "64x64", "-o", dir.filePath("f/%03d.png")})
                  .status,
              2);
}

// The film made from the command line is kept in memory, then the same film is asked for through a
// file. The second half rewrites that file with one bad text after another and expects each to be
// refused before a frame is drawn.
TEST_F(FilmTest, AFilmFileMakesTheFilmItsCommandLineWouldAndIsReadAsUntrusted) {
    const QString third = thirdKeyframe();
    ASSERT_EQ(film({sand, flower, third}, {"--frames", "7"}).status, 0);
    std::vector<QByteArray> fromLine;
    for (int n = 1; n <= 7; ++n) {
        fromLine.push_back(bytesOf(frame(n)));
    }
    // The same keyframes, one by its path relative to the file and one as a
    // recipe's words, three frames apart: the same seven frames.
    QStringList recipe;
    ASSERT_FALSE(recipe::readPng(flower, recipe));
    QDir(dir.path()).mkdir("keys");
    // The copy lies beside the film file, so the bare name sand.png in it is found from the file's
    // folder and not from where the tool was started.
    ASSERT_TRUE(QFile::copy(sand, dir.filePath("keys/sand.png")));
    const QString file = dir.filePath("keys/film.kvfilm");
    // The file is closed when the lambda returns, so the text is complete before the tool reads
    // it. A failed ASSERT in here leaves only the lambda, not the test.
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    };
    // The counts add up to the film's length: 3 + 3 + 1 = 7, with the keyframes on frames 1, 4 and
    // 7 as --frames 7 puts them. The recipe's words are joined by tabs because a word may hold
    // spaces, as "Sand Dollar" does. The third keyframe is named by its full path.
    write(file, "kvirla-film 1\nframes=3 hold=0 png=sand.png\nframes=3 hold=0 recipe=" +
                    recipe.join('\t').toUtf8() + "\nframes=1 hold=0 png=" + third.toUtf8() + "\n");
    emptyFrames();
    const Outcome made = film({file}, {});
    ASSERT_EQ(made.status, 0) << made.errors.toStdString();
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(bytesOf(frame(n)), fromLine[std::size_t(n - 1)]) << "frame " << n;
    }
    // The last keyframe adds its one frame and no step after it.
    EXPECT_FALSE(QFile::exists(frame(8)));

    // What the file says is not said again on the line; a film in a film, a
    // picture that is not Kvirla's and a recipe that sets the tool's own
    // options are refused, and nothing is written.
    const QString plain = dir.filePath("plain.png");
    QImage(8, 8, QImage::Format_RGB32).save(plain);
    // Each row is the text of a film file, the options to add on the line, and a part of the
    // message it must bring. The row with png=film.kvfilm names the very file it stands in, since
    // the rows are all written to that path.
    const struct {
        QByteArray text;
        QStringList more;
        const char* mentions;
    } refused[] = {
        {"kvirla-film 1\nframes=2 hold=0 png=sand.png\nframes=2 hold=0 png=sand.png\n",
         {"--frames", "3"},
         "--frames is the film file's"},
        {"kvirla-film 1\npath linear\nframes=2 hold=0 png=sand.png\nframes=2 hold=0 "
         "png=sand.png\n",
         {"--path", "smooth"},
         "--path is the film file's"},
        {"kvirla-film 1\nframes=2 hold=0 png=sand.png\nframes=2 hold=0 png=film.kvfilm\n",
         {},
         "not another film"},
        {"kvirla-film 1\nframes=2 hold=0 png=sand.png\nframes=2 hold=0 png=" + plain.toUtf8() +
             "\n",
         {},
         "plain.png"},
        {"kvirla-film 1\nframes=2 hold=0 png=sand.png\nframes=2 hold=0 recipe=Sand "
         "Dollar\t--film\n",
         {},
         "keyframe 2 of the film file"},
    };
    for (const auto& r : refused) {
        write(file, r.text);
        // The first pass needs this because the seven good frames are still there; after it the
        // folder should be empty already, and the check below then speaks for this row alone.
        emptyFrames();
        const Outcome run = film({file}, r.more);
        EXPECT_EQ(run.status, 2) << r.mentions;
        EXPECT_TRUE(run.errors.contains(r.mentions)) << run.errors.toStdString();
        EXPECT_TRUE(QDir(dir.filePath("f")).isEmpty()) << r.mentions;
    }
}

TEST_F(FilmTest, RangesInTwoProcessesMakeTheWholeFilmAndResumeSkipsWhatIsDone) {
    QDir(dir.path()).mkdir("whole");
    // A single process draws the whole film first, as the measure for the two halves and for the
    // frames drawn again under --resume.
    ASSERT_EQ(film({sand, flower}, {"--frames", "6", "--loop"}, "whole").status, 0);
    QProcess a, b;
    // Written out rather than passed through film(), so that two processes can be started and run
    // at the same time. They share the output pattern and differ only in their range.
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
    // Both are given the full --frames 6: a range picks frames of the whole film and does not make
    // a shorter one, so frame 4 has the same place on the path whichever process draws it.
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
    // The odd pixel is a mark that drawing the frame again would wipe out. The recipe is written
    // back with it, so --resume must take the frame as done and the mark must survive.
    marked.setPixel(0, 0, qRgb(1, 2, 3));
    QStringList words;
    ASSERT_FALSE(recipe::readPng(frame(2), words));
    ASSERT_FALSE(recipe::writePng(marked, words, frame(2)));
    // The two kinds of frame to be drawn again: one that is missing, and one that is there but
    // holds another recipe.
    QFile::remove(frame(4));
    ASSERT_FALSE(recipe::writePng(QImage(frame(5)), {"Citrus"}, frame(5)));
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
    // The poster is wider than it is high, so swapped sides would show in the size that ffprobe
    // reports.
    const Outcome made = render({"--film", sand, flower, "--poster", "64x48", "--points", "30000",
                                 "--frames", "8", "--loop", "--fps", "24", "--quiet", "-o", video});
    ASSERT_EQ(made.status, 0) << made.errors.toStdString();
    QProcess probe;
    probe.start("ffprobe",
                {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                 "stream=nb_read_frames,width,height,r_frame_rate", "-of", "csv=p=0", video});
    ASSERT_TRUE(probe.waitForFinished(60000));
    // ffprobe writes the fields in an order of its own, not in the order asked for: width, height,
    // rate, then the frames counted by decoding. The count thus comes from the stream and not from
    // a number in its header.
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
    // Both are brought to one format, so neither an alpha channel nor a palette in either file
    // affects the pixels compared.
    const QImage a = QImage(frame(1)).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(decoded).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    double difference = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
    }
    // The mean difference per pixel in grey levels of 0 to 255. Over 64 × 48 = 3072 pixels the sum
    // may reach just under 24576, which leaves room for the encoder's loss but not for another
    // picture.
    EXPECT_LT(difference / (a.width() * a.height()), 8.0);
    // The Hidden filter is needed because the names looked for begin with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList({".*part*"}, QDir::Files | QDir::Hidden).size(), 0);

    // A video has no alpha: a transparent film's frames are drawn on the
    // background, so its video is the opaque film's, not its colours without
    // their coverage.
    const QString clear = dir.filePath("clear.mp4");
    ASSERT_EQ(
        render({"--film", sand, flower, "--poster", "64x48", "--points", "30000", "--frames", "8",
                "--loop", "--fps", "24", "--background", "transparent", "--quiet", "-o", clear})
            .status,
        0);
    EXPECT_EQ(kvirla::test::bytesOf(clear), kvirla::test::bytesOf(video));
}

// The keyframes are drawn with cells of 48x48 and the film with cells of 64x64, so the size has to
// come from the film's own --poster while the tiling comes from the keyframes.
TEST_F(FilmTest, AQuiltsFilmGoesBetweenQuiltsOfOneLatticeAndM) {
    const QString roses = dir.filePath("roses.png"), opened = dir.filePath("opened.png");
    const QStringList tiles = {"--tiles", "2x1", "--quiet"};
    ASSERT_EQ(render(QStringList{"Roses", "--poster", "48x48", "-o", roses} + tiles).status, 0);
    ASSERT_EQ(render(QStringList{"Roses", "lambda=0.27", "gamma=0.28", "--poster", "48x48", "-o",
                                 opened} +
                     tiles)
                  .status,
              0);
    const Outcome made = film({roses, opened}, {"--frames", "3"});
    ASSERT_EQ(made.status, 0) << made.errors.toStdString();
    // Each frame is the cell tiled as the keyframes are, the first the
    // keyframe's poster, and each is made again from its recipe.
    EXPECT_EQ(QImage(frame(2)).size(), QSize(128, 64));
    const QString first = dir.filePath("first.png");
    ASSERT_EQ(
        render({"--from", roses, "--poster", "64x64", "--points", "30000", "--quiet", "-o", first})
            .status,
        0);
    EXPECT_EQ(QImage(frame(1)), QImage(first));
    const QString again = dir.filePath("again.png");
    ASSERT_EQ(render({"--from", frame(2), "--quiet", "-o", again}).status, 0);
    EXPECT_EQ(bytesOf(again), bytesOf(frame(2)));
    // Only this part needs ffprobe, so it is left out where that is not installed and the rest of
    // the test still runs.
    if (!QStandardPaths::findExecutable("ffprobe").isEmpty()) {
        const QString video = dir.filePath("quilt.webm");
        ASSERT_EQ(render({"--film", roses, opened, "--poster", "64x64", "--points", "30000",
                          "--frames", "4", "--quiet", "-o", video})
                      .status,
                  0);
        QProcess probe;
        probe.start("ffprobe",
                    {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                     "stream=nb_read_frames,width,height", "-of", "csv=p=0", video});
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), "128,64,4");
    }
    // Another m, or the other lattice, is no film.
    const QString other = dir.filePath("other.png"), hex = dir.filePath("hex.png");
    ASSERT_EQ(render(QStringList{"Roses", "m=2", "--poster", "48x48", "-o", other} + tiles).status,
              0);
    ASSERT_EQ(render(QStringList{"Beehive", "--poster", "48x84", "-o", hex} + tiles).status, 0);
    // The folder still holds the three frames of the film above, which would spoil the check that
    // a refused film writes nothing.
    emptyFrames();
    // The message for m has to name both values, 1 for roses and 2 for the keyframe made with m=2.
    // The hexagonal one is refused for its mode before any frame is drawn.
    for (const auto& [key, mentions] : {std::pair{other, "m (1 and 2)"}, std::pair{hex, "mode"}}) {
        const Outcome refused = film({roses, key}, {"--frames", "3"});
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.errors.contains(mentions)) << refused.errors.toStdString();
        EXPECT_TRUE(QDir(dir.filePath("f")).isEmpty());
    }
}

// The first part renders keyframes that cannot share a film with one of the others. The table then
// pairs them, or gives good keyframes bad options, and the runs after it try bad output names and
// options that a film does not take.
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
    const QString densest = dir.filePath("densest.png");
    ASSERT_EQ(render({"Chaotic Flower", "--poster", "64x64", "--densest", "white", "--quiet", "-o",
                      densest})
                  .status,
              0);
    // The window's own view, moved only by the horizontal position bar.
    const QString windowed = dir.filePath("windowed.png"), shifted = dir.filePath("shifted.png");
    ASSERT_EQ(
        render({"Sand Dollar", "--poster", "64x64", "--frame", "window", "--quiet", "-o", windowed})
            .status,
        0);
    ASSERT_EQ(render({"Sand Dollar", "x=40", "--poster", "64x64", "--frame", "window", "--quiet",
                      "-o", shifted})
                  .status,
              0);
    const QString smooth = dir.filePath("smooth.png");
    ASSERT_EQ(render({"Chaotic Flower", "--poster", "64x64", "--estimator", "2", "--quiet", "-o",
                      smooth})
                  .status,
              0);
    // The same gradient, but coloured by the orbit.
    const QString fast = dir.filePath("fast.png");
    ASSERT_EQ(render({"Chaotic Flower", "--poster", "64x64", "--palette", "ice", "--colour-by",
                      "speed", "--quiet", "-o", fast})
                  .status,
              0);
    const QString map = dir.filePath("map.png");
    ASSERT_EQ(render({"Sand Dollar", "--chaos-map", "lambda=-2.8:-1.8,alpha=1:3", "--cells", "8x8",
                      "--quiet", "-o", map})
                  .status,
              0);
    // Each row must be refused with a message that contains its third entry, so a command that is
    // refused for some other reason fails the test too.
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
        {{sand, densest}, {"--frames", "4"}, "--densest"},
        {{sand, smooth}, {"--frames", "4"}, "--estimator"},
        {{iced, fast}, {"--frames", "4"}, "--colour-by"},
        // Planned as a poster is: an icon has no maps to colour by.
        {{sand, flower},
         {"--frames", "4", "--colour-by", "map", "--palette", "fire"},
         "single map"},
        {{sand, map}, {"--frames", "4"}, "chaos map"},
        {{sand, flower}, {"--frames", "4", "--fps", "24"}, "--fps"},
        {{sand, flower}, {"--frames", "4", "--from", sand}, "--from does not go with --film"},
        {{windowed, shifted}, {"--frames", "4"}, "window's view"},
        {{sand, flower}, {"--frames", "4", "--blur", "0"}, "--blur"},
        {{sand, flower}, {"--frames", "4", "--blur", "65"}, "--blur"},
        {{sand, flower}, {"--frames", "4", "--shot", "lambda=-2"}, "--shot is written"},
        {{sand, flower}, {"--frames", "1000001"}, "--frames"},
        {{sand, flower}, {"--frames", "4", "--frame-range", "1"}, "--frame-range"},
        {{sand, flower}, {"--frames", "4", "--frame-range", "2-"}, "--frame-range"},
        {{sand, flower},
         {"--frames", "4", "--resume", "-o", dir.filePath("f/film.gif")},
         "--resume"},
        {{sand, flower},
         {"--frames", "4", "--frame-range", "1-2", "-o", dir.filePath("f/film.gif")},
         "--frame-range"},
    };
    for (const auto& c : cases) {
        // A row's own -o follows the one from film(). The two rows that end in film.gif rest on
        // that: --resume and --frame-range are accepted for numbered frames, so it is the single
        // output file that makes them wrong.
        const Outcome run = film(c.keys, c.more);
        EXPECT_EQ(run.status, 2) << c.says;
        // The folder is not emptied between rows, so a file written by one row also fails the rows
        // after it. The first failure names the row to look at.
        EXPECT_EQ(QDir(dir.filePath("f")).entryList(QDir::Files).size(), 0) << c.says;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.says))) << run.errors.toStdString();
    }
    const Outcome nowhere = render({"--film", sand, flower, "--poster", "64x64", "--frames", "2",
                                    "-o", dir.filePath("no/such/%03d.png")});
    EXPECT_EQ(nowhere.status, 2);
    const Outcome noFolder = render({"--film", sand, flower, "--poster", "64x64", "--frames", "2",
                                     "-o", dir.filePath("no/such/film.mp4")});
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_TRUE(noFolder.errors.contains("does not exist")) << noFolder.errors.toStdString();
    // What a film has no use for is refused, not dropped.
    for (const QStringList& more :
         {QStringList{"--trace", dir.filePath("t.txt")}, QStringList{"--seed", "3"},
          QStringList{"--cells", "8x8"}, QStringList{"--keep-partial"},
          QStringList{"--screenshot", dir.filePath("s.png")}}) {
        // The keyframes and the count are good here, so the added option is the one reason left
        // for the refusal.
        const Outcome run = film({sand, flower}, QStringList{"--frames", "2"} + more);
        EXPECT_EQ(run.status, 2) << more.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains("--film does not go with")) << run.errors.toStdString();
    }
    // The output name is a pattern with room for a frame number. Other printf conversions in it
    // are refused instead of being passed on.
    const Outcome printf = render({"--film", sand, flower, "--poster", "64x64", "--frames", "2",
                                   "-o", dir.filePath("f/%s%n.png")});
    EXPECT_EQ(printf.status, 2);
    // A %d with a very large width is refused as well. The second width does not fit a 32-bit int,
    // so it also tries how the number is read.
    for (const char* wide : {"f/%21d.png", "f/%99999999999d.png"}) {
        EXPECT_EQ(render({"--film", sand, flower, "--poster", "64x64", "--frames", "2", "-o",
                          dir.filePath(wide)})
                      .status,
                  2)
            << wide;
    }
    EXPECT_EQ(QDir(dir.filePath("f")).entryList(QDir::Files).size(), 0);
}

TEST_F(FilmTest, CtrlCLeavesNoPartialVideo) {
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    QProcess process;
    // Started directly, so that the test has a process to signal. The 400 frames at 320x320 have
    // to outlast the two seconds of sleep below: a film that was finished by then would exit 0 and
    // not 130.
    process.start(QStringLiteral(KVIRLA_RENDER_PATH),
                  {"--film", sand, flower, "--poster", "320x320", "--frames", "400", "--quiet",
                   "-o", dir.filePath("film.webm")});
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(2000);
    ::kill(pid_t(process.processId()), SIGINT);
    EXPECT_TRUE(process.waitForFinished(10000));
    // 130 is 128 plus 2, the number of SIGINT, as a shell reports it. The tool exits with it by
    // itself after cleaning up.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_FALSE(QFile::exists(dir.filePath("film.webm")));
    // Wider than the check above: the pattern and the Hidden filter also find a file that was
    // being written under a name made from the film's.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.webm*"}, QDir::Files | QDir::Hidden).size(), 0);
}

// A run of kvirla-render with a PATH of its own, where stand-ins for
// ffmpeg wait.
QProcess* startWithPath(QProcess& process, const QString& path, const QStringList& arguments) {
    // Everything but PATH stays as the test was given it. PATH decides which ffmpeg and ffprobe
    // the tool finds, so the caller puts the folder of its scripts first. The pointer returned is
    // the caller's own process, not a new one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", path);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KVIRLA_RENDER_PATH), arguments);
    // Until the process has started it has no id, and the callers send signals to that id.
    EXPECT_TRUE(process.waitForStarted());
    return &process;
}

// Gives back the folder and not the script's path, because that is what goes into PATH. A second
// call with the same name replaces the first script, which the Ctrl-C test uses to change its
// encoder.
QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    QDir(dir.path()).mkpath("bin");
    const QString path = dir.filePath("bin/" + name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    // Closed before it is run: the text has to be written out, and Linux may refuse to execute a
    // file that is still open for writing.
    file.close();
    // Without the execute bit the search through PATH would pass over it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.filePath("bin");
}

// Lists unfinished outputs in the directory itself, where these tests put their videos. It does
// not look into the folders below, and it needs Hidden for names that begin with a dot.
QStringList leftovers(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden);
}

TEST_F(FilmTest, AVideoThatDoesNotReadBackNeverReplacesTheOldOne) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    // Both scripts take the output's name from the last argument, which the empty loop leaves in
    // $last, and read their input to the end so that the tool can hand over its frames without a
    // broken pipe. The first leaves a file that is no video, the second a proper one of the wrong
    // length. Both exit 0, so the exit status alone cannot tell the tool that something went
    // wrong.
    const struct {
        const char* what;
        QByteArray body;
        const char* said;
    } encoders[] = {
        // ffmpeg on a full disk: it says so, writes a stump and exits 0.
        {"a stump", R"(for last; do :; done
cat > /dev/null
printf 'stump' > "$last"
echo "Error writing trailer: No space left on device" >&2
exit 0
)",
         "No space left on device"},
        // A sound video, but of a frame more than were drawn.
        {"a frame too many",
         "for last; do :; done\ncat > /dev/null\nexec '" + QFile::encodeName(ffmpeg) +
             "' -v error -f lavfi -i color=c=black:s=32x32:r=25 "
             "-frames:v 4 -f mp4 -y \"$last\"\n",
         "it holds 4 frames of 3"},
    };
    for (const auto& e : encoders) {
        // The scripts live in a directory of their own that lasts for one pass, apart from the one
        // that is searched for leftovers.
        QTemporaryDir own;
        // The second script calls the real ffmpeg by the full path found above. By its bare name
        // it would find itself, since its folder comes first in PATH.
        const QString bin = script(own, "ffmpeg", e.body);
        const QString old = dir.filePath("film.mp4");
        {
            QFile file(old);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the film that was there");
        }
        QProcess process;
        // The real ffprobe is needed to read the result back. Its folder comes second, so an
        // ffmpeg that lies there too is hidden by the script.
        startWithPath(process,
                      bin + ":" + QFileInfo(QStandardPaths::findExecutable("ffprobe")).path(),
                      {"--film", sand, flower, "--poster", "32x32", "--points", "3000", "--frames",
                       "3", "--quiet", "-o", old});
        ASSERT_TRUE(process.waitForFinished(60000));
        // Status 1, not 2: the command was good and the work failed. The old film must then be
        // there byte for byte.
        EXPECT_EQ(process.exitCode(), 1) << e.what;
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(errors.contains(e.said)) << e.what << ": " << errors.toStdString();
        EXPECT_EQ(bytesOf(old), "the film that was there") << e.what;
        EXPECT_EQ(leftovers(dir), QStringList()) << e.what;
    }
}

TEST_F(FilmTest, AFilmNeverWritesOverItsKeyframes) {
    QDir(dir.path()).mkpath("kf");
    const QString one = dir.filePath("kf/1.png"), two = dir.filePath("kf/2.png");
    ASSERT_TRUE(QFile::copy(sand, one) && QFile::copy(flower, two));
    // A second way to the same folder. The name through/2.png is not the keyframe's name, but it
    // is the same file.
    ASSERT_TRUE(QFile::link(dir.filePath("kf"), dir.filePath("through")));
    // Frame 2 of a film into f would be this name, which shares its file with kf/2.png. Resolving
    // links in the path does not reveal that; only the identity of the file does.
    ASSERT_EQ(::link(QFile::encodeName(two).constData(),
                     QFile::encodeName(dir.filePath("f/002.png")).constData()),
              0);
    const QByteArray before = bytesOf(two);
    const struct {
        QString output;
        QStringList more;
    } cases[] = {
        {dir.filePath("kf/%d.png"), {}},      // the same name
        {dir.filePath("through/%d.png"), {}}, // through a link to the folder
        {dir.filePath("kf/../kf/%d.png"), {"--frame-range", "2-3"}},
        {dir.filePath("f/%03d.png"), {}}, // a second hard link of a keyframe
    };
    // The film has three frames, so its outputs would be numbered 1 to 3. In the row with the
    // range 2-3, frame 2 is the one that lands on a keyframe.
    for (const auto& c : cases) {
        const Outcome run = render(QStringList{"--film", one, two, "--poster", "32x32", "--frames",
                                               "3", "--quiet", "-o", c.output} +
                                   c.more);
        EXPECT_EQ(run.status, 2) << c.output.toStdString();
        EXPECT_TRUE(run.errors.contains("keyframe")) << run.errors.toStdString();
        EXPECT_EQ(bytesOf(two), before) << c.output.toStdString();
    }
    // Frame 3 is no keyframe's name, so its absence shows that the film was refused as a whole and
    // not only where it met a keyframe.
    EXPECT_FALSE(QFile::exists(dir.filePath("kf/3.png")));
    // The last frame's name is a keyframe's.
    const QString a = dir.filePath("kf/a.png"), last = dir.filePath("kf/3.png");
    // Here only frame 3 collides. The file 1.png is still in the folder but is not a keyframe of
    // this film, so the names have to be checked to the end before the first frame is begun.
    ASSERT_TRUE(QFile::copy(sand, a) && QFile::copy(flower, last));
    const QByteArray lastBefore = bytesOf(last);
    const Outcome run = render({"--film", a, last, "--poster", "32x32", "--frames", "3", "--quiet",
                                "-o", dir.filePath("kf/%d.png")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.errors.contains("keyframe")) << run.errors.toStdString();
    EXPECT_EQ(bytesOf(last), lastBefore);
    // Not even the first frame was started, although its own name would have been allowed.
    EXPECT_FALSE(QFile::exists(dir.filePath("kf/1.png.part")));
}

TEST_F(FilmTest, CtrlCIsHonouredWhileKeyframesReplayAndWhileTheVideoIsEncoded) {
    // A keyframe whose recipe runs for minutes before its poster begins.
    const QString costly = dir.filePath("costly.png");
    // The tool replays the words and not the picture, so a blank image is enough to carry a recipe
    // that takes very long.
    ASSERT_FALSE(recipe::writePng(QImage(8, 8, QImage::Format_RGB32),
                                  {"Sand Dollar", "iterations=2000000000", "plot"}, costly));
    // Takes the frames and then stays for a minute without finishing, so the tool has to stop
    // while it waits for its encoder. exec makes the sleep the script's own process, so ending the
    // encoder ends the sleep too.
    const QString bin = script(dir, "ffmpeg", "cat > /dev/null\nexec sleep 60\n");
    const struct {
        QStringList arguments;
        int waitMs;
    } cases[] = {
        {{"--film", costly, sand, "--poster", "32x32", "--frames", "3", "-o",
          dir.filePath("f/%03d.png")},
         1000},
        {{"--chaos-map", "lambda=-3:3,alpha=-3:3", "--cells", "8x8", "Sand Dollar",
          "iterations=2000000000", "plot", "-o", dir.filePath("map.png")},
         1000},
        // The frames are drawn at once; then the stand-in encoder never ends.
        {{"--film", sand, flower, "--poster", "32x32", "--points", "3000", "--frames", "2", "-o",
          dir.filePath("film.mp4")},
         2500},
    };
    // The first two rows are stopped during the long replay, one of a keyframe and one for a chaos
    // map. The third waits longer, so that its two small frames are drawn and the tool is waiting
    // for the encoder.
    for (const auto& c : cases) {
        QProcess process;
        startWithPath(process, bin + ":/usr/bin:/bin", c.arguments + QStringList{"--quiet"});
        QThread::msleep(c.waitMs);
        // A run that had already ended by itself would say nothing about Ctrl-C, so the test stops
        // here in that case.
        ASSERT_EQ(process.state(), QProcess::Running) << c.arguments.join(' ').toStdString();
        QElapsedTimer timer;
        timer.start();
        ::kill(pid_t(process.processId()), SIGINT);
        // The wait is far longer than the two seconds allowed below, so a slow stop is reported
        // with its time and a hang is reported as a hang.
        ASSERT_TRUE(process.waitForFinished(20000)) << c.arguments.join(' ').toStdString();
        EXPECT_LT(timer.elapsed(), 2000) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), 130) << c.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(QDir(dir.filePath("f")).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("map.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("film.mp4")));
    EXPECT_EQ(leftovers(dir), QStringList());

    // Ctrl-C at a terminal goes to the whole group. An ffmpeg that heard it
    // could end its file cleanly and exit 0, as this stand-in does, before
    // the tool's own handler ran. Still 130 and no film, every time.
    const QString heard = dir.filePath("heard");
    // The trap writes a finished-looking film, makes the file heard and exits 0. The sleep runs in
    // the background because a shell runs a trap only after its foreground command has ended,
    // whereas wait is interrupted at once.
    const QString graceful = script(dir, "ffmpeg",
                                    QByteArray(R"(for last; do :; done
trap 'printf done > "$last"; : > ")") + QFile::encodeName(heard) +
                                        R"("; exit 0' INT
cat > /dev/null
sleep 60 &
wait
)");
    QProcess group;
    // Runs in the child before the program is started and puts it into a process group of its own,
    // numbered by its process id. The negative id given to kill below then reaches that group and
    // not the test itself. It has to be set before the process starts.
    group.setChildProcessModifier([] { ::setpgid(0, 0); });
    startWithPath(group, graceful + ":/usr/bin:/bin",
                  {"--film", sand, flower, "--poster", "32x32", "--points", "3000", "--frames", "2",
                   "--quiet", "-o", dir.filePath("film.mp4")});
    // Time for the two frames to be drawn and for the script to set its trap and come to its wait.
    QThread::msleep(2500);
    ASSERT_EQ(group.state(), QProcess::Running);
    ::kill(-pid_t(group.processId()), SIGINT);
    ASSERT_TRUE(group.waitForFinished(20000));
    EXPECT_EQ(group.exitCode(), 130);
    // The encoder is kept out of the group, so the outcome is never a race.
    EXPECT_FALSE(QFile::exists(heard));
    EXPECT_FALSE(QFile::exists(dir.filePath("film.mp4")));
    EXPECT_EQ(leftovers(dir), QStringList());
}

// Three frames are made, then frame 2 is cut short and frame 3 is replaced by a link. The resumed
// film must put both right, and the file behind the link must stay as it was.
TEST_F(FilmTest, ResumeKeepsOnlyWholeFramesAndNoFrameIsWrittenThroughALink) {
    ASSERT_EQ(film({sand, flower}, {"--frames", "3"}).status, 0);
    const QByteArray whole = bytesOf(frame(2));
    // Cut short after its recipe: the recipe is still readable.
    {
        QFile cut(frame(2));
        // The chunk that closes a PNG takes 12 bytes, so losing 20 also cuts into the chunk before
        // it.
        ASSERT_TRUE(cut.resize(whole.size() - 20));
    }
    QStringList words;
    // Makes sure of the premise: the recipe can still be read, so a resume that looked at nothing
    // else would keep the broken frame.
    ASSERT_FALSE(recipe::readPng(frame(2), words));
    // A link planted where a frame goes, to a file that is not the film's.
    const QString victim = dir.filePath("victim.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a frame");
    }
    const QByteArray third = bytesOf(frame(3));
    // The name has to be free first, because QFile::link does not replace a file that exists.
    ASSERT_TRUE(QFile::remove(frame(3)));
    ASSERT_TRUE(QFile::link(victim, frame(3)));

    ASSERT_EQ(film({sand, flower}, {"--frames", "3", "--resume"}).status, 0);
    EXPECT_EQ(bytesOf(frame(2)), whole);
    EXPECT_EQ(bytesOf(victim), "not a frame");
    // The link itself has to give way to a plain file. Writing through it would have put the frame
    // into victim.txt, which the check above rules out.
    EXPECT_FALSE(QFileInfo(frame(3)).isSymLink());
    EXPECT_EQ(bytesOf(frame(3)), third);
    EXPECT_EQ(leftovers(dir), QStringList());
}

} // namespace
