// Gradients from every source on kvirla-render's command line, and the
// pictures made again from their recipes where the files are gone.

#include "recipe.h"
#include "render_process.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kvirla;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// readPng fills the list through its reference and returns something that is false on success. The
// check is an EXPECT because a function that returns a value cannot use ASSERT, so after a failed
// read the caller gets whatever the list holds and carries on.
QStringList storedWords(const QString& path) {
    QStringList words;
    EXPECT_FALSE(recipe::readPng(path, words)) << path.toStdString();
    return words;
}

// The user's gradient folder, in this test process's own home, which the
// tool run from here shares (this process's QStandardPaths are in test mode).
QString userFolder() {
    // The folder outlives a single test, so each test that writes here removes it again before its
    // end; leftover files would turn up in the next test's palette list.
    const QString folder =
        qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + "/.local/share") +
        "/kvirla/gradients";
    QDir().mkpath(folder);
    return folder;
}

// Returns void because ASSERT_TRUE needs it; a failed open leaves this helper but not the calling
// test. An existing file is replaced, and the bytes reach the disk when the QFile closes at the
// end of the scope, before any render that follows.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Arguments shared by the small posters. Tests append to them with +, which makes a new list and
// leaves this one unchanged; the palette and the output path are still to be given.
const QStringList Poster = {"Asti", "--poster", "48x36", "--points", "30000", "--quiet"};

TEST(GradientTool, EverySourceDrawsAndItsRecipeMakesItAgainWithoutTheFile) {
    QTemporaryDir dir;
    const QString folder = userFolder();
    // Two segments that meet at 0.5 in the same colour, 1 0.5 0. They use different blending and
    // colouring numbers (0 1, then 2 0), so the recipe has to carry more than a plain blend.
    write(folder + "/mine.ggr", "GIMP Gradient\nName: Min egen\n2\n"
                                "0 0.3 0.5 0.2 0 0.4 1 1 0.5 0 1 0 1\n"
                                "0.5 0.75 1 1 0.5 0 1 1 1 0.8 1 2 0\n");
    write(folder + "/old.map", QByteArray().append("40 0 60\n200 40 0\n255 255 120\n"));
    const struct {
        QString palette;
        bool keepsColours; // the recipe carries the colours, not the name alone
    } cases[] = {
        {"fire", false},        {"viridis", true},
        {"flam3:7", true},      {"flam3:fasion-bug", true},
        {"gimp:Sunrise", true}, {"gimp:Abstract 1", true},
        {"user:mine", true},    {folder + "/old.map", true},
    };
    QList<QImage> pictures;
    // The position of a case is also its index in pictures and its number in the file name, and
    // the checks below use fixed indexes, so a case added in the middle shifts them.
    for (const auto& c : cases) {
        const QString out = dir.filePath(QString("p%1.png").arg(pictures.size()));
        const Outcome run = render(Poster + QStringList{"--palette", c.palette, "-o", out});
        // ASSERT rather than EXPECT: a case that failed to draw would leave pictures short, and
        // the indexes up to 7 used below would run past its end.
        ASSERT_EQ(run.status, 0) << c.palette.toStdString() << run.errors.toStdString();
        // Joined into one string because the colours are looked for by the start of their word
        // only; contains on the list itself would match whole words.
        const QString words = storedWords(out).join(' ');
        EXPECT_TRUE(words.contains("--palette=" + c.palette)) << words.toStdString();
        EXPECT_EQ(words.contains("--palette-colours="), c.keepsColours) << words.toStdString();
        pictures << QImage(out);
    }
    EXPECT_EQ(pictures[2], pictures[3]); // flam3's seventh palette by number and by name
    // These two comparisons keep the test from passing on a tool that draws every source with one
    // and the same gradient.
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[4], pictures[6]);

    // The user's files gone, their pictures are made again from the recipes.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Cases 6 and 7 are user:mine and the path of old.map, the two whose files lay in the folder
    // just removed. Their pictures p6.png and p7.png are in the temporary directory and are still
    // there.
    for (int i : {6, 7}) {
        const QString again = dir.filePath("again.png");
        const Outcome run =
            render({"--from", dir.filePath(QString("p%1.png").arg(i)), "--quiet", "-o", again});
        // Both rounds write again.png, so a failed second run has to stop the test here, or the
        // comparison would read the picture left by the first.
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_EQ(QImage(again), pictures[i]) << i;
    }
    // Named alone, the file is missed.
    const Outcome missed =
        render(Poster + QStringList{"--palette", "user:mine", "-o", dir.filePath("missed.png")});
    // The contrast to the loop above: the same name that a recipe could do without is refused when
    // no stored colours come with it, and no picture is left behind.
    EXPECT_EQ(missed.status, 2);
    EXPECT_TRUE(missed.errors.contains("does not exist")) << missed.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("missed.png")));
}

