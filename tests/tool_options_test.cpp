// kvirla-render's options as a user and a crafted recipe give them: which of
// two wins, what a recipe may not hold, how numbers are read, what reaches
// the terminal, and what the README's own examples promise.

#include "image_pixels.h"
#include "recipe.h"
#include "render_process.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvirla;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// Reads back the recipe words held in a PNG the tool wrote. readPng returns something true on
// failure. The check is an EXPECT because gtest's ASSERT macros can't be used in a function that
// returns a value, so after a failure the caller still gets whatever words were read.
QStringList storedWords(const QString& path) {
    QStringList words;
    EXPECT_FALSE(recipe::readPng(path, words)) << path.toStdString();
    return words;
}

// Both orders of the same pair are drawn with a small, fixed number of points. The words stored in
// each file then show which option won, and later runs replay those files through --from.
TEST(ToolOptions, OfColourAndPaletteTheOneGivenLastWinsAndTheLineOverridesTheRecipe) {
    QTemporaryDir dir;
    const QStringList poster = {"Asti", "--poster", "40x30", "--points", "20000"};
    const QString fire = dir.filePath("fire.png"), three = dir.filePath("three.png");
    ASSERT_EQ(render(poster + QStringList{"--colour", "3", "--palette", "fire", "-o", fire}).status,
              0);
    ASSERT_EQ(
        render(poster + QStringList{"--palette", "fire", "--colour", "3", "-o", three}).status, 0);
    EXPECT_TRUE(storedWords(fire).contains("--palette=fire"));
    // A list's contains() matches whole words, so the words are joined to search for the bare
    // option name. This catches a stored --colour with any value.
    EXPECT_FALSE(storedWords(fire).join(' ').contains("--colour"));
    EXPECT_TRUE(storedWords(three).contains("--colour=3"));
    EXPECT_FALSE(storedWords(three).join(' ').contains("--palette"));
    const QString again = dir.filePath("again.png");
    // The recipe holds --palette=fire and the line gives --colour 3, so the picture must equal the
    // one where the colour won on a single line.
    ASSERT_EQ(render({"--from", fire, "--colour", "3", "-o", again}).status, 0);
    EXPECT_EQ(QImage(again), QImage(three));
    // This run writes over again.png, so the words read next are its own. An option the recipe
    // lacked must be added to the stored ones.
    ASSERT_EQ(render({"--from", three, "--gamma", "1", "-o", again}).status, 0);
    EXPECT_TRUE(storedWords(again).contains("--gamma=1"));
}

TEST(ToolOptions, ARecipeMayNotNameFilesOrEndTheOptions) {
    QTemporaryDir dir;
    // The path the file options point at. If one were obeyed from a recipe, a file would appear
    // here, which the loop checks after each run.
    const QString elsewhere = dir.filePath("elsewhere");
    const QStringList options[] = {
        {"--trace=" + elsewhere, "Citrus"},
        {"--sheet=" + elsewhere, "Citrus"},
        {"--found=" + elsewhere, "Citrus"},
        {"--screenshot=" + elsewhere, "Citrus"},
        {"Citrus", "--"},
        {"--help-all"},
        {"--palette-list"},
        // A gradient's file named without its colours, or before them.
        {"--poster=40x30", "--palette=" + dir.filePath("mine.ggr"), "Citrus"},
        {"--poster=40x30", "--palette-colours=table:ff0000", "--palette=gimp:Sunrise", "Citrus"},
    };
    for (const QStringList& words : options) {
        const QString crafted = dir.filePath("crafted.png");
        // The picture is only a carrier and its pixels are never set or looked at. What counts is
        // the word list stored with it.
        ASSERT_FALSE(recipe::writePng(QImage(4, 4, QImage::Format_RGB32), words, crafted));
        const QString out = dir.filePath("out.png");
        const Outcome run = render({"--from", crafted, "-o", out, "plot"});
        // Status 2 also tells a refusal from obedience for --help-all, which ends with 0 when
        // given on the line itself.
        EXPECT_EQ(run.status, 2) << words.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains("its recipe")) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(elsewhere)) << words.join(' ').toStdString();
        QFile::remove(crafted);
    }
}

// An explicit plus sign is accepted wherever a number is read, while a space before, after or
// inside the number is refused with status 2. A negative number passes for x but not for --seed.
TEST(ToolOptions, NumbersAreReadOneWayEverywhere) {
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"--threads", "+2", "Citrus", "plot"}, 0},
        {{"--threads", " 2", "Citrus", "plot"}, 2},
        {{"colour=+3"}, 0},
        {{"colour= 3"}, 2},
        {{"x=-5"}, 0},
        {{"x=- 5"}, 2},
        {{"lambda=+2.5"}, 0},
        {{"lambda= 2.5"}, 2},
        {{"--poster", "+20x+10", "--points", "+100"}, 0},
        {{"--poster", "20x10", "--points", " 100"}, 2},
        {{"--poster", "20x10", "--gamma", "+2"}, 0},
        {{"--poster", "20x10", "--gamma", "2 "}, 2},
        {{"--discover", "+1", "--quiet"}, 0},
        {{"--discover", " 1"}, 2},
        {{"--discover", "1", "--seed", "+5"}, 0},
        {{"--discover", "1", "--seed", "-5"}, 2},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QStringList arguments = c.arguments;
        // The --discover cases get no output name. The others need somewhere to write, and each
        // case has a fresh folder.
        if (!arguments.contains("--discover")) {
            arguments << "-o" << dir.filePath("p.png");
        }
        // Joined with a bar so that a leading or trailing space in an argument shows in the
        // failure message.
        EXPECT_EQ(render(arguments).status, c.status) << arguments.join('|').toStdString();
    }
}

