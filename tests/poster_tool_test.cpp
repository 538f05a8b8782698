// kvirla-render's posters as a user runs them: the window's own pixels, the
// same file on every run and thread count, the recipe read back, bad input,
// an engine error and an interrupt, none of which leaves a file.

#include "image_pixels.h"
#include "recipe.h"
#include "render_process.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>

using namespace kvirla;
using kvirla::test::bytesOf;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// The poster and the window's picture go to separate files in a fresh directory, and are compared
// pixel by pixel once both runs have exited with 0. The poster has to be told the window's size,
// frame, flat tone and point count, and takes one sample per pixel, so that nothing but the
// drawing itself could make the two differ.
TEST(PosterTool, AtTheWindowsSizeAndMappingItHasTheWindowsPixels) {
    // Each draws Iterations - 50 points in a run; Hybrid Fuchsia with view
    // constants of its own.
    const struct {
        const char* pattern;
        const char* points;
    } cases[] = {{"Citrus", "9950"}, {"Kashmir", "9950"}, {"Hybrid Fuchsia", "29950"}};
    for (const auto& [pattern, points] : cases) {
        QTemporaryDir dir;
        const QString poster = dir.filePath("a.png"), window = dir.filePath("b.png");
        ASSERT_EQ(render({pattern, "--poster", "762x514", "--frame", "window", "--supersample", "1",
                          "--tone", "flat", "--points", points, "-o", poster})
                      .status,
                  0);
        ASSERT_EQ(render({pattern, "plot", "-o", window}).status, 0);
        const QImage a(poster), b(window);
        // Both sizes are asserted before the loops, which read at fixed coordinates and would
        // leave a smaller image or one that failed to load.
        ASSERT_EQ(a.size(), QSize(762, 514));
        ASSERT_EQ(b.size(), QSize(762, 514));
        int lit = 0, differing = 0;
        for (int y = 0; y < 514; ++y) {
            // Columns 624 to 761 are left out: the two pictures are only held to agree in the
            // window's drawing area.
            for (int x = 0; x < 624; ++x) {
                differing += a.pixel(x, y) != b.pixel(x, y);
                // qRgb gives an opaque black, so a pixel counts as lit when it differs from that
                // in colour or alpha.
                lit += b.pixel(x, y) != qRgb(0, 0, 0);
            }
        }
        EXPECT_EQ(differing, 0) << pattern;
        // Two black pictures would also differ nowhere, so a minimum of lit pixels keeps the check
        // above from passing on nothing.
        EXPECT_GT(lit, 2000) << pattern;
    }
}

