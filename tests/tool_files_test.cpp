// What kvirla-render reads and writes when the input is hostile or the
// outputs are odd: PNGs crafted to cost memory, outputs that are devices,
// FIFOs, other formats or one file twice, runs that fail or are interrupted
// in the middle of their actions. Nothing is clobbered and nothing is
// written by halves.

#include "recipe.h"
#include "render_process.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

using namespace kvirla;
using kvirla::test::bytesOf;
using kvirla::test::filesIn;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// The macro must expand to a string literal, since it is joined to the slash at compile time.
QString corpus(const char* name) {
    return QStringLiteral(KVIRLA_PNG_CORPUS "/") + QLatin1String(name);
}

TEST(ToolFiles, EveryFileGivenToFromIsJudgedByWhatItIs) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    // Opening a FIFO for reading blocks until a writer comes. The tool has to look at the kind of
    // file before it opens it, or this case would hang.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const struct {
        QString file;
        const char* says; // empty: a recipe of ours ("Citrus plot"), made again
    } cases[] = {
        {corpus("claims-2g-tEXt"), "damaged PNG file: a chunk runs past the end"},
        {corpus("claims-2g-zTXt"), "damaged PNG file: a chunk runs past the end"},
        {corpus("claims-2g-iTXt"), "damaged PNG file: a chunk runs past the end"},
        {corpus("claims-2g-sPLT"), "damaged PNG file: a chunk runs past the end"},
        {corpus("recipe-bomb-zTXt"), "its recipe is longer than 1048576 bytes"},
        {corpus("recipe-bomb-iTXt"), "its recipe is longer than 1048576 bytes"},
        {corpus("recipe-bad-crc"), "damaged PNG file: its text chunk fails its checksum"},
        {corpus("recipe-cut-stream"), "damaged PNG file: its text chunk does not inflate"},
        {corpus("no-recipe"), "a PNG file without a Kvirla recipe"},
        {corpus("not-png"), "not a PNG file"},
        {dir.filePath("missing.png"), "there is no such file"},
        {fifo, "not a regular file"},
        {corpus("other-keys-bombs"), ""},
        {corpus("recipe-tEXt"), ""},
        {corpus("recipe-iTXt"), ""},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath("out.png");
        const Outcome run = render({"--from", c.file, "-o", out});
        const std::string name = QFileInfo(c.file).fileName().toStdString();
        // An empty text marks a recipe that must be read and drawn again. The picture then has the
        // window's size, 762 by 514.
        if (*c.says == '\0') {
            EXPECT_EQ(run.status, 0) << name << ": " << run.errors.toStdString();
            EXPECT_EQ(QImage(out).size(), QSize(762, 514)) << name;
            // Removed so that a later case expecting no output does not find this one.
            QFile::remove(out);
            continue;
        }
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.says)))
            << name << ": " << run.errors.toStdString();
        // One line and no more: the reason is told once, and libpng's own messages do not reach
        // the user.
        EXPECT_EQ(run.errors.count('\n'), 1) << name << ": " << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(QLatin1String("libpng"))) << name;
        EXPECT_FALSE(QFile::exists(out)) << name;
    }
}

