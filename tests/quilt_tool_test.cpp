// Quilts through kvirla-render as a user draws them: the same file on one
// and three threads and from its recipe, cells that repeat without a seam,
// and bad values refused.

#include "recipe.h"
#include "render_process.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

using kvirla::test::bytesOf;
using kvirla::test::Outcome;
using kvirla::test::pixelsOf;
using kvirla::test::render;

namespace {

TEST(QuiltTool, APosterIsTheSameOnOneAndThreeThreadsAndMadeAgainFromItsRecipe) {
    QTemporaryDir dir;
    const QStringList posters[] = {
        {"Roses", "--poster", "120x120", "--points", "1.5M"},
        {"Beehive", "--poster", "96x166", "--tiles", "2x1", "--palette", "fire", "--points",
         "1.5M"},
        {"quilt=square", "lambda=-0.59", "alpha=0.2", "beta=0.1", "gamma=-0.27", "v=0.5",
         "--poster", "100x60", "--cell", "40", "--colour-by", "speed", "--palette", "sunset",
         "--points", "1M"},
    };
    for (const QStringList& poster : posters) {
        const QString one = dir.filePath("1.png"), three = dir.filePath("3.png"),
                      again = dir.filePath("again.png");
        ASSERT_EQ(render(poster + QStringList{"--threads", "1", "-o", one}).status, 0);
        ASSERT_EQ(render(poster + QStringList{"--threads", "3", "-o", three}).status, 0);
        ASSERT_EQ(render({"--from", three, "-o", again}).status, 0);
        EXPECT_EQ(bytesOf(one), bytesOf(three)) << poster.join(' ').toStdString();
        EXPECT_EQ(bytesOf(again), bytesOf(three)) << poster.join(' ').toStdString();
    }
    EXPECT_EQ(QImage(dir.filePath("again.png")).size(), QSize(100, 60));
}

// A quilt draws no plot runs; its trace is the poster's orbit, step by
// step from the state: the first chunk's 51 settling passes, then as many
// points as the poster asks, each with the pixel of the cell it falls in. A
// poster of fewer points than a chunk is that orbit alone, so on the flat
// tone its lit pixels are the trace's drawn ones.
TEST(QuiltTool, ATraceOfAQuiltIsItsPostersOrbit) {
    QTemporaryDir dir;
    const struct {
        const char* quilt;
        int rows;                                    // of the cell that the poster counts
    } quilts[] = {{"Roses", 64}, {"Pinwheels", 32}}; // a square one and a hexagonal one
    for (const auto& q : quilts) {
        const QString picture = dir.filePath("p.png"), trace = dir.filePath("t.csv");
        const Outcome run = render({q.quilt, "--poster", "64x64", "--supersample", "1", "--tone",
                                    "flat", "--points", "5000", "--trace", trace, "-o", picture});
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        const QList<QByteArray> lines = bytesOf(trace).trimmed().split('\n');
        ASSERT_EQ(lines.size(), 1 + 51 + 5000) << q.quilt;
        EXPECT_EQ(lines[0], "run,pass,X,Y,px,py,drawn");
        std::set<std::pair<int, int>> traced;
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> f = lines[i].split(',');
            ASSERT_EQ(f.size(), 7) << lines[i].toStdString();
            EXPECT_EQ(f[0], "0");
            EXPECT_EQ(f[1].toInt(), i - 1);
            EXPECT_EQ(f[2].size(), 12);
            EXPECT_EQ(f[6], i - 1 < 51 ? "0" : "1") << i;
            const int px = f[4].toInt(), py = f[5].toInt();
            ASSERT_TRUE(px >= 0 && px < 64 && py >= 0 && py < q.rows) << lines[i].toStdString();
            if (f[6] == "1") {
                traced.insert({px, py});
            }
        }
        if (q.rows == 64) {
            const QImage drawn(picture);
            std::set<std::pair<int, int>> lit;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    if ((drawn.pixel(x, y) & 0xffffff) != 0) {
                        lit.insert({x, y});
                    }
                }
            }
            EXPECT_EQ(lit, traced) << q.quilt;
        }
    }
}