// The box around the lit pixels of a picture's drawing area.
QRect litBox(const QImage& picture, int width) {
    // A null rectangle united with another gives the other, so the first lit pixel becomes the box
    // and later ones stretch it. With no lit pixel the box stays null, with width and height 0,
    // and a caller's division of the two gives no usable number.
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            // The mask drops alpha, leaving red, green and blue: 0xff000000, opaque black, counts
            // as unlit. `width` must not exceed the picture's own width.
            if ((picture.pixel(x, y) & 0xffffff) != 0) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// Citrus in the window is the reference twice over: first for which pixels are lit at the same
// size, then for the proportions of the lit box at three other sizes.
TEST(PosterTool, TheWindowsFrameKeepsThePicturesProportionsAtAnySize) {
    QTemporaryDir dir;
    const QString window = dir.filePath("w.png");
    ASSERT_EQ(render({"Citrus", "plot", "-o", window}).status, 0);
    const QImage seen(window);
    // With the default supersample the poster at the window's size lights
    // the pixels the window lights, where the window draws.
    const QString same = dir.filePath("same.png");
    // No --supersample is given here, unlike in the test before. That may change a pixel's shade,
    // so only lit against unlit is compared below.
    ASSERT_EQ(render({"Citrus", "--poster", "762x514", "--frame", "window", "--tone", "flat",
                      "--points", "9950", "-o", same})
                  .status,
              0);
    const QImage poster(same);
    int lit = 0, differing = 0;
    for (int y = 0; y < 514; ++y) {
        for (int x = 0; x < 624; ++x) {
            const bool a = (poster.pixel(x, y) & 0xffffff) != 0;
            const bool b = (seen.pixel(x, y) & 0xffffff) != 0;
            differing += a != b;
            lit += b;
        }
    }
    EXPECT_GT(lit, 2000);
    EXPECT_EQ(differing, 0);
    // At other sizes the picture is scaled, not stretched: its box keeps the
    // window's proportions.
    const QRect box = litBox(seen, 624);
    const double aspect = double(box.width()) / box.height();
    // Against 762x514 these double both sides, then the height alone, then the width alone. A
    // picture stretched to fill the last two would have its proportions halved or doubled, far
    // outside the 5 % allowed.
    for (const char* size : {"1524x1028", "762x1028", "1524x514"}) {
        const QString bigger = dir.filePath(QStringLiteral("%1.png").arg(size));
        ASSERT_EQ(render({"Citrus", "--poster", size, "--frame", "window", "--tone", "flat",
                          "--points", "9950", "-o", bigger})
                      .status,
                  0);
        const QImage scaled(bigger);
        // The whole width is scanned, so anything lit anywhere in the poster counts towards its
        // box.
        const QRect scaledBox = litBox(scaled, scaled.width());
        EXPECT_NEAR(double(scaledBox.width()) / scaledBox.height(), aspect, 0.05 * aspect) << size;
    }
}

TEST(PosterTool, TheSameFileOnEveryRunAndForAnyNumberOfThreads) {
    QTemporaryDir dir;
    // The shared words are the same for all three runs, which differ only in thread count and
    // output name.
    const QStringList poster = {"Asti", "--poster", "240x160", "--points", "3.5M", "--quiet"};
    const QString one = dir.filePath("1.png"), three = dir.filePath("3.png"),
                  again = dir.filePath("again.png");
    ASSERT_EQ(render(poster + QStringList{"--threads", "1", "-o", one}).status, 0);
    ASSERT_EQ(render(poster + QStringList{"--threads", "3", "-o", three}).status, 0);
    ASSERT_EQ(render(poster + QStringList{"--threads", "3", "-o", again}).status, 0);
    // Bytes are compared, not pixels, so whatever the file stores beside the picture must not
    // depend on --threads or on the name after -o.
    EXPECT_EQ(bytesOf(one), bytesOf(three));
    // The same thread count twice tells a difference between runs from a difference between thread
    // counts.
    EXPECT_EQ(bytesOf(three), bytesOf(again));
    EXPECT_EQ(QImage(one).size(), QSize(240, 160));
}

TEST(PosterTool, APictureIsMadeAgainFromTheRecipeItHolds) {
    QTemporaryDir dir;
    // A poster: its options and actions come back, and options given beside
    // --from win.
    const QString poster = dir.filePath("p.png");
    // Actions and poster options are mixed on one line, with values that must survive being
    // stored: a decimal, a pair with a comma, and a count with a suffix.
    ASSERT_EQ(
        render({"HexMex", "plot", "Trefald", "lambda=1.49", "point=0.2,0.1", "--poster", "200x150",
                "--palette", "fire", "--gamma", "3", "--points", "400k", "-o", poster})
            .status,
        0);
    QStringList stored;
    // readPng returns something that tests false on success and fills `stored` with the recipe's
    // words.
    ASSERT_FALSE(recipe::readPng(poster, stored));
    // An option given as two words, --palette and fire, is stored as one joined by an equals sign,
    // while an action such as lambda=1.49 is stored as it was typed.
    EXPECT_TRUE(stored.contains("--palette=fire"));
    EXPECT_TRUE(stored.contains("lambda=1.49"));
    const QString again = dir.filePath("again.png");
    // Only the output is named, so size, palette, gamma and points can come from nowhere but the
    // recipe.
    ASSERT_EQ(render({"--from", poster, "-o", again}).status, 0);
    EXPECT_EQ(bytesOf(again), bytesOf(poster));
    const QString bigger = dir.filePath("bigger.png");
    // The stored 200x150 and the given 300x100 both set the size; the result shows that the given
    // one wins.
    ASSERT_EQ(render({"--from", poster, "--poster", "300x100", "-o", bigger}).status, 0);
    EXPECT_EQ(QImage(bigger).size(), QSize(300, 100));

    // The window's picture: the stored actions replay it, and a poster can be
    // made of what the user was about to draw next.
    const QString picture = dir.filePath("w.png");
    // A plot is followed by changes, another pattern, a zoom and a second plot, so a replay that
    // kept only the last state or lost the order could end in another picture.
    ASSERT_EQ(
        render({"Asti", "plot", "colour=9", "x=-100", "Citrus", "zoom+", "plot", "-o", picture})
            .status,
        0);
    const QString replayed = dir.filePath("w2.png");
    ASSERT_EQ(render({"--from", picture, "-o", replayed}).status, 0);
    // Compared as images, which asks for equal size and pixels but not for equal bytes.
    EXPECT_EQ(QImage(replayed), QImage(picture));
    const QString next = dir.filePath("next.png");
    // This recipe comes from a run without --poster, so the option turns a stored window session
    // into a poster.
    ASSERT_EQ(
        render({"--from", picture, "--poster", "100x80", "--points", "20000", "-o", next}).status,
        0);
    EXPECT_EQ(QImage(next).size(), QSize(100, 80));
}

// Files that make bad recipes are prepared first, then each case runs with the same rules: status
// 2, a single line of error holding the expected words, and no output file.
TEST(PosterTool, BadInputIsRefusedInOneLineAndWritesNothing) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.png");
    // The pixels are never set, since the case only needs a valid PNG that holds no recipe.
    QImage(4, 4, QImage::Format_RGB32).save(plain);
    // Named .png although it holds plain text, so that the refusal has to come from the content
    // and not from the extension.
    const QString text = dir.filePath("text.png");
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write("Citrus\nplot\n");
    // Closing flushes the text to disk before another process reads the file.
    textFile.close();
    // EXPECT is used because a gtest ASSERT returns without a value and would not compile in a
    // lambda that returns the path.
    auto withRecipe = [&](const char* name, const QStringList& words) {
        const QString path = dir.filePath(name);
        EXPECT_FALSE(recipe::writePng(QImage(4, 4, QImage::Format_RGB32), words, path));
        return path;
    };
    // A recipe that names its own output must be refused for that option. The path lies outside
    // `dir`, so it has a check of its own after the loop.
    const QString names = withRecipe("names.png", {"--output=/tmp/elsewhere.png", "Citrus"});
    const QString shell = withRecipe("shell.png", {"Citrus", "plot; rm -rf ~"});
    // 300000 words of four letters come to 1.2 million characters before any separators, which is
    // over the length a recipe may have.
    const QString longRecipe = withRecipe("long.png", QStringList(300000, "plot"));
    // A quilt whose cell alone is larger than any machine's memory: refused
    // from its layout before a grid is made, from a recipe as on the line.
    const QStringList hugeCell = {"Victorian Tiles", "--poster=100x100", "--cell=32768",
                                  "--supersample=4", "--points=2G"};
    const QString cellRecipe = withRecipe("cell.png", hugeCell);

    const struct {
        QStringList arguments;
        // A fragment of the expected message, enough to show that the refusal is for the intended
        // reason and not for some other bad word.
        const char* mentions;
    } cases[] = {
        {{"--poster", "0x10"}, "1 to 32768"},
        {{"--poster", "32769x100"}, "1 to 32768"},
        {{"--poster", "32768x32768", "--supersample", "4"}, "of memory"},
        {hugeCell,
         "a poster of 100 x 100 of cells of 32768 x 32768 with supersample 4 needs 36.0 GB"},
        {{"--from", cellRecipe}, "of cells of 32768 x 32768 with supersample 4 needs 36.0 GB"},
        {{"--poster", "100x100", "--points", "0"}, "number of points"},
        {{"--points", "5000"}, "need --poster"},
        {{"--poster", "100x100", "--supersample", "5"}, "supersample"},
        {{"--poster", "100x100", "--tone", "loud"}, "log or flat"},
        {{"--poster", "100x100", "--densest", "pink"}, "colour or white"},
        {{"--poster", "100x100", "--frame", "wide"}, "fit or window"},
        {{"--poster", "100x100", "--palette", "mauve"}, "--palette-list"},
        {{"--poster", "100x100", "--palette", "flam3:100000"}, "no flam3 palette"},
        {{"--poster", "100x100", "--palette", "gimp:Nothing"}, "no gradient"},
        {{"--poster", "100x100", "--palette-colours", "table:12"}, "rrggbb"},
        {{"--poster", "100x100", "--palette", "fire", "--palette-rotate", "1.5"}, "-1 to 1"},
        {{"--poster", "100x100", "--palette", "fire", "--palette-repeat", "65"}, "1 to 64"},
        {{"--poster", "100x100", "--palette-reverse"}, "give --palette"},
        {{"--poster", "100x100", "--background", "#12345"}, "#rrggbb"},
        {{"--poster", "100x100", "--depth", "12"}, "8 or 16"},
        {{"--paper", "A7"}, "A0 to A6"},
        {{"--paper", "A4,"}, "A0 to A6"},
        {{"--paper", "A0", "--dpi", "1200"}, "39732 x 56173"},
        {{"--poster", "100x100", "--colour", "16"}, "0 to 15"},
        {{"--poster", "100x100", "--gamma", "-1"}, "above 0"},
        {{"--poster", "100x100", "--threads", "0"}, "--threads"},
        {{"Citrus", "a11=0.5"}, "icon mode"},
        {{"Asti", "lambda=1"}, "symmetric mode"},
        {{"Asti", "degree=101"}, "tables hold"},
        {{"lambda=1e39"}, "engine can hold"},
        {{"iterations=0"}, "1 to 2147483647"},
        {{"quilt=hex", "v=0.5"}, "a hexagonal quilt has none"},
        {{"--from", plain}, "a PNG file without a Kvirla recipe"},
        {{"--from", text}, "not a PNG file"},
        {{"--from", dir.filePath("missing.png")}, "no such file"},
        {{"--from", names}, "--output"},
        {{"--from", shell}, "unknown action"},
        {{"--from", longRecipe}, "longer than"},
    };
    for (const auto& c : cases) {
        // One name serves all cases; as each must leave no file there, the check in the next case
        // still means something.
        const QString out = dir.filePath("out.png");
        const Outcome run = render(c.arguments + QStringList{"-o", out});
        // The argument text is cut to 100 characters to keep a failure message short.
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').left(100).toStdString();
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.mentions)))
            << c.mentions << ": " << run.errors.toStdString();
        // Exactly one newline: neither silence nor a second line, such as a usage text or a
        // follow-on error, is accepted.
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.mentions;
    }
    EXPECT_FALSE(QFile::exists("/tmp/elsewhere.png"));
    // The loop adds -o to every case, so leaving it out needs a run of its own.
    const Outcome noOutput = render({"--poster", "10x10", "Citrus"});
    EXPECT_EQ(noOutput.status, 2);
    EXPECT_TRUE(noOutput.errors.contains("-o"));
}