TEST(GradientTool, PostersOfTheFiveGradientsRecipesAlwaysNamedAreMadeAgainAsRecorded) {
    // Recorded by the version before the gradients of the field came: each
    // is made again from its recipe with the same pixels and the same words.
    QTemporaryDir dir;
    for (const char* name : {"fire", "ice", "aurora", "rainbow", "grey"}) {
        // The fixture directory is a string literal from the build, joined to the path by the
        // compiler. The recorded pictures are only read; the new ones go to the temporary
        // directory.
        const QString recorded = QString(KVIRLA_FIXTURES "/posters/%1.png").arg(name);
        const QString again = dir.filePath("again.png");
        ASSERT_EQ(render({"--from", recorded, "--quiet", "-o", again}).status, 0) << name;
        EXPECT_EQ(test::pixelsOf(QImage(again)), test::pixelsOf(QImage(recorded))) << name;
        EXPECT_EQ(storedWords(again), storedWords(recorded)) << name;
        // The two comparisons above only set a fixture against its own copy, so this makes sure
        // that the fixture really holds the gradient its file name says.
        EXPECT_TRUE(storedWords(recorded).contains(QString("--palette=") + name));
    }
}

// Draws one gradient plain and turned, follows the turned one through its recipe, then overrides
// it, and at last checks the list with a good and a damaged user file in place.
TEST(GradientTool, ATurnedGradientIsKeptInItsRecipeAndTheListNamesEverySource) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.png"), turned = dir.filePath("turned.png"),
                  again = dir.filePath("again.png");
    ASSERT_EQ(render(Poster + QStringList{"--palette", "twilight", "-o", plain}).status, 0);
    ASSERT_EQ(render(Poster + QStringList{"--palette", "twilight", "--palette-reverse",
                                          "--palette-rotate", "-0.25", "--palette-repeat", "3",
                                          "-o", turned})
                  .status,
              0);
    // Without this, a tool that stored the three options but ignored them in drawing would pass
    // the rest of the test.
    EXPECT_NE(QImage(plain), QImage(turned));
    const QStringList words = storedWords(turned);
    for (const char* word : {"--palette-reverse", "--palette-rotate=-0.25", "--palette-repeat=3"}) {
        // The list is searched for whole words, so an option and its value must be stored as one:
        // --palette-rotate and -0.25, given as two arguments, come back as --palette-rotate=-0.25.
        EXPECT_TRUE(words.contains(word)) << word;
    }
    ASSERT_EQ(render({"--from", turned, "--quiet", "-o", again}).status, 0);
    EXPECT_EQ(QImage(again), QImage(turned));
    // A name given after a recipe wins over the colours it keeps.
    ASSERT_EQ(render({"--from", turned, "--palette", "fire", "--quiet", "-o", again}).status, 0);
    EXPECT_TRUE(storedWords(again).contains("--palette=fire"));
    EXPECT_FALSE(storedWords(again).join(' ').contains("--palette-colours"));

    const QString folder = userFolder();
    write(folder + "/mine.map", "1 2 3\n");
    // Announces three segments and holds none. The list must still end with status 0 and show the
    // good file beside it.
    write(folder + "/broken.ggr", "GIMP Gradient\n3\n");
    const Outcome list = render({"--palette-list"});
    ASSERT_EQ(list.status, 0);
    // Each line has three fields parted by tabs: the word for --palette, the name shown, and where
    // the gradient comes from. The flam3 and GIMP lines need those gradients installed under
    // /usr/share. The QString wrappers are needed because the loop deduces one element type from
    // the braces.
    for (const QString& line :
         {QString("fire\tEld\tkvirla"), QString("twilight\tSkymningsljus\tkvirla"),
          QString("flam3:7\tfasion-bug\t/usr/share/flam3/flam3-palettes.xml"),
          QString("gimp:Sunrise\tSunrise\t/usr/share/gimp/2.0/gradients/Sunrise.ggr"),
          "user:mine\tmine\t" + folder + "/mine.map"}) {
        EXPECT_TRUE(list.output.split('\n').contains(line)) << line.toStdString();
    }
    EXPECT_FALSE(list.output.contains("broken")); // a damaged file is left out of the list
    QDir(folder).removeRecursively();
}