TEST(ToolFiles, AnOutputThatIsNoRegularFileOrNamesAnotherFormatIsRefusedUntouched) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // A device of our own, never the system's: a fault here replaces a node
    // in the test's folder, not /dev/null. Making one needs root; the FIFO
    // and the folder stand in for it elsewhere.
    const QString device = dir.filePath("null");
    const bool haveDevice =
        mknod(device.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const QString png = dir.filePath("a.png");
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"-o", haveDevice ? device : fifo}, "not a regular file"},
        {{"--trace", haveDevice ? device : dir.path()}, "not a regular file"},
        {{"-o", fifo}, "not a regular file"},
        {{"--trace", fifo}, "not a regular file"},
        {{"--screenshot", dir.path()}, "not a regular file"},
        {{"-o", dir.filePath("bild.jpg")}, ".jpg"},
        {{"-o", png, "--screenshot", dir.path() + "/./a.png"}, "are one file"},
        {{"--poster", "4000x4000", "-o", "/nonexistent-folder/p.png"}, "cannot write"},
    };
    for (const auto& c : cases) {
        const Outcome run = render(c.arguments + QStringList{"Citrus", "plot"});
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.says))) << run.errors.toStdString();
    }
    if (haveDevice) {
        struct stat node {};
        ASSERT_EQ(stat(device.toLocal8Bit().constData(), &node), 0);
        EXPECT_TRUE(S_ISCHR(node.st_mode));
    }
    struct stat pipe {};
    ASSERT_EQ(stat(fifo.toLocal8Bit().constData(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    // Nothing beside the FIFO and the device, which QDir lists as no files.
    EXPECT_EQ(filesIn(dir), 0);
}

// Two outputs that are one file through a link, or an output that is the
// input, are refused before any work: one of them would be silently lost.
// A link at a single output's name is replaced by the file, its target left
// as it was.
TEST(ToolFiles, OutputsAreToldApartByTheFileTheyReachAndALinkIsReplaced) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(name); };
    ASSERT_EQ(render({"Asti", "plot", "-o", at("target.png")}).status, 0);
    const QByteArray targetBytes = bytesOf(at("target.png"));
    for (const auto& [link, to] :
         {std::pair{"y.png", "x.png"}, std::pair{"t.csv", "p.png"}, std::pair{"s.png", "f.txt"},
          std::pair{"l.png", "target.png"}, std::pair{"d.png", "dangling.png"}}) {
        ASSERT_TRUE(QFile::link(at(to), at(link)));
    }
    QFile existing(at("x.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"Citrus", "--poster", "64x64", "-o", at("x.png"), "--screenshot", at("y.png")},
         "are one file"},
        {{"Citrus", "plot", "-o", at("p.png"), "--trace", at("t.csv")}, "are one file"},
        {{"Citrus", "plot", "-o", at("dangling.png"), "--screenshot", at("d.png")}, "are one file"},
        {{"--discover", "2", "--seed", "1", "--found", at("f.txt"), "--sheet", at("s.png")},
         "are one file"},
        {{"--from", at("target.png"), "-o", at("l.png")}, "is the input"},
    };
    for (const auto& c : cases) {
        const Outcome run = render(c.arguments + QStringList{"--quiet"});
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.says))) << run.errors.toStdString();
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
    }
    EXPECT_EQ(bytesOf(at("x.png")), QByteArray());
    EXPECT_FALSE(QFile::exists(at("dangling.png")));
    const Outcome run = render({"Citrus", "plot", "-o", at("l.png")});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(bytesOf(at("target.png")) == targetBytes);
    EXPECT_FALSE(QFileInfo(at("l.png")).isSymLink());
    EXPECT_FALSE(QImage(at("l.png")).isNull());
}