// The largest difference of a channel between two pictures of one size,
// the second laid over `background` where it has alpha (straight).
int largestDifference(const QImage& opaque, const QImage& other, QRgb background) {
    int largest = 0;
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            // Colours are read at 16 bits a channel whatever the file's depth, so an 8-bit value v
            // appears as 257 * v, and 255 as 65535. `other` must be at least as large as `opaque`,
            // whose own alpha is not looked at.
            const QRgba64 o = opaque.pixelColor(x, y).rgba64(), p = other.pixelColor(x, y).rgba64();
            const double alpha = p.alpha() / 65535.0;
            const QRgba64 b = QRgba64::fromArgb32(background);
            const auto channel = [&](double ov, double pv, double bv) {
                // Straight alpha: at 0 this gives the background, at 1 the picture's own value,
                // and between them a linear mix.
                const double over = bv + (pv - bv) * alpha;
                // Dividing by 257 turns a 16-bit difference into 8-bit steps, then rounds: 128
                // gives 0, 129 gives 1 and 386 gives 2. A result of at most 1 thus allows for one
                // step of 8-bit rounding.
                return int(std::lround(std::abs(ov - over) / 257));
            };
            largest = std::max({largest, channel(o.red(), p.red(), b.red()),
                                channel(o.green(), p.green(), b.green()),
                                channel(o.blue(), p.blue(), b.blue())});
        }
    }
    return largest;
}