// The user's flam3 files: a damaged one is skipped with one warning that
// names it and never stops a look-up in flam3's own; one that declares
// entities (which could expand a small file into gigabytes) is refused as
// damaged; every word listed chooses the very palette it lists.
TEST(GradientTool, TheUsersFlam3FilesAreListedByWordsThatChooseThem) {
    const QString folder = userFolder();
    // 256 entries of 8 hexadecimal digits, 2048 in all and each an f, so the palette is one flat
    // colour and easy to tell from flam3's own.
    const QByteArray data = "data=\"" + QByteArray(256 * 8, 'f') + "\"";
    // Only the first of these three can be listed: the second has no number to be chosen by, and
    // the third repeats number 5, so its word would choose the first.
    write(folder + "/mine.xml", "<palettes>\n<palette number=\"5\" name=\"own five\" " + data +
                                    "/>\n<palette name=\"nameless\" " + data +
                                    "/>\n<palette number=\"5\" name=\"second five\" " + data +
                                    "/>\n</palettes>\n");
    write(folder + "/damaged.xml", "<palettes><palette number=\"1\"");
    const QByteArray entity = QByteArray(4000, 'e');
    // The three references would expand to only 12000 characters, so it is the declaration itself
    // that must be refused, not a size reached.
    write(folder + "/bomb.xml", "<!DOCTYPE palettes [<!ENTITY e \"" + entity +
                                    "\">]>\n<palettes><palette number=\"1\" name=\"&e;&e;&e;\" " +
                                    data + "/></palettes>\n");
    const Outcome list = render({"--palette-list"});
    ASSERT_EQ(list.status, 0);
    const QStringList lines = list.output.split('\n', Qt::SkipEmptyParts);
    // The anchor and the tab make this match the whole word flam3:5, not flam3:50 or a word of the
    // user's. One line is expected although the user's file has a number 5 too.
    EXPECT_EQ(lines.filter(QRegularExpression("^flam3:5\t")).size(), 1);
    EXPECT_TRUE(lines.contains("user:mine:5\town five\t" + folder + "/mine.xml"));
    EXPECT_EQ(lines.filter("user:mine:").size(), 1) << list.output.toStdString();
    // A palette without a number must not appear as a word with nothing after the colon.
    EXPECT_EQ(lines.filter(QRegularExpression("^flam3:\t")).size(), 0);
    EXPECT_FALSE(list.output.contains(folder + "/bomb.xml"));
    for (const char* file : {"/damaged.xml", "/bomb.xml"}) {
        EXPECT_EQ(list.errors.count(folder + file), 1) << list.errors.toStdString();
    }
    EXPECT_TRUE(list.errors.contains("DTD")) << list.errors.toStdString();
    // Every word of the user's draws, and the user's palette is its own.
    QTemporaryDir dir;
    for (const QString& line : lines) {
        const QString word = line.section('\t', 0, 0);
        // The other listed words are passed over, since each one tried is a full run of the tool;
        // flam3:5 stays in because the user's file uses the same number.
        if (!word.startsWith("user:") && word != "flam3:5") {
            continue;
        }
        const Outcome run =
            render(Poster + QStringList{"--palette", word, "-o", dir.filePath("w.png")});
        EXPECT_EQ(run.status, 0) << word.toStdString() << ": " << run.errors.toStdString();
    }
    const QString theirs = dir.filePath("theirs.png"), own = dir.filePath("own.png");
    ASSERT_EQ(render(Poster + QStringList{"--palette", "flam3:5", "-o", theirs}).status, 0);
    ASSERT_EQ(render(Poster + QStringList{"--palette", "user:mine:5", "-o", own}).status, 0);
    EXPECT_NE(QImage(theirs), QImage(own));
    // A file of no name is not listed, and no word chooses it.
    write(folder + "/.xml",
          "<palettes><palette number=\"5\" name=\"hidden\" " + data + "/></palettes>\n");
    // The part between the colons is empty, as the name of .xml would be. own.png exists from the
    // run above, so here only the status can show the refusal.
    EXPECT_EQ(render(Poster + QStringList{"--palette", "user::5", "-o", own}).status, 2);
    // The list skips this file with a warning and ends well, but a palette asked for from it by
    // name is an error that ends the run.
    const Outcome bomb = render(Poster + QStringList{"--palette", "user:bomb:1", "-o", own});
    EXPECT_EQ(bomb.status, 2);
    EXPECT_TRUE(bomb.errors.contains("DTD")) << bomb.errors.toStdString();
    QDir(folder).removeRecursively();
}

