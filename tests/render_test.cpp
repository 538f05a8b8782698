// kvirla-render as a user runs it, and its replay in this process.

#include "actions.h"
#include "main_form.h"
#include "render_process.h"
#include "replay.h"
#include "trace_writer.h"
#include "widget_replay.h"
#include "window_fixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kvirla;
using kvirla::test::Outcome;
using kvirla::test::render;

namespace {

// The same replay inside this process, with a window and engine of its own.
QByteArray replayHere(const QStringList& actions) {
    // The words are read before any window is built. A false error means every word was
    // understood, and english() puts the message into the failure output when one was not.
    const ParsedActions parsed = parseRenderActions(actions);
    EXPECT_FALSE(parsed.error) << english(parsed.error);
    EngineState state;
    // The window works on the caller's EngineState, so state is declared first and outlives it.
    // Each call makes both afresh, so nothing carries over from one replay to the next.
    TFormen window(state);
    test::failOnErrors(window);
    QBuffer trace;
    trace.open(QIODevice::WriteOnly);
    TraceWriter writer(trace);
    // The observer is set before the first action, so that the trace holds the first plot from its
    // pass 0.
    window.setPlotObserver(&writer);
    test::WidgetReplay replay(window);
    for (const RenderAction& action : parsed.actions) {
        // Each action must succeed. One that was skipped or refused would shorten the trace, and
        // the comparison would then fail without saying why.
        EXPECT_FALSE(replay.perform(action).why);
    }
    return trace.data();
}

// Four plots with changes between them: a colour and a position before the second, a zoom before
// the third, an erase before the fourth. The zoom follows Citrus because the control is hidden
// after Asti, where "zoom+" fails.
const QStringList Sequence = {"Asti",   "plot",  "colour=9", "x=-100", "Kashmir",     "plot",
                              "Citrus", "zoom+", "plot",     "erase",  "Inre Rymden", "plot"};

TEST(Render, TheSameActionsGiveTheSameTraceInEveryRunAndProcess) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.csv"), b = dir.filePath("b.csv");
    // Only a trace is asked for here: a run needs no picture output to be replayed in full.
    ASSERT_EQ(render(QStringList{"--trace", a} + Sequence).status, 0);
    ASSERT_EQ(render(QStringList{"--trace", b} + Sequence).status, 0);
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    const QByteArray first = fa.readAll();
    EXPECT_EQ(first, fb.readAll());
    const QByteArray here = replayHere(Sequence);
    // A second replay in the same process would differ if the first window left anything behind,
    // such as a static counter or an unreset generator. Two child processes could not show that.
    EXPECT_EQ(here, replayHere(Sequence));
    EXPECT_EQ(here, first);
    // 4 runs: 30001 + 10001 + 10001 + 50001 passes and a header.
    EXPECT_EQ(first.count('\n'), 1 + 30001 + 10001 + 10001 + 50001);
}

TEST(Render, WritesThePictureAndTheTraceOfTheStartUpIcon) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("p.png"), trace = dir.filePath("t.csv");
    const Outcome run = render({"-o", picture, "--trace", trace, "plot"});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const QImage image(picture);
    EXPECT_EQ(image.size(), QSize(762, 514));
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file ends in a newline, so split gives an empty last element: a header, 10001 passes and
    // that element make 10003.
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines[0], "run,pass,X,Y,px,py,drawn");
    EXPECT_EQ(lines.size(), 1 + 10001 + 1);
    const QList<QByteArray> first = lines[1].split(',');
    ASSERT_EQ(first.size(), 7);
    EXPECT_EQ(first[0], "0");
    EXPECT_EQ(first[1], "0");
    EXPECT_EQ(first[2].size(), 12);
    // Upper-casing the field must leave it as it is, so that the same value always has one
    // spelling and traces can be compared byte for byte.
    EXPECT_EQ(first[2], first[2].toUpper());
    EXPECT_EQ(first[6], "0");
    // The header is lines[0], so pass n stands at lines[n + 1]: lines[51] is pass 50, still not
    // drawn, and lines[52] is the next pass, which is.
    EXPECT_TRUE(lines[51].endsWith(",0"));
    EXPECT_TRUE(lines[52].endsWith(",1")); // pass 51
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison adds 0 or 1. Only full yellow counts, so a blended or rescaled
            // picture would fall short.
            yellow += image.pixel(x, y) == qRgb(255, 255, 0);
        }
    }
    // This is a lower bound and not the number of passes, since several passes can land on one
    // pixel.
    EXPECT_GT(yellow, 2000);
}