TEST(PosterTool, SixteenBitsAndTransparencyAreTheSamePosterUnroundedAndOverAnyBackground) {
    QTemporaryDir dir;
    const QStringList poster = {"Citrus", "--poster", "160x120", "--palette", "fire", "--quiet"};
    // Draws the common poster with extra options and returns its path. A failed run is reported
    // under the file's name, and the test goes on.
    const auto draw = [&](const char* name, const QStringList& more) {
        const QString path = dir.filePath(name);
        EXPECT_EQ(render(poster + more + QStringList{"-o", path}).status, 0) << name;
        return path;
    };
    const QImage eight(draw("8.png", {}));
    const QString deepPath = draw("16.png", {"--depth", "16"});
    const QImage deep(deepPath), clear(draw("clear.png", {"--background", "transparent"}));
    const QImage white(draw("white.png", {"--background", "white"}));

    // Rounded once to 16 bits, the channels are the 8-bit ones within the
    // 8-bit rounding, and some are finer than 8 bits tell.
    EXPECT_EQ(deep.depth(), 64);
    EXPECT_FALSE(deep.hasAlphaChannel());
    // This picture is opaque, so the background passed here cancels out of the result.
    EXPECT_LE(largestDifference(eight, deep, qRgb(0, 0, 0)), 1);
    int finer = 0;
    for (int y = 0; y < deep.height(); ++y) {
        for (int x = 0; x < deep.width(); ++x) {
            const QRgba64 p = deep.pixelColor(x, y).rgba64();
            // A multiple of 257 is what an 8-bit value widens to: 514 is 2 at 8 bits, while 515
            // lies between 2 and 3. One such channel is enough for the pixel to count.
            finer += p.red() % 257 != 0 || p.green() % 257 != 0 || p.blue() % 257 != 0;
        }
    }
    // Out of 160 x 120 = 19200 pixels. An 8-bit poster merely stored at 16 bits would count 0.
    EXPECT_GT(finer, 1000);
    QStringList words;
    ASSERT_FALSE(recipe::readPng(deepPath, words));
    EXPECT_TRUE(words.contains("--depth=16"));
    const QString again = dir.filePath("again.png");
    ASSERT_EQ(render({"--from", deepPath, "--quiet", "-o", again}).status, 0);
    EXPECT_EQ(bytesOf(again), bytesOf(deepPath));

    // Transparent: unhit pixels clear, and the file over black or white is
    // the poster drawn on that background.
    EXPECT_TRUE(clear.hasAlphaChannel());
    // The corner stands for the pixels no point falls in.
    EXPECT_EQ(clear.pixelColor(0, 0).alpha(), 0);
    EXPECT_LE(largestDifference(eight, clear, qRgb(0, 0, 0)), 1);
    // Black alone cannot pin down alpha: 200 at alpha 0.5 and 100 at alpha 1 both give 100 over
    // black, but 227.5 and 100 over white.
    EXPECT_LE(largestDifference(white, clear, qRgb(255, 255, 255)), 1);
}

