// A recipe's words read by the table of options, never by the command line's
// parser: what a file may hold, and what it is refused for.

#include "message.h"
#include "poster_command_line.h"
#include "recipe_options.h"
#include "render_command_line.h"

#include <QCommandLineParser>

#include <gtest/gtest.h>

namespace kvirla {
namespace {

TEST(RecipeOptions, AreReadByTheTableInTheOrderGivenAndTheRestAreActions) {
    RecipeWords read;
    ASSERT_FALSE(
        readRecipeWords({"--poster=640x480", "Citrus", "--gamma", "1.8", "--palette-reverse",
                         "--palette=fire", "lambda=-2.5", "--gamma=2", "plot"},
                        read));
    EXPECT_EQ(read.actions, (QStringList{"Citrus", "lambda=-2.5", "plot"}));
    EXPECT_EQ(read.options.value("gamma"), "2") << "the later wins";
    EXPECT_EQ(read.options.values("gamma"), (std::vector<std::string>{"1.8", "2"}));
    EXPECT_TRUE(read.options.isSet("palette-reverse"));
    EXPECT_EQ(optionWords(read.options),
              (QStringList{"--poster=640x480", "--gamma=1.8", "--palette-reverse", "--palette=fire",
                           "--gamma=2"}));

    // What a poster's recipe keeps reads back as the same request.
    PosterRequest request;
    ASSERT_FALSE(PosterCommandLine().read(read.options, request));
    RecipeWords again;
    ASSERT_FALSE(readRecipeWords(PosterCommandLine::words(request), again));
    PosterRequest reread;
    ASSERT_FALSE(PosterCommandLine().read(again.options, reread));
    EXPECT_EQ(PosterCommandLine::words(reread), PosterCommandLine::words(request));
    EXPECT_TRUE(reread.options.turn.reverse);
    EXPECT_EQ(reread.options.gamma, 2.0);

    // A recipe coloured by radius that names no span is one from before the
    // orbit's span: it measured against the square.
    ASSERT_FALSE(readRecipeWords({"--poster=8x8", "--palette=fire", "--colour-by=radius"}, read));
    EXPECT_EQ(read.options.value("radius-span"), "square");
    ASSERT_FALSE(readRecipeWords(
        {"--poster=8x8", "--palette=fire", "--colour-by=radius", "--radius-span=orbit"}, read));
    EXPECT_EQ(read.options.value("radius-span"), "orbit");
}

TEST(RecipeOptions, RefuseWhatARecipeMayNotHoldInOneMessage) {
    const struct {
        QStringList words;
        Says says;
    } cases[] = {
        {{"Citrus", "--", "plot"}, Says::RecipeHoldsDashes},
        {{"--output=/tmp/x.png"}, Says::RecipeSets},
        {{"--threads", "4"}, Says::RecipeSets},
        {{"--help"}, Says::RecipeSets},
        {{"--version"}, Says::RecipeSets},
        {{"--nothing=1"}, Says::UnknownOption},
        {{"-o", "x.png"}, Says::UnknownOption},
        {{"--palette-reverse=1"}, Says::SwitchWithValue},
        {{"Citrus", "--gamma"}, Says::OptionWithoutValue},
        {{"--palette=/tmp/mine.ggr"}, Says::GradientWithoutColours},
    };
    for (const auto& c : cases) {
        RecipeWords read;
        const Message why = readRecipeWords(c.words, read);
        EXPECT_EQ(why.says(), c.says) << c.words.join(' ').toStdString() << ": " << why;
    }
    RecipeWords unknown;
    EXPECT_EQ(english(readRecipeWords({"Citrus", "--nothing=1"}, unknown)),
              "its recipe holds the unknown option \"--nothing\"");
    // A gradient not of ours is only a name where its colours come after it.
    RecipeWords read;
    EXPECT_FALSE(
        readRecipeWords({"--palette=/tmp/mine.ggr", "--palette-colours=table:ff0000"}, read));
    EXPECT_EQ(
        readRecipeWords({"--palette-colours=table:ff0000", "--palette=/tmp/mine.ggr"}, read).says(),
        Says::GradientWithoutColours);
}

// What a command line gave of a poster, as words laid over a film's
// keyframes: each option once, where it was last given, the first included.
TEST(RecipeOptions, ALinesPosterOptionsAreItsGivenWordsInTheOrderLastGiven) {
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const RenderCommandLine o;
    o.describe(parser);
    ASSERT_TRUE(parser.parse({"kvirla-render", "--poster", "64x64", "--gamma", "1.8", "-o", "x.png",
                              "--shot", "lambda=-2", "--gamma=2", "--shot=alpha=1", "Citrus"}));
    EXPECT_EQ(o.poster.givenWords(parser),
              (QStringList{"--poster=64x64", "--gamma=2", "--shot=lambda=-2", "--shot=alpha=1"}));
    GivenOptions given;
    ASSERT_FALSE(readOptionWords(o.poster.givenWords(parser), given));
    EXPECT_EQ(given.value("gamma"), "2");
    EXPECT_EQ(given.values("shot"), (std::vector<std::string>{"lambda=-2", "alpha=1"}));
}

} // namespace
} // namespace kvirla