TEST(GradientTool, AFileThatIsNoGradientIsRefusedInOneLineAndNothingIsWritten) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.ggr");
    // Opening a pipe for reading normally blocks until something writes to it, and nothing does
    // here, so a tool that opened it before checking its type would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The header promises two segments and only one follows, which gives the "1 of its 2" in the
    // expected message.
    write(dir.filePath("cut.ggr"), "GIMP Gradient\nName: x\n2\n0 0.5 1 0 0 0 1 1 1 1 1 0 0\n");
    // 17 << 20 is 17825792 bytes, all blanks. The expected message shows that the size is refused,
    // not the lack of colours.
    write(dir.filePath("big.map"), QByteArray(17 << 20, ' '));
    const struct {
        QString palette;
        const char* mentions;
    } cases[] = {
        {fifo, "not a regular file"},
        {dir.filePath("cut.ggr"), "ends after 1 of its 2"},
        {dir.filePath("big.map"), "larger than any"},
        {dir.filePath("none.ggr"), "does not exist"},
        {dir.path(), "not a regular file"},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath("out.png");
        const Outcome run = render(Poster + QStringList{"--palette", c.palette, "-o", out});
        EXPECT_EQ(run.status, 2) << c.palette.toStdString();
        EXPECT_TRUE(run.errors.contains(c.mentions)) << run.errors.toStdString();
        // Trimming drops the final newline, so no newline left means a single line. Empty output
        // would pass this too, but the check before it needs the message to be there.
        EXPECT_EQ(run.errors.trimmed().count('\n'), 0) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(GradientTool, ColourByTheOrbitIsTheSameOnBothPathsAndAnyThreadsAndAgainFromItsRecipe) {
    QTemporaryDir dir;
    // Colouring by map is tried on Asti only, because Kejsarens Mantel has a single map and is
    // refused for it in the second table below.
    const struct {
        QStringList pattern;
        const char* by;
    } cases[] = {
        {{"Asti"}, "map"},
        {{"Asti"}, "direction"},
        {{"Kejsarens Mantel"}, "speed"},
        {{"Kejsarens Mantel"}, "radius"},
    };
    for (const auto& c : cases) {
        const QStringList poster =
            c.pattern +
            QStringList{"--poster", "64x48", "--points", "400k", "--colour-by", c.by, "--quiet"};
        const QString lanes = dir.filePath("lanes.png"), x87 = dir.filePath("x87.png"),
                      again = dir.filePath("again.png"), plain = dir.filePath("plain.png");
        ASSERT_EQ(render(poster + QStringList{"--threads", "3", "-o", lanes}).status, 0) << c.by;
        // The tool inherits this variable from the test process. It is unset right after the run
        // and before the status is asserted, so that a failure cannot leave it set for later
        // renders.
        qputenv("KVIRLA_LANES", "x87");
        const Outcome onX87 = render(poster + QStringList{"--threads", "1", "-o", x87});
        qunsetenv("KVIRLA_LANES");
        ASSERT_EQ(onX87.status, 0) << c.by;
        // Whole files are compared, so the stored words must agree as well as the pixels: neither
        // the thread count, 3 against 1, nor the path may leave a trace in the recipe. EXPECT_TRUE
        // keeps a failure from printing the bytes.
        EXPECT_TRUE(test::bytesOf(lanes) == test::bytesOf(x87)) << c.by;
        ASSERT_EQ(render({"--from", lanes, "--threads", "2", "--quiet", "-o", again}).status, 0);
        EXPECT_TRUE(test::bytesOf(again) == test::bytesOf(lanes)) << c.by;
        const QStringList words = storedWords(lanes);
        EXPECT_TRUE(words.contains(QString("--colour-by=") + c.by)) << c.by;
        EXPECT_TRUE(words.contains("--palette=rainbow")) << c.by; // the gradient when none is named
        // The same look by density is another picture.
        ASSERT_EQ(render(c.pattern + QStringList{"--poster", "64x48", "--points", "400k",
                                                 "--palette", "rainbow", "--quiet", "-o", plain})
                      .status,
                  0);
        // Both pictures use the rainbow gradient, the same size and the same number of points, so
        // only the way of colouring can make them differ.
        EXPECT_NE(QImage(plain), QImage(lanes)) << c.by;
    }
    // One case for each kind of refusal: a pattern that does not suit, an unknown value answered
    // with the known ones, a speed at the excluded limit 0, and two options that exclude each
    // other.
    const struct {
        QStringList arguments;
        const char* mentions;
    } refused[] = {
        {{"Kejsarens Mantel", "--colour-by", "map"}, "single map"},
        {{"Asti", "--colour-by", "hue"}, "density, map, speed"},
        {{"Asti", "--colour-by", "map", "--colour-speed", "0"}, "above 0"},
        {{"Asti", "--colour-by", "map", "--colour", "3"}, "--palette instead"},
    };
    for (const auto& r : refused) {
        const QString out = dir.filePath("refused.png");
        const Outcome run =
            render(r.arguments + QStringList{"--poster", "64x48", "--points", "10k", "-o", out});
        EXPECT_EQ(run.status, 2) << r.mentions;
        EXPECT_TRUE(run.errors.contains(r.mentions)) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << r.mentions;
    }
}

} // namespace