// A write that fails says why in English, whatever the language around
// it: a file that reaches the size limit as a full disk does, and a folder
// that is not there. Nothing is left behind.
TEST(ToolFiles, AWriteThatFailsSaysItsCauseInEnglish) {
    QTemporaryDir dir;
    const struct {
        QStringList arguments;
        const char* cause;
    } cases[] = {
        {{"Citrus", "--poster", "600x600", "-o", dir.filePath("p.png")}, "File too large"},
        {{"Citrus", "--poster", "600x600", "-o", dir.filePath("p.tif")}, "File too large"},
        {{"Citrus", "--poster", "600x600", "-o", dir.filePath("p.exr")}, "File too large"},
        {{"Citrus", "--poster", "60x60", "-o", dir.filePath("none/p.png")},
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LANG", "sv_SE.UTF-8");
        environment.insert("LC_ALL", "sv_SE.UTF-8");
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier([] {
            const rlimit limit{40000, 40000};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(QStringLiteral(KVIRLA_RENDER_PATH), c.arguments + QStringList{"--quiet"});
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.cause;
        EXPECT_NE(process.exitCode(), 0) << c.cause;
        EXPECT_TRUE(errors.contains(QLatin1String(c.cause))) << errors.toStdString();
        EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
    }
    EXPECT_EQ(filesIn(dir), 0);
}

// A recipe whose plot runs a window would refuse is drawn by the tool, and
// said to be long before it is replayed.
TEST(ToolFiles, ALongReplayIsToldBeforeItTakesLong) {
    QTemporaryDir dir;
    const QStringList costly = {"Citrus", "iterations=10000000", "plot", "plot", "plot"};
    const Outcome told = render(costly + QStringList{"-o", dir.filePath("p.png")});
    EXPECT_EQ(told.status, 0) << told.errors.toStdString();
    EXPECT_TRUE(told.errors.contains("3 plot runs take more than 20000000 steps"))
        << told.errors.toStdString();
    const Outcome quiet = render(costly + QStringList{"--quiet", "-o", dir.filePath("q.png")});
    EXPECT_EQ(quiet.errors, "");
}

// A name that is not UTF-8 would be read by Qt with a replacement character
// in it, and written or looked for under that other name: such an argument
// is refused, whichever it is, and nothing is written. The arguments are
// handed over as bytes, as a shell gives them.
TEST(ToolFiles, AnArgumentThatIsNotUtf8IsRefusedAndNothingIsWritten) {
    QTemporaryDir dir;
    const QByteArray tool = KVIRLA_RENDER_PATH, errors = QFile::encodeName(dir.filePath("e.txt"));
    const struct {
        std::vector<QByteArray> arguments;
        const char* shown;
    } cases[] = {
        {{"Citrus", "--poster", "16x16", "-o", "n\xff.png"}, "n\\xff.png"},
        {{"Citrus", "--poster", "16x16", "--palette", "./g\xff.ggr", "-o", "p.png"},
         "./g\\xff.ggr"},
        {{"Citrus\xe4", "-o", "p.png"}, "Citrus\\xe4"},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv = {const_cast<char*>(tool.constData())};
        for (const QByteArray& a : c.arguments) {
            argv.push_back(const_cast<char*>(a.constData()));
        }
        argv.push_back(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(QFile::encodeName(dir.path()).constData()) != 0 ||
                !freopen(errors.constData(), "w", stderr)) {
                _exit(99);
            }
            execv(argv[0], argv.data());
            _exit(98);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.shown;
        const QString said = QString::fromUtf8(bytesOf(dir.filePath("e.txt")));
        EXPECT_TRUE(said.contains(QStringLiteral("\"%1\" is not UTF-8").arg(c.shown)))
            << said.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::Files),
                  QStringList{"e.txt"});
    }
}

// What the tool writes is shared as the user's files are: under umask 022 a
// poster, a trace, a film's frames and its video are 0644, never the
// private mode their temporary files began with.
TEST(ToolFiles, EveryFileWrittenTakesTheUsersUmask) {
    QTemporaryDir dir;
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.setChildProcessModifier([] { ::umask(022); });
        process.start(QStringLiteral(KVIRLA_RENDER_PATH), arguments + QStringList{"--quiet"});
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    run({"Citrus", "plot", "-o", dir.filePath("a.png"), "--trace", dir.filePath("t.csv")});
    run({"Asti", "plot", "-o", dir.filePath("b.png")});
    run({"Citrus", "--poster", "40x30", "-o", dir.filePath("p.tif")});
    QDir(dir.path()).mkdir("f");
    run({"--film", dir.filePath("a.png"), dir.filePath("a.png"), "--poster", "32x32", "--frames",
         "2", "-o", dir.filePath("f/%d.png")});
    QStringList files = {"a.png", "t.csv", "p.tif", "f/1.png", "f/2.png"};
    if (!QStandardPaths::findExecutable("ffmpeg").isEmpty()) {
        run({"--film", dir.filePath("a.png"), dir.filePath("a.png"), "--poster", "32x32",
             "--frames", "2", "-o", dir.filePath("f.gif")});
        files << "f.gif";
    }
    for (const QString& name : files) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &info), 0)
            << name.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0644u) << name.toStdString();
    }
}

TEST(ToolFiles, ARunThatFailsLeavesTheFileItWouldHaveReplaced) {
    QTemporaryDir dir;
    const QString keep = dir.filePath("keep.png");
    const QByteArray before = "not to be replaced";
    // These runs end with status 1, a failure, unlike the status 2 that refused input and outputs
    // get in the tests above.
    for (const QStringList& failing :
         {QStringList{"Citrus", "lambda=1e38", "plot"}, QStringList{"Citrus", "variant=B", "plot"},
          QStringList{"Citrus", "lambda=3", "--poster", "50x50"}}) {
        // Written afresh for each case, so damage done by one run cannot carry over to the next
        // comparison.
        QFile file(keep);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        const Outcome run = render(failing + QStringList{"-o", keep});
        EXPECT_EQ(run.status, 1) << failing.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains("nothing written")) << run.errors.toStdString();
        EXPECT_EQ(bytesOf(keep), before) << failing.join(' ').toStdString();
        // The old file is alone in the folder, so no temporary file was left beside it.
        EXPECT_EQ(filesIn(dir), 1);
    }
}

