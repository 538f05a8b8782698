// A filtered poster as its user makes it: refused for words that name no
// filter, made again from its recipe and from its counts, and the same from
// shares merged as from one machine.

#include "render_process.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvirla::test::bytesOf;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

// Each case adds one bad option to a command that is otherwise the same, and the checks are
// EXPECTs, so one wrong answer does not hide the cases after it.
TEST(FilterTool, WordsThatNameNoFilterAreRefusedWithStatus2AndWriteNothing) {
    QTemporaryDir dir;
    const QStringList poster = {"Citrus", "--poster", "40x30", "-o", dir.filePath("p.png")};
    const struct {
        const char* option;
        const char* value;
    } cases[] = {
        {"--filter", "blur"},        {"--filter", "gaussian,0.2"}, {"--filter", "lanczos,5"},
        {"--filter", "box,nan"},     {"--filter", "mitchell,"},    {"--filter", ""},
        {"--estimator", "0"},        {"--estimator", "9"},         {"--estimator", "2,3"},
        {"--estimator", "2,0,0"},    {"--estimator", "2,0,5"},     {"--estimator", "off,1"},
        {"--estimator", "2,-1,0.4"}, {"--estimator", "inf"},
    };
    for (const auto& c : cases) {
        const Outcome run = render(poster + QStringList{c.option, c.value});
        EXPECT_EQ(run.status, 2) << c.option << " " << c.value;
        // The message has to name the option, so a status 2 given for some other reason does not
        // pass.
        EXPECT_TRUE(run.errors.contains(c.option)) << run.errors.toStdString();
        // All cases share the one directory, so a file left by one case fails those after it too.
        EXPECT_EQ(filesIn(dir), 0);
    }
}

TEST(FilterTool, AFilteredPosterIsMadeAgainFromItsRecipeItsCountsAndItsShares) {
    QTemporaryDir dir;
    const QStringList shape = {"Kashmir", "--poster",    "160x120", "--points",
                               "80000",   "--colour-by", "map",     "--quiet"};
    const QStringList poster =
        shape + QStringList{"--filter", "lanczos,2.5", "--estimator", "2,0.25,0.5"};
    const QString whole = dir.filePath("whole.png"), plain = dir.filePath("plain.png");
    // ASSERT rather than EXPECT, since the later steps read the files these runs write.
    ASSERT_EQ(render(poster + QStringList{"-o", whole}).status, 0);
    ASSERT_EQ(render(shape + QStringList{"-o", plain}).status, 0);
    // Without this, the equalities below would hold even if the filter options did nothing.
    EXPECT_NE(bytesOf(whole), bytesOf(plain));

    const QString again = dir.filePath("again.png");
    // No filter is named here, so it can only come from what the PNG itself carries.
    ASSERT_EQ(render({"--from", whole, "-o", again, "--quiet"}).status, 0);
    EXPECT_EQ(bytesOf(again), bytesOf(whole));

    // The counts are the unfiltered grid: the filters are the look's, drawn
    // again from them, and as asked anew.
    QStringList shares;
    for (int k = 1; k <= 2; ++k) {
        // The path is appended before the run because `shares.back()` is its output: k = 1 writes
        // part1.exr as share "1/2".
        shares << dir.filePath(QStringLiteral("part%1.exr").arg(k));
        ASSERT_EQ(render(poster +
                         QStringList{"--part", QStringLiteral("%1/2").arg(k), "-o", shares.back()})
                      .status,
                  0);
    }
    const QString merged = dir.filePath("merged.png");
    // The shares go in last first, so the result may not hang on their order.
    ASSERT_EQ(render({"--merge", shares[1], shares[0], "-o", merged, "--quiet"}).status, 0);
    EXPECT_EQ(bytesOf(merged), bytesOf(whole));
    const QString counts = dir.filePath("counts.exr"), unfiltered = dir.filePath("unfiltered.png");
    ASSERT_EQ(render(poster + QStringList{"-o", counts}).status, 0);
    // Options given beside `--from` must override the recorded ones, and "box" with "off" must
    // equal naming neither.
    ASSERT_EQ(render({"--from", counts, "--filter", "box", "--estimator", "off", "-o", unfiltered,
                      "--quiet"})
                  .status,
              0);
    EXPECT_EQ(bytesOf(unfiltered), bytesOf(plain));
}