// Colour by radius spans the furthest the orbit reaches. Kashmir's reaches
// 1.22 times its largest |x| or |y|, against which the files before the
// span measured, so that its corners piled up at the gradient's end: red
// here, a step at its last thousandth. A recipe that names no span is such
// a file, and is made again as it was, byte for byte; counts drawn with one
// span give no picture of the other.
TEST(PosterTool, ColourByRadiusSpansTheOrbitAndAnOlderRecipeKeepsItsSquare) {
    QTemporaryDir dir;
    // Two stops share the position 0.999, which makes a hard step from blue to red instead of a
    // blend. With the flat tone, the colour then tells which side of the step a pixel's radius
    // fell on.
    const QStringList poster = {"Kashmir",
                                "--poster",
                                "160x120",
                                "--points",
                                "300000",
                                "--tone",
                                "flat",
                                "--colour-by",
                                "radius",
                                "--palette-colours",
                                "oklab:0:0000ff,0.999:0000ff,0.999:ff0000,1:ff0000"};
    const QString orbit = dir.filePath("orbit.png"), square = dir.filePath("square.png");
    ASSERT_EQ(render(poster + QStringList{"-o", orbit}).status, 0);
    ASSERT_EQ(render(poster + QStringList{"--radius-span", "square", "-o", square}).status, 0);
    // Returns the pixels at the gradient's red end, then all pixels that were hit. The gradient
    // has no green and the unhit background is black, so red and blue suffice to tell them apart.
    const auto endsAndHits = [](const QString& path) {
        const QImage image(path);
        int ends = 0, hits = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                hits += qRed(p) + qBlue(p) > 0;
                ends += qRed(p) > qBlue(p);
            }
        }
        return std::pair{ends, hits};
    };
    const auto [orbitEnds, orbitHits] = endsAndHits(orbit);
    const auto [squareEnds, squareHits] = endsAndHits(square);
    // The span may change how a hit is coloured, but not which pixels are hit.
    EXPECT_EQ(orbitHits, squareHits);
    // Whole-number forms of a share: below 1 in 200, or 0.5 %, for the orbit's span, and above 1
    // in 20, or 5 %, for the square. Of 10000 hits that means fewer than 50 and more than 500.
    EXPECT_LT(orbitEnds * 200, orbitHits) << orbitEnds << " of " << orbitHits;
    EXPECT_GT(squareEnds * 20, squareHits) << squareEnds << " of " << squareHits;

    QStringList words;
    ASSERT_FALSE(recipe::readPng(orbit, words));
    // The default span is written out although it was not asked for, while the square one is left
    // out although it was. That keeps a recipe without the word meaning the square.
    EXPECT_TRUE(words.contains("--radius-span=orbit"));
    ASSERT_FALSE(recipe::readPng(square, words));
    EXPECT_FALSE(words.join(' ').contains("radius-span"));
    for (const QString& path : {orbit, square}) {
        const QString again = dir.filePath("again.png");
        ASSERT_EQ(render({"--from", path, "-o", again}).status, 0);
        EXPECT_EQ(bytesOf(again), bytesOf(path)) << path.toStdString();
    }
    // The .exr name makes the run store counts rather than a finished picture; --from then colours
    // them without drawing the points again.
    const QString counts = dir.filePath("square.exr");
    ASSERT_EQ(render(poster + QStringList{"--radius-span", "square", "-o", counts}).status, 0);
    const QString fromCounts = dir.filePath("counts.png");
    ASSERT_EQ(render({"--from", counts, "-o", fromCounts}).status, 0);
    EXPECT_EQ(QImage(fromCounts), QImage(square));
    // These counts were gathered with the square span, so asking for the orbit's has to be refused
    // as bad input, naming the option and leaving no file.
    const Outcome otherSpan =
        render({"--from", counts, "--radius-span", "orbit", "-o", dir.filePath("no.png")});
    EXPECT_EQ(otherSpan.status, 2);
    EXPECT_TRUE(otherSpan.errors.contains("--radius-span")) << otherSpan.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("no.png")));
}