TEST(QuiltTool, CountsOfAQuiltGiveItsPosterAgainAndSharesMergeIntoIt) {
    QTemporaryDir dir;
    const QStringList poster = {"Beehive", "--poster", "60x104", "--tiles",
                                "2x1",     "--points", "600k"};
    const QString direct = dir.filePath("direct.png");
    ASSERT_EQ(render(poster + QStringList{"--palette", "fire", "-o", direct}).status, 0);
    const QString counts = dir.filePath("all.exr");
    ASSERT_EQ(render(poster + QStringList{"-o", counts}).status, 0);
    const QString again = dir.filePath("again.png");
    ASSERT_EQ(render({"--from", counts, "--palette", "fire", "-o", again}).status, 0);
    EXPECT_EQ(bytesOf(again), bytesOf(direct));
    QStringList merge = {"--merge"};
    for (const char* part : {"1/2", "2/2"}) {
        const QString share = dir.filePath(QStringLiteral("share%1.exr").arg(part[0]));
        ASSERT_EQ(
            render(poster + QStringList{"--palette", "fire", "--part", part, "-o", share}).status,
            0);
        merge << share;
    }
    const QString merged = dir.filePath("merged.png");
    ASSERT_EQ(render(merge + QStringList{"-o", merged}).status, 0);
    EXPECT_EQ(bytesOf(merged), bytesOf(direct));
}

// The mean difference of two columns (or rows) of a picture, over its
// channels: how far apart neighbours are.
double columnStep(const QImage& p, int a, int b) {
    double sum = 0;
    for (int y = 0; y < p.height(); ++y) {
        const QRgb u = p.pixel(a, y), v = p.pixel(b, y);
        sum += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) +
               std::abs(qBlue(u) - qBlue(v));
    }
    return sum / p.height();
}

double rowStep(const QImage& p, int a, int b) {
    return columnStep(p.transformed(QTransform().rotate(90)), a, b);
}

// The mean step between neighbouring columns inside [from, to).
double typicalColumnStep(const QImage& p, int from, int to) {
    double sum = 0;
    for (int x = from; x + 1 < to; ++x) {
        sum += columnStep(p, x, x + 1);
    }
    return sum / (to - from - 1);
}

TEST(QuiltTool, TilesRepeatTheCellAndTheirSeamsAreOnesTheCellHasItself) {
    QTemporaryDir dir;
    const int w = 90;
    const QString cell = dir.filePath("cell.png"), tiled = dir.filePath("tiled.png"),
                  filled = dir.filePath("filled.png");
    const QStringList look = {"Victorian Tiles", "--points", "3M", "--palette", "fire"};
    ASSERT_EQ(render(look + QStringList{"--poster", "90x90", "-o", cell}).status, 0);
    ASSERT_EQ(render(look + QStringList{"--poster", "90x90", "--tiles", "2x2", "-o", tiled}).status,
              0);
    ASSERT_EQ(
        render(look + QStringList{"--poster", "200x130", "--cell", "90", "-o", filled}).status, 0);
    const QImage c = pixelsOf(QImage(cell)), t = pixelsOf(QImage(tiled)),
                 f = pixelsOf(QImage(filled));
    ASSERT_EQ(t.size(), QSize(2 * w, 2 * w));
    ASSERT_EQ(f.size(), QSize(200, 130));
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            ASSERT_EQ(t.pixel(x, y), c.pixel(x % w, y % w)) << x << "," << y;
        }
    }
    for (int y = 0; y < f.height(); ++y) {
        for (int x = 0; x < f.width(); ++x) {
            ASSERT_EQ(f.pixel(x, y), c.pixel(x % w, y % w)) << x << "," << y;
        }
    }
    // Columns w/2 to 3w/2 of the tiles are the cell moved on by half itself,
    // with the seam in its middle: there the step from column w - 1 to
    // column w is like the cell's steps between neighbours, and so is the
    // step across the seam between rows.
    const double typical = typicalColumnStep(t, w / 2, 3 * w / 2);
    EXPECT_LT(columnStep(t, w - 1, w), 1.5 * typical);
    EXPECT_LT(rowStep(t, w - 1, w), 1.5 * typical);
}

