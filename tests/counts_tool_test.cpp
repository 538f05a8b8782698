// A poster drawn in shares on several machines and merged, and a new look
// given to counts already drawn, as a user runs kvirla-render for them.

#include "render_process.h"

#include <QFile>
#include <QTemporaryDir>

#include <OpenEXR/ImfMultiPartInputFile.h>
#include <gtest/gtest.h>

using kvirla::test::bytesOf;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// OpenEXR's own judgement of a file: every part's table of chunks points at
// its chunks. A reader rebuilds a broken table silently, so reading the
// pixels back would not show it.
bool everyPartComplete(const QString& path) {
    // The 1 is the number of threads. The false turns off the rebuilding of a broken chunk table,
    // so partComplete judges the table as it stands in the file.
    Imf::MultiPartInputFile file(QFile::encodeName(path).constData(), 1, false);
    for (int part = 0; part < file.parts(); ++part) {
        if (!file.partComplete(part)) {
            return false;
        }
    }
    // A file without parts passes the loop untested, so it is counted as incomplete here.
    return file.parts() > 0;
}

// With chunks of 2^20 = 1048576 points, 3500000 points make three full chunks and one of 354272.
// Dealt round three shares, the first gets chunks 0 and 3, or 1402848 points, and the others
// 1048576 each. The shares are thus of unequal size, and the merge must still give the same bytes
// as one run.
TEST(CountsTool, ThreeSharesMergedAreTheFileOneMachineMakes) {
    // One pattern of the icon mode and one of the symmetric mode, so that both are drawn in
    // shares.
    for (const char* pattern : {"Citrus", "Kashmir"}) {
        SCOPED_TRACE(pattern);
        QTemporaryDir dir;
        const QStringList poster = {pattern,    "--poster", "200x150",
                                    "--points", "3500000",  "--quiet"};
        const QString whole = dir.filePath("whole.png");
        ASSERT_EQ(render(poster + QStringList{"-o", whole}).status, 0);
        QStringList parts;
        for (int k = 1; k <= 3; ++k) {
            // parts[0] holds share 1, so the merge below is given the shares in the order 3, 1, 2.
            parts << dir.filePath(QStringLiteral("part%1.exr").arg(k));
            const Outcome drawn = render(
                poster + QStringList{"--part", QStringLiteral("%1/3").arg(k), "-o", parts.back()});
            ASSERT_EQ(drawn.status, 0) << drawn.errors.toStdString();
        }
        // In any order.
        const QString merged = dir.filePath("merged.png");
        const Outcome merge =
            render({"--merge", parts[2], parts[0], parts[1], "-o", merged, "--quiet"});
        ASSERT_EQ(merge.status, 0) << merge.errors.toStdString();
        EXPECT_EQ(bytesOf(merged), bytesOf(whole));
        // The counts too: every share and the one machine's file whole, and
        // the merged counts the very file one machine writes.
        const QString wholeCounts = dir.filePath("whole.exr");
        // The same poster options as for whole.png; the suffix of the output alone asks for counts
        // instead of a picture.
        ASSERT_EQ(render(poster + QStringList{"-o", wholeCounts}).status, 0);
        const QString mergedCounts = dir.filePath("merged.exr");
        ASSERT_EQ(
            render({"--merge", parts[1], parts[2], parts[0], "-o", mergedCounts, "--quiet"}).status,
            0);
        for (const QString& file : parts + QStringList{wholeCounts, mergedCounts}) {
            EXPECT_TRUE(everyPartComplete(file)) << file.toStdString();
        }
        EXPECT_TRUE(bytesOf(mergedCounts) == bytesOf(wholeCounts));
    }
}