TEST(Render, UnderstandsCaptionsAsAUserWritesThem) {
    const QStringList spellings = {"  santa chiara ", "SNÖYXAN",  "Hybrid Fuchsia", "bländaren",
                                   "variant=b",       "kattögon", "Cats Eyes"};
    const ParsedActions parsed = parseRenderActions(spellings);
    EXPECT_FALSE(parsed.error) << english(parsed.error);
    // One action for each word: none is dropped and none is split at its inner space. The cast
    // matches the unsigned size on the other side.
    EXPECT_EQ(parsed.actions.size(), std::size_t(spellings.size()));
    // The sum below comes to 93 lines. A new command, pattern or action changes the list and so
    // this number.
    const Outcome list = render({"--list"});
    EXPECT_EQ(list.status, 0);
    // Menu commands, gallery icons, gallery quilts by both their names,
    // control actions, values.
    EXPECT_EQ(list.output.split('\n', Qt::SkipEmptyParts).size(), 23 + 14 + 2 * 14 + 9 + 19);
    EXPECT_TRUE(list.output.contains("HybridFuchsia\n"));
}

TEST(Render, RefusesBadInputAndWritesNothing) {
    // Each word is refused with a message that helps to put it right: the nearest caption or the
    // allowed range. "y=226" lies one past the upper end.
    const struct {
        QStringList actions;
        const char* mentions;
    } cases[] = {
        {{"citron"}, "Citrus"},
        {{"plot", "colour=16"}, "0 to 15"},
        {{"scale=0"}, "1 to 700"},
        {{"x=abc"}, "not a whole number"},
        {{"y=226"}, "-275 to 225"},
        {{"variant=E"}, "A, B, C or D"},
        {{QString(5000, 'q')}, "unknown action"},
        {{""}, "unknown action"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString picture = dir.filePath("p.png");
        // The picture path itself can be written, so a missing file is due to the refused word. In
        // the second case a good "plot" comes first and must still leave nothing.
        const Outcome run = render(QStringList{"-o", picture} + c.actions);
        EXPECT_EQ(run.status, 2) << c.mentions;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.mentions))) << run.errors.toStdString();
        // One newline means one line of message, even for the word of 5000 letters.
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(picture));
    }
}

TEST(Render, AnUnwritableFileIsRefusedAndAHiddenControlIsAFailureThatWritesNothing) {
    // Outputs are tried before any work: a path that cannot be written is
    // input that cannot be done.
    const Outcome noFolder = render({"-o", "/nonexistent-folder/p.png", "plot"});
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_TRUE(noFolder.errors.contains("cannot write the picture"));

    QTemporaryDir dir;
    const QString picture = dir.filePath("p.png");
    // Three ways a trace cannot be opened: its folder does not exist, its parent is a plain file,
    // and the path is itself a folder.
    for (const QString& trace : {QStringLiteral("/nonexistent-folder/t.csv"),
                                 QStringLiteral("/etc/passwd/t.csv"), dir.path()}) {
        const Outcome noTrace = render({"-o", picture, "--trace", trace, "plot"});
        EXPECT_EQ(noTrace.status, 2) << trace.toStdString();
        EXPECT_TRUE(noTrace.errors.contains("trace")) << trace.toStdString();
        EXPECT_FALSE(QFile::exists(picture)); // no partial output of any kind
    }
    // The whole folder is listed, so a temporary file left under another name would be found too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);

    const Outcome noValue = render({"plot", "-o"});
    EXPECT_EQ(noValue.status, 2);

    // All three words are understood, so this is not status 2. The replay fails at the hidden
    // control, and that gives status 1.
    const Outcome hidden = render({"-o", picture, "Asti", "zoom+", "plot"});
    EXPECT_EQ(hidden.status, 1);
    EXPECT_TRUE(hidden.errors.contains("zoom+")) << hidden.errors.toStdString();
    EXPECT_FALSE(QFile::exists(picture)); // a run that fails writes nothing
}