TEST(QuiltTool, AHexagonalCellsHalvesMeetWithoutASeamAndACellSideFillsAnySize) {
    // The rectangle of repeat is its lower half twice, the upper copy moved
    // on by half the width: where they meet, and where the rectangle meets
    // the next one up, neighbouring rows differ as rows inside it do.
    QTemporaryDir dir;
    const QString path = dir.filePath("hex.png");
    const QStringList look = {"Snowflake Lace", "--points", "4M", "--palette", "fire"};
    ASSERT_EQ(
        render(look + QStringList{"--poster", "120x208", "--tiles", "1x2", "-o", path}).status, 0);
    const QImage p = pixelsOf(QImage(path)).transformed(QTransform().rotate(90));
    const int h = 208;
    const double typical =
        (typicalColumnStep(p, 10, h / 2 - 10) + typicalColumnStep(p, h / 2 + 10, h - 10)) / 2;
    EXPECT_LT(columnStep(p, h / 2 - 1, h / 2), 1.5 * typical);
    EXPECT_LT(columnStep(p, h - 1, h), 1.5 * typical);

    // --cell 120 makes the rectangle 120 x 208 (the even height nearest
    // sqrt 3 times 120) and repeats it over any size.
    const QString filled = dir.filePath("filled.png");
    ASSERT_EQ(
        render(look + QStringList{"--poster", "300x500", "--cell", "120", "-o", filled}).status, 0);
    const QImage cell = pixelsOf(QImage(path)), f = pixelsOf(QImage(filled));
    ASSERT_EQ(f.size(), QSize(300, 500));
    for (int y = 0; y < f.height(); ++y) {
        for (int x = 0; x < f.width(); ++x) {
            ASSERT_EQ(f.pixel(x, y), cell.pixel(x % 120, y % h)) << x << "," << y;
        }
    }
}

TEST(QuiltTool, HostileValuesAndLayoutsAreRefusedWithNothingWritten) {
    QTemporaryDir dir;
    const struct {
        QStringList arguments;
        const char* mentions;
    } cases[] = {
        {{"quilt=square", "m=1000000"}, "-64 to 64"},
        {{"quilt=square", "v=0.3"}, "0 or 0.5"},
        {{"quilt=circle"}, "square or hex"},
        {{"Roses", "degree=3"}, "quilt mode"},
        {{"Roses", "a11=0.5"}, "quilt mode"},
        {{"Citrus", "m=2"}, "icon mode"},
        {{"Roses", "plot"}, "not drawn in the window"},
        {{"Roses", "--poster", "50x50", "--tiles", "0x2"}, "CxR"},
        {{"Roses", "--poster", "50x50", "--tiles", "2000x2"}, "at most 32768"},
        {{"Roses", "--poster", "50x50", "--cell", "1"}, "2 to 32768"},
        {{"Beehive", "--poster", "51x88"}, "even"},
        {{"Citrus", "--poster", "50x50", "--tiles", "2x2"}, "for quilts"},
        {{"Roses", "--colour-by", "map"}, "a quilt has a single map"},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath("out.png");
        const QStringList size =
            c.arguments.contains("--poster") ? QStringList{} : QStringList{"--poster", "50x50"};
        const Outcome run = render(c.arguments + size + QStringList{"-o", out});
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.mentions)))
            << c.mentions << ": " << run.errors.toStdString();
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.mentions;
    }
}

} // namespace