TEST(CountsTool, SharesMissingRepeatedOrOfAnotherPosterAreRefused) {
    QTemporaryDir dir;
    // The extra options come after the common ones, so a second --poster replaces the first; the
    // 90x60 share below relies on that. The checks inside are EXPECT, because ASSERT cannot be
    // used in a function that returns a value.
    const auto part = [&](const char* name, const QStringList& more) {
        const QString path = dir.filePath(name);
        EXPECT_EQ(render(QStringList{"Citrus", "--poster", "80x60", "--points", "300000", "--quiet",
                                     "-o", path} +
                         more)
                      .status,
                  0)
            << name;
        return path;
    };
    const QString one = part("1.exr", {"--part", "1/2"}), two = part("2.exr", {"--part", "2/2"});
    // Made as share 2 of 2, so that together with share 1 no share is missing and only the size of
    // the poster can be the reason to refuse.
    const QString wider = part("w.exr", {"--part", "2/2", "--poster", "90x60"});
    const QString whole = part("whole.exr", {});
    const QString link = dir.filePath("link.exr");
    // A second name for share 1. The cases use it both as output and as input, so comparing the
    // paths as text would not find that they are the same file.
    ASSERT_TRUE(QFile::link(one, link));
    const QString third = part("3of3.exr", {"--part", "3/3"});
    // Counts drawn with a colour speed of 0.5. A case below asks for 0.25 from them, which has to
    // be refused although other changes of look are allowed.
    const QString byMap = dir.filePath("map.exr");
    ASSERT_EQ(render({"Asti", "--poster", "80x60", "--points", "300000", "--colour-by", "map",
                      "--colour-speed", "0.5", "--quiet", "-o", byMap})
                  .status,
              0);
    // The arguments and a piece of the expected message. The case with four copies of share 1
    // gives five files for two shares, and the answer must still name the repeated share.
    const struct {
        QStringList arguments;
        const char* mentions;
    } cases[] = {
        {{"--merge", one}, "share 2 of 2 is missing"},
        {{"--merge", one, one}, "are both share 1 of 2"},
        {{"--merge", one, wider}, "another poster"},
        {{"--merge", one, one, one, one, two}, "are both share 1 of 2"},
        {{"--merge", one, third}, "another poster"}, // cut into other numbers of shares
        {{"--from", byMap, "--colour-by", "map", "--colour-speed", "0.25"}, "--colour-by can be"},
        {{"--merge", one, two, "-o", one}, "is the input"},
        {{"--merge", one, two, "-o", link}, "is the input"},
        {{"--merge", link, two, "-o", one}, "is the input"},
        {{"--from", whole, "-o", whole}, "is the input"},
        {{"--from", one}, "give all 2 to --merge"},
        {{"--from", whole, "--poster", "40x30"}, "only the look can change"},
        {{"--from", whole, "plot"}, "actions"},
        {{"--from", dir.filePath("none.exr")}, "no such file"},
        {{"Citrus", "--poster", "80x60", "--part", "3/2"}, "K/N"},
        {{"--film", whole, whole, "--part", "1/2"}, "not of --film"},
        {{"--merge", one, two, "--film"}, "does not go with --film"},
        {{"Citrus", "--poster", "80x60", "--part", "1/2", "-o", dir.filePath("p.png")},
         "-o FILE.exr"},
    };
    // The folder already holds the input files and the link, so the count must be unchanged at the
    // end rather than 0.
    const int before = filesIn(dir);
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        // Cases with an -o of their own test that very output, such as one that is also an input.
        // The others get a valid one, so that a missing -o cannot be the reason for the refusal.
        if (!arguments.contains("-o")) {
            arguments << "-o" << dir.filePath("out.png");
        }
        const Outcome run = render(arguments);
        EXPECT_EQ(run.status, 2) << c.mentions;
        EXPECT_TRUE(run.errors.contains(c.mentions))
            << c.mentions << ": " << run.errors.toStdString();
        // Exactly one line break: the reason is a single line, with no usage text after it.
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
    }
    EXPECT_EQ(filesIn(dir), before);
}

// Counts are drawn once, then turned into pictures with the old look and a new one. Each result is
// compared with a poster drawn directly with the same options, byte for byte, so what is stored
// beside the pixels has to match as well.
TEST(CountsTool, ANewLookFromCountsIsThePosterDrawnWithItAndTheOldOneTheSame) {
    QTemporaryDir dir;
    const QStringList poster = {"Kashmir", "--poster", "160x120", "--quiet"};
    const QString counts = dir.filePath("counts.exr"), first = dir.filePath("first.png");
    ASSERT_EQ(render(poster + QStringList{"-o", counts}).status, 0);
    ASSERT_EQ(render(poster + QStringList{"-o", first}).status, 0);
    const QString again = dir.filePath("again.png");
    // No look is given, so it has to come from the counts file itself.
    ASSERT_EQ(render({"--from", counts, "-o", again}).status, 0);
    EXPECT_EQ(bytesOf(again), bytesOf(first));

    const QStringList look = {"--palette", "fire", "--gamma", "1.6", "--depth", "16"};
    const QString relooked = dir.filePath("relooked.png"), direct = dir.filePath("direct.png");
    ASSERT_EQ(render(QStringList{"--from", counts, "-o", relooked} + look).status, 0);
    ASSERT_EQ(render(poster + look + QStringList{"-o", direct}).status, 0);
    EXPECT_EQ(bytesOf(relooked), bytesOf(direct));
    // If the look options were ignored everywhere, the comparison above would still hold; this one
    // would then fail.
    EXPECT_NE(bytesOf(relooked), bytesOf(first));
}

} // namespace