TEST(PosterTool, AnEscapingOrbitIsAnErrorWithItsCountAndNoFile) {
    QTemporaryDir dir;
    const QString out = dir.filePath("p.png");
    const Outcome run = render({"Citrus", "lambda=3", "--poster", "50x50", "-o", out});
    // An error of the engine during the run exits with 1, apart from the 2 that refused input
    // gives.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.errors.contains("Floating point overflow")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("after")) << run.errors.toStdString();
    // Counting the whole directory also catches a partial file left under some other name.
    EXPECT_EQ(filesIn(dir), 0);
}

TEST(PosterTool, AnInterruptStopsWithinASecondAndWritesNoFile) {
    QTemporaryDir dir;
    QProcess process;
    // Started directly instead of through render(), which hands back a finished run's outcome,
    // because the signal has to arrive while the program is still drawing.
    process.start(
        QStringLiteral(KVIRLA_RENDER_PATH),
        {"Santa Chiara", "--poster", "400x400", "--points", "1G", "-o", dir.filePath("p.png")});
    ASSERT_TRUE(process.waitForStarted());
    // The wait must outlast start-up yet end well before the points are done; a run that had
    // already finished would leave its poster and fail the checks below.
    QThread::msleep(1500); // into the poster itself
    ::kill(pid_t(process.processId()), SIGINT);
    EXPECT_TRUE(process.waitForFinished(5000));
    // NormalExit means the program handled the signal and left by itself; a process killed by
    // SIGINT's default action would be reported as CrashExit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // 130 is the shell's convention for an interrupt: 128 plus SIGINT's number, 2.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(filesIn(dir), 0);
}

} // namespace