// The window of a screenshot is drawn by kvirla-screenshot, found beside
// the tool: the same file as ever where it is, and where it is missing one
// clear message and neither output written.
TEST(ToolFiles, AScreenshotIsDrawnBesideTheToolOrRefusedWithoutItsHelper) {
    QTemporaryDir dir;
    const QString alone = dir.filePath("kvirla-render");
    ASSERT_TRUE(QFile::copy(KVIRLA_RENDER_PATH, alone));
    QProcess process;
    process.start(alone, {"-o", dir.filePath("p.png"), "--screenshot", dir.filePath("s.png"),
                          "Citrus", "plot"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("kvirla-screenshot"));
    EXPECT_FALSE(QFile::exists(dir.filePath("p.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("s.png")));

    const QString shot = dir.filePath("s.png");
    const Outcome drawn = render({"--screenshot", shot, "Citrus", "plot", "colour=9"});
    ASSERT_EQ(drawn.status, 0) << drawn.errors.toStdString();
    const QImage window(shot);
    EXPECT_GT(window.height(), 514); // the whole window, its controls too, not its picture
    QStringList words;
    ASSERT_FALSE(recipe::readPng(shot, words));
    EXPECT_TRUE(words.contains("colour=9"));
}

TEST(ToolFiles, ADashWritesThePngToStandardOutput) {
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    ASSERT_EQ(render({"Asti", "plot", "-o", file}).status, 0);
    // The process is started directly because the picture itself arrives on standard output and is
    // needed as raw bytes. QProcess keeps standard error apart, so messages there do not mix with
    // it.
    QProcess process;
    process.start(QStringLiteral(KVIRLA_RENDER_PATH),
                  {"Asti", "--poster", "64x48", "--points", "20000", "-o", "-"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray poster = process.readAllStandardOutput();
    EXPECT_EQ(QImage::fromData(poster).size(), QSize(64, 48));
    QProcess window;
    window.start(QStringLiteral(KVIRLA_RENDER_PATH), {"Asti", "plot", "-o", "-"});
    ASSERT_TRUE(window.waitForFinished(60000));
    // Byte for byte the same as the file written above: any text printed to standard output would
    // spoil the PNG and show here.
    EXPECT_EQ(window.readAllStandardOutput(), bytesOf(file));
}

TEST(ToolFiles, ARecipeTooLongForFromIsRefusedBeforeAnyWork) {
    QTemporaryDir dir;
    const QString out = dir.filePath("p.png");
    // The list constructor repeats the word, giving one more than the limit. Without the check the
    // tool could write a picture that its own --from would then refuse.
    const Outcome run = render(QStringList(recipe::MaxWords + 1, "erase") + QStringList{"-o", out});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.errors.contains("recipe")) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    // At the limit the tool writes, and reads back what it wrote.
    ASSERT_EQ(render(QStringList(recipe::MaxWords, "erase") + QStringList{"-o", out}).status, 0);
    // The words of -o do not count towards the limit, since MaxWords actions together with them
    // still pass.
    EXPECT_EQ(render({"--from", out, "-o", dir.filePath("again.png")}).status, 0);
}

TEST(ToolFiles, CtrlCDuringTheActionsEndsAtOnceAndWritesNothing) {
    QTemporaryDir dir;
    QProcess process;
    process.start(QStringLiteral(KVIRLA_RENDER_PATH),
                  {"Citrus", "iterations=100000000", "plot", "-o", dir.filePath("p.png"), "--trace",
                   dir.filePath("t.csv")});
    // The process has to be running before its id is used: processId gives 0 otherwise, and kill
    // with 0 signals the whole process group of the test.
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(1500); // inside the plot run of a hundred million points
    ::kill(pid_t(process.processId()), SIGINT);
    EXPECT_TRUE(process.waitForFinished(5000));
    // A process that simply dies of the signal is reported as CrashExit. NormalExit shows that the
    // tool caught SIGINT and left by itself, with 130, the shell's 128 plus signal number 2.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(process.readAllStandardError().contains("nothing written"));
    // Neither the picture, nor the trace, nor a temporary file of either may remain.
    EXPECT_EQ(filesIn(dir), 0);
}

} // namespace