TEST(ToolOptions, TheTerminalGetsUsageHelpAndMessagesWithoutHiddenCharacters) {
    const Outcome bare = render({});
    EXPECT_EQ(bare.status, 2);
    EXPECT_TRUE(bare.errors.contains("usage: kvirla-render")) << bare.errors.toStdString();

    QTemporaryDir dir;
    const QString out = dir.filePath("p.png");
    // The help is printed in place of the work: the actions and -o on the same line are ignored
    // and no file appears.
    const Outcome all = render({"--help-all", "Citrus", "plot", "-o", out});
    EXPECT_EQ(all.status, 0);
    EXPECT_TRUE(all.output.contains("--qmljsdebugger")) << "Qt's own options";
    EXPECT_FALSE(QFile::exists(out));

    // A right-to-left override would turn the rest of the line round.
    const Outcome hidden = render({QStringLiteral("evil\u202Egnp.exe"), "-o", out});
    EXPECT_EQ(hidden.status, 2);
    EXPECT_TRUE(hidden.errors.contains("\\u{202e}")) << hidden.errors.toStdString();
    EXPECT_FALSE(hidden.errors.contains(QChar(0x202E)));

    const Outcome list = render({"--list"});
    for (const char* action : {"colour=", "scale=", "x=", "y="}) {
        // The newline in front ties the match to the start of a line, since a short name such as
        // "x=" could also turn up inside other text. The line itself then begins at at + 1.
        const qsizetype at = list.output.indexOf(QLatin1String("\n") + QLatin1String(action));
        ASSERT_GE(at, 0) << action;
        const QString line = list.output.mid(at + 1).section('\n', 0, 0);
        EXPECT_TRUE(line.contains(" to ")) << line.toStdString();
    }
}

TEST(ToolOptions, AViewFramesThePlaneAndTheLaterOfFrameAndViewWins) {
    QTemporaryDir dir;
    const QString viewed = dir.filePath("viewed.png"), fitted = dir.filePath("fitted.png");
    const QStringList poster = {"Asti", "--poster", "40x30", "--points", "20000", "--quiet"};
    // --view comes after --frame here and so replaces it. Only the view may be left in the stored
    // words.
    ASSERT_EQ(
        render(poster + QStringList{"--frame", "fit", "--view", "0,0,0.5", "-o", viewed}).status,
        0);
    EXPECT_TRUE(storedWords(viewed).contains("--view=0,0,0.5"));
    EXPECT_FALSE(storedWords(viewed).join(' ').contains("--frame"));
    // A narrow view of the centre shows less of the pattern than its fit.
    ASSERT_EQ(render(poster + QStringList{"-o", fitted}).status, 0);
    EXPECT_NE(QImage(viewed), QImage(fitted));
    const QString again = dir.filePath("again.png");
    // The reverse case across a recipe: --frame fit on the line displaces the stored view. The
    // result must equal the poster drawn with neither option, so fitting is what this poster does
    // by default.
    ASSERT_EQ(render({"--from", viewed, "--frame", "fit", "-o", again}).status, 0);
    EXPECT_EQ(QImage(again), QImage(fitted));
    // Too few numbers, a third number that is zero or negative, a word in place of a number, and
    // values past the limit. 1e308 still fits a double, so being finite is not enough.
    for (const char* bad : {"0,0", "0,0,0", "0,0,-1", "a,0,1", "0,0,1e31", "0,0,1e308"}) {
        const Outcome run =
            render(poster + QStringList{"--view", bad, "-o", dir.filePath("x.png")});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_TRUE(run.errors.contains("1e30")) << run.errors.toStdString(); // the real limit
    }
    // A view beside the orbit: drawn as asked, and told.
    const Outcome beside =
        render(poster + QStringList{"--view", "1000,1000,1", "-o", dir.filePath("beside.png")});
    // The shared arguments include --quiet, so this message must come through even then, and the
    // run still succeeds.
    EXPECT_EQ(beside.status, 0);
    EXPECT_TRUE(beside.errors.contains("no point of the orbit fell in the view"))
        << beside.errors.toStdString();
    // The counterpart: the same poster without a view must not give the message.
    const Outcome within = render(poster + QStringList{"-o", dir.filePath("within.png")});
    EXPECT_FALSE(within.errors.contains("no point")) << within.errors.toStdString();
}

TEST(ToolOptions, ADefaultPosterIsMadeAgainAtAnotherSizeAsTheReadmeShows) {
    QTemporaryDir dir;
    const QString small = dir.filePath("small.png"), bigger = dir.filePath("bigger.png"),
                  direct = dir.filePath("direct.png");
    ASSERT_EQ(render({"Asti", "--poster", "60x40", "-o", small, "--quiet"}).status, 0);
    // The size on the line replaces the stored 60x40. Both sides double, so the poster has four
    // times as many pixels, and a count of points kept from the small one would give a different
    // picture.
    const Outcome again = render({"--from", small, "--poster", "120x80", "-o", bigger, "--quiet"});
    ASSERT_EQ(again.status, 0) << again.errors.toStdString();
    ASSERT_EQ(render({"Asti", "--poster", "120x80", "-o", direct, "--quiet"}).status, 0);
    // The count of points follows the size where none was asked for.
    EXPECT_EQ(QImage(bigger), QImage(direct));
    // The count must stay out of the new recipe too, or remaking this file at a third size would
    // be tied to the count used for 120x80.
    EXPECT_FALSE(storedWords(bigger).join(' ').contains("--points"));
}

} // namespace