TEST(Render, AnEngineErrorEndsTheReplayWithItsMessage) {
    // No sequence of clicks drives the catalogue into an error, so the state is
    // pushed there by hand; the replay then meets it as the window would, and
    // the window's handler boundary reports it alike.
    const ParsedActions parsed = parseRenderActions({"plot", "Citrus", "plot"});
    EngineState state;
    MainForm form(state);
    form.create();
    // The zoom is set after create(), so that building the form cannot overwrite it. The form
    // reads the same state object and meets the value at the first plot.
    state.Zoom = 1e30L;
    const FormReplay replayed = replayOn(form, parsed.actions);
    EXPECT_EQ(english(replayed.why), "Invalid floating point operation");
    // The words were good and the engine failed, so the caller can tell this from input to be
    // refused.
    EXPECT_FALSE(replayed.badInput);
    EXPECT_TRUE(replayed.done.isEmpty()); // nothing after the error was done
    EXPECT_GT(state.Zoom.value(), 1e29L); // Citrus, after it, never ran

    EngineState shown;
    TFormen window(shown);
    QStringList reported;
    window.setErrorReporter([&](const QString& m) { reported << m; });
    shown.Zoom = 1e30L;
    // click() runs the handler before it returns, so the message is already in the list when it is
    // checked.
    window.findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(reported, QStringList{"Invalid floating point operation"});
}

TEST(Render, AScreenshotShowsTheWholeWindow) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("w.png");
    ASSERT_EQ(render({"--screenshot", shot, "Citrus", "plot"}).status, 0);
    const QImage image(shot);
    EXPECT_EQ(image.width(), 762);
    // The surface is 514 high at the bottom of the shot, and the rest is menu bar. Positions are
    // therefore taken from the bottom: in a shot 540 high the copy starts at 540 - 514 + 8 = 34.
    EXPECT_GT(image.height(), 514); // the menu bar above the drawing surface
    // The colour grid's white cell, where the window shows it.
    EXPECT_GT(image.copy(QRect(624, image.height() - 514 + 8, 112, 104))
                  .convertToFormat(QImage::Format_RGB32)
                  .pixelColor(100, 95)
                  .lightness(),
              200);
}

TEST(Render, TheWordsTheWindowWritesReadBackAsTheSameActions) {
    using Kind = RenderAction::Kind;
    // Kinds without a number carry 0. For the others the values include range ends, such as 15 for
    // a colour, 700 for the scale and 225 for Y, where an off-by-one in reading would show.
    const struct {
        Kind kind;
        int value;
    } cases[] = {{Kind::Plot, 0},    {Kind::Erase, 0},   {Kind::ZoomUp, 0}, {Kind::ZoomDown, 0},
                 {Kind::Colour, 15}, {Kind::Scale, 700}, {Kind::X, -300},   {Kind::Y, 225},
                 {Kind::Variant, 1}, {Kind::Variant, 4}};
    for (const auto& c : cases) {
        const QString word = actionWord(c.kind, c.value);
        const ParsedActions parsed = parseRenderActions({word});
        ASSERT_FALSE(parsed.error) << word.toStdString();
        EXPECT_EQ(parsed.actions[0].kind, c.kind) << word.toStdString();
        EXPECT_EQ(parsed.actions[0].value, c.value) << word.toStdString();
    }
    // A caption as the menu holds it, with an ampersand and a trailing space, must still lead back
    // to its menu item.
    const ParsedActions pattern = parseRenderActions({patternWord("Hybrid&Fuchsia ")});
    ASSERT_FALSE(pattern.error);
    EXPECT_EQ(pattern.actions[0].patternItem, "Fafne1");
}

TEST(Render, ExitStatusesAsTheHelpSaysThem) {
    // 0 is a run that did what was asked, 2 is input refused, and 1 is good input whose replay
    // failed.
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"--help"}, 0},         {{"--version"}, 0},
        {{"--list"}, 0},         {{"Citrus", "plot"}, 0},
        {{"-o", "", "plot"}, 2}, {{"--trace", "", "plot"}, 2},
        {{"plot", "-o"}, 2},     {{"--no-such-option"}, 2},
        {{"colour=16"}, 2},      {{"-o", "/nonexistent-folder/p.png", "plot"}, 2},
        {{"Asti", "zoom+"}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render(c.arguments).status, c.status) << c.arguments.join(' ').toStdString();
    }
}

} // namespace
