// kvirla-render: the main window without a screen. It replays the user's
// actions from the state right after start-up through the window's own
// handlers and writes the picture the user would see, a trace of every point
// of every plot run, or a poster of the run the window would make next; or
// it searches for new attractors.

#include "actions.h"
#include "background_work.h"
#include "catalogue.h"
#include "chaos_map_command.h"
#include "counts_command.h"
#include "counts_recipe.h"
#include "discover_command.h"
#include "film_command.h"
#include "main_form.h"
#include "memory.h"
#include "number_text.h"
#include "option_text.h"
#include "orbit_colour.h"
#include "output_files.h"
#include "poster_command_line.h"
#include "poster_image.h"
#include "poster_job.h"
#include "poster_plan.h"
#include "poster_progress.h"
#include "quilt_layout.h"
#include "quilt_trace.h"
#include "raw_arguments.h"
#include "recipe.h"
#include "recipe_options.h"
#include "render.h"
#include "render_command_line.h"
#include "replay.h"
#include "sheet_text.h"
#include "threads.h"
#include "tool_output.h"
#include "trace_writer.h"
#include "window_screenshot.h"

#include <QByteArrayView>
#include <QCommandLineParser>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

using kvirla::BadInput;
using kvirla::Failure;
using kvirla::Interrupted;
using kvirla::say;
using kvirla::Success;

// How many times Ctrl-C was pressed.
volatile std::sig_atomic_t interrupted = 0;
// Set while no phase watches `interrupted`: reading the input and running
// the actions (a plot run of a hundred million points cannot be stopped
// from inside). The outputs are then still unnamed temporary files, which
// vanish with the process, so leaving at once writes nothing.
volatile std::sig_atomic_t leaveAtOnce = 1;

void onInterrupt(int) {
    interrupted = interrupted + 1;
    if (leaveAtOnce) {
        static const char message[] = "kvirla-render: interrupted; nothing written\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
        _exit(Interrupted);
    }
}

bool stopAsked() {
    return interrupted > 0;
}

// Qt's remarks about the offscreen platform (no runtime folder, no window
// manager hints) are not the user's business; its errors still are.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", kvirla::printable(message).toLocal8Bit().constData());
    }
}

// The threads asked for, at most one a core: more would only multiply the
// grids in memory, and the picture is the same for any number.
int threadCount(const QCommandLineParser& parser, const kvirla::RenderCommandLine& o,
                int& threads) {
    int asked = 0;
    if (parser.isSet(o.threads)) {
        asked = kvirla::parseWholeNumber<int>(parser.value(o.threads).toStdString()).value_or(0);
        if (asked < 1 || asked > 256) {
            say(QStringLiteral("--threads \"%1\" is a whole number from 1 to 256")
                    .arg(parser.value(o.threads).left(80)));
            return BadInput;
        }
    }
    threads = kvirla::poster::threadsAsked(asked);
    return Success;
}

// Writes a picture with its recipe into its output, giving up at the next
// block once Ctrl-C is pressed: PNG, compressed on `threads` threads.
QString encode(const kvirla::image_files::Pixels& picture, const QStringList& words, QIODevice& out,
               int threads) {
    kvirla::StoppableDevice device(out, stopAsked);
    return kvirla::inEnglish(kvirla::recipe::writePng(picture, words, device, {}, threads));
}

int drawPoster(const kvirla::PosterJob& job, bool showProgress, QIODevice& out) {
    kvirla::poster::Progress progress;
    kvirla::PosterWritten written;
    kvirla::ProgressLine line(kvirla::poster::pointsFor(job.request.options) /
                                  std::uint64_t(job.share.count),
                              showProgress);
    // An interrupt asks the worker to stop, and the worker is waited for: the
    // file is never written, and a write under way fails at its next block.
    kvirla::StoppableDevice device(out, stopAsked);
    kvirla::runInBackground(
        [&] { written = kvirla::drawPosterInto(job, device, progress, stopAsked); },
        [&] {
            if (interrupted) {
                progress.cancel.store(true);
            }
            line.draw(progress.done.load());
        });
    line.finish();
    using Outcome = kvirla::PosterWritten::Outcome;
    switch (written.outcome) {
    case Outcome::OutOfMemory:
        say(kvirla::inEnglish(written.why) + QStringLiteral("; nothing written"));
        return BadInput;
    case Outcome::Interrupted:
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    case Outcome::OrbitFailed:
        say(kvirla::inEnglish(written.why));
        say(QStringLiteral("the orbit failed after %1 points; nothing written").arg(written.drawn));
        return Failure;
    case Outcome::NotWritten:
        say(QStringLiteral("cannot write the poster: %1").arg(kvirla::inEnglish(written.why)));
        return Failure;
    case Outcome::Written:
        break;
    }
    // A view beside the orbit gives a poster of background alone: written
    // as asked, but not without a word.
    if (written.backgroundAlone) {
        say(QStringLiteral("no point of the orbit fell in the view %1; the poster is background "
                           "alone (a view's centre and width are in the orbit's own units)")
                .arg(QString::fromStdString(kvirla::poster::viewText(job.request.options.view))));
    }
    return Success;
}

int run();

// Whether the run draws text: a search's contact sheet labels its
// thumbnails, which takes Qt's GUI and its fonts, loaded from a module of
// their own and started offscreen; every other run needs only Qt's core and
// starts without loading them (the window of a screenshot is drawn by
// kvirla-screenshot). A recipe cannot ask
// for a sheet (--from refuses it), so the command line tells.
bool drawsText(int argc, char* argv[]) {
    constexpr QByteArrayView sheet("--sheet");
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView word(argv[i]);
        if (word == "--") {
            break;
        }
        if (word == sheet ||
            (word.startsWith(sheet) && word.size() > sheet.size() && word[sheet.size()] == '=')) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    kvirla::poster::returnLargeBlocksWhenFreed();
    qInstallMessageHandler(quietQtMessages);
    std::signal(SIGINT, onInterrupt);
    // A file that reaches the size limit (ulimit -f) is a write that fails
    // and is said so, not a process killed with half a file.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::unique_ptr<QCoreApplication> app =
        kvirla::startApplication(argc, argv, drawsText(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("kvirla-render"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVIRLA_VERSION));
    // The C library's messages ("No space left on device") in the tool's
    // English, whatever the environment's language.
    std::setlocale(LC_MESSAGES, "C");
    if (const QString unkept = kvirla::firstUnkeptArgument(argc, argv); !unkept.isEmpty()) {
        say(kvirla::unkeptArgumentMessage(unkept) + QStringLiteral("; nothing written"));
        return BadInput;
    }
    try {
        return run();
    } catch (const std::bad_alloc&) {
        say(kvirla::inEnglish(kvirla::poster::outOfMemory()) + QStringLiteral("; nothing written"));
        return BadInput;
    }
}

namespace {

// What a step of the command decided: go on (nullopt) or leave with this
// status.
using Outcome = std::optional<int>;

// The command line read, and what ends there: help, the version, the lists,
// an option without its file.
Outcome readCommandLine(QCommandLineParser& parser, const kvirla::RenderCommandLine& o,
                        const QStringList& commandLine) {
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    o.describe(parser);
    if (commandLine.size() == 1) {
        std::fprintf(stderr,
                     "usage: kvirla-render [OPTIONS] ACTION... -o picture.png\n"
                     "       kvirla-render --from picture.png [OPTIONS] [ACTION...] -o again.png\n"
                     "       kvirla-render --discover COUNT [--sheet sheet.png]\n"
                     "kvirla-render --help tells more; --list lists the actions.\n");
        return BadInput;
    }
    if (!parser.parse(commandLine)) {
        say(parser.errorText());
        return BadInput;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        parser.process(commandLine); // prints the help with Qt's own options, and exits
    }
    if (parser.isSet(helpOption)) {
        parser.showHelp(Success);
    }
    if (parser.isSet(versionOption)) {
        parser.showVersion();
    }
    if (parser.isSet(o.list)) {
        for (const QString& action : kvirla::renderActionList()) {
            std::printf("%s\n", action.toLocal8Bit().constData());
        }
        return Success;
    }
    if (parser.isSet(o.paletteList)) {
        std::vector<kvirla::Message> skipped;
        const QList<kvirla::gradients::CatalogueEntry> all =
            kvirla::gradients::catalogue(false, &skipped);
        for (const kvirla::Message& why : skipped) {
            say(QStringLiteral("warning: skipped %1").arg(kvirla::inEnglish(why)));
        }
        for (const kvirla::gradients::CatalogueEntry& e : all) {
            std::printf("%s\t%s\t%s\n", e.word.toLocal8Bit().constData(),
                        e.name.toLocal8Bit().constData(),
                        (e.file.isEmpty() ? e.source : e.file).toLocal8Bit().constData());
        }
        return Success;
    }
    for (const QCommandLineOption& option : {o.output, o.screenshot, o.trace, o.from}) {
        if (parser.isSet(option) && parser.value(option).isEmpty()) {
            say(QStringLiteral("--%1 needs a file name").arg(option.names().constLast()));
            return BadInput;
        }
    }
    return std::nullopt;
}

// A picture's recipe laid under the command line, for --from of a picture;
// `fromCounts` says whether the command is one of counts instead.
Outcome layRecipeUnder(QCommandLineParser& parser, const kvirla::RenderCommandLine& o,
                       const QStringList& commandLine, bool& fromCounts) {
    // A film's keyframes are its pictures; a recipe laid over its command
    // line would only make its actions into keyframes' names.
    if (parser.isSet(o.film) && parser.isSet(o.from)) {
        say(QStringLiteral("--from does not go with --film: give the pictures to move between "
                           "as keyframes, after --film"));
        return BadInput;
    }
    // A recipe's words come first, the command line's after them: of an
    // option given twice the later wins, so the line overrides the recipe,
    // and actions given here run after the stored ones.
    // Counts are tone-mapped again, not replayed: their recipe is read by
    // their own command.
    fromCounts = parser.isSet(o.merge) ||
                 (parser.isSet(o.from) && kvirla::counts::namesExr(parser.value(o.from)));
    if (parser.isSet(o.merge) && parser.isSet(o.from)) {
        say(QStringLiteral("--merge takes its counts files as arguments, not --from"));
        return BadInput;
    }
    if (parser.isSet(o.from) && !fromCounts) {
        // The recipe is read by its own reader; the line's parser takes what
        // it read in the line's words, before the line's own.
        QStringList stored;
        kvirla::RecipeWords read;
        kvirla::Message why = kvirla::recipe::readPng(parser.value(o.from), stored);
        if (!why) {
            why = kvirla::readRecipeWords(stored, read);
        }
        if (why) {
            say(QStringLiteral("--from \"%1\": %2")
                    .arg(parser.value(o.from), kvirla::inEnglish(why)));
            return BadInput;
        }
        if (!parser.parse(QStringList{commandLine.front()} + kvirla::optionWords(read.options) +
                          read.actions + commandLine.mid(1))) {
            say(parser.errorText());
            return BadInput;
        }
    }
    return std::nullopt;
}

// The commands of their own: counts made again or merged, the chaos map,
// the film and the search; and the options that go only with one of them.
Outcome runOtherCommand(const QCommandLineParser& parser, const kvirla::RenderCommandLine& o,
                        int threads, bool showProgress, bool fromCounts) {
    if (fromCounts) {
        return kvirla::runFromCounts(
            parser, o,
            parser.isSet(o.merge) ? parser.positionalArguments()
                                  : QStringList{parser.value(o.from)},
            threads, showProgress, [] { return int(interrupted); }, [] { leaveAtOnce = 0; });
    }
    // A share is of a poster's points; the other commands draw their own.
    for (const QCommandLineOption& option : {o.film, o.discover, o.chaosMap}) {
        if (parser.isSet(o.part) && parser.isSet(option)) {
            say(QStringLiteral("--part draws a share of a poster, not of --%1")
                    .arg(option.names().constLast()));
            return BadInput;
        }
    }
    if (parser.isSet(o.chaosMap)) {
        // Until the map watches for Ctrl-C itself, after its actions are
        // replayed, an interrupt leaves at once: nothing is written yet.
        return kvirla::runChaosMap(
            parser, o, threads, showProgress, [] { return int(interrupted); },
            [] { leaveAtOnce = 0; });
    }
    if (parser.isSet(o.film)) {
        if (parser.isSet(o.discover)) {
            say(QStringLiteral("--film and --discover are two different things; give one"));
            return BadInput;
        }
        // The same for the film: its keyframes are replayed before it
        // watches, and before any frame or video is begun.
        return kvirla::runFilm(
            parser, o, threads, showProgress, [] { return int(interrupted); },
            [] { leaveAtOnce = 0; });
    }
    if (const QString stray =
            kvirla::inEnglish(kvirla::RenderCommandLine::strayOption(parser, "film"));
        !stray.isEmpty()) {
        say(stray);
        return BadInput;
    }
    if (parser.isSet(o.discover)) {
        leaveAtOnce = 0; // the search watches for Ctrl-C itself
        return kvirla::runDiscover(parser, o, threads, showProgress,
                                   [] { return int(interrupted); });
    }
    for (const char* command : {"chaos-map", "discover"}) {
        if (const QString stray =
                kvirla::inEnglish(kvirla::RenderCommandLine::strayOption(parser, command));
            !stray.isEmpty()) {
            say(stray);
            return BadInput;
        }
    }
    return std::nullopt;
}

// --part K/N: share K of N of a poster's counts.
Outcome readShare(const QCommandLineParser& parser, const kvirla::RenderCommandLine& o,
                  const kvirla::PosterRequest& request, kvirla::poster::Share& share) {
    if (parser.isSet(o.part)) {
        const QStringList kn = parser.value(o.part).split(QLatin1Char('/'));
        const auto whole = [&](int i) {
            return kn.size() == 2 ? kvirla::parseWholeNumber<int>(kn[i].toStdString()).value_or(0)
                                  : 0;
        };
        const int k = whole(0), n = whole(1);
        if (n < 1 || n > kvirla::poster::MaxShares || k < 1 || k > n) {
            say(QStringLiteral("--part \"%1\" is K/N, share K of N from 1 to %2, such as 2/3")
                    .arg(parser.value(o.part).left(80))
                    .arg(kvirla::poster::MaxShares));
            return BadInput;
        }
        if (!request.wanted || !parser.isSet(o.output) ||
            !kvirla::counts::namesExr(parser.value(o.output))) {
            say(QStringLiteral("--part draws a share of a poster's counts: give --poster and "
                               "-o FILE.exr"));
            return BadInput;
        }
        share = {k - 1, n};
    }
    return std::nullopt;
}

// The poster's colour, layout, threads and, for a quilt, its trace, once
// the actions are replayed.
Outcome preparePoster(kvirla::PosterRequest& request, const kvirla::EngineState& engineState,
                      const kvirla::MainForm& form, int& threads, kvirla::TraceWriter* trace,
                      std::vector<kvirla::poster::Shot>& shots) {
    if (!request.colourNamed()) {
        request.options.colour = form.foregroundRgb();
    }
    // Fewer threads where their grids would not fit: the poster is the same.
    kvirla::PosterPlan plan =
        kvirla::planPoster(request, engineState, threads, kvirla::poster::Drawn::Poster);
    if (plan.refusal) {
        say(kvirla::inEnglish(plan.refusal) + QStringLiteral("; nothing written"));
        return BadInput;
    }
    threads = plan.threads;
    shots = std::move(plan.shots);
    // A quilt draws no plot runs: its trace is the poster's own orbit.
    if (trace && request.options.cell != kvirla::poster::QuiltCell::None) {
        trace->runStarted();
        const kvirla::Message why = kvirla::poster::traceQuiltOrbit(
            engineState, request.options, kvirla::poster::pointsFor(request.options),
            [&](const kvirla::poster::OrbitStep& step) {
                trace->pass(step.pass, step.x, step.y, step.column, step.row, step.drawn);
                return !interrupted;
            });
        if (interrupted) {
            say(QStringLiteral("interrupted; nothing written"));
            return Interrupted;
        }
        if (why) {
            say(QStringLiteral("the poster's orbit fails: %1; nothing written")
                    .arg(kvirla::inEnglish(why)));
            return Failure;
        }
    }
    return std::nullopt;
}

// The window's picture or the poster of the actions, with the trace and
// the screenshot: every output opened first, put in place at the end.
int drawActions(const QCommandLineParser& parser, const kvirla::RenderCommandLine& o,
                kvirla::PosterRequest& request, const kvirla::poster::Share& share, int threads,
                bool showProgress) {
    const kvirla::ParsedActions parsed = kvirla::parseRenderActions(parser.positionalArguments());
    if (parsed.error) {
        say(parsed.error);
        return BadInput;
    }
    // What the files will keep, known now: a recipe that --from would
    // refuse is refused before any work.
    QStringList recipeWords = kvirla::PosterCommandLine::words(request);
    for (const kvirla::RenderAction& action : parsed.actions) {
        recipeWords << action.text;
    }
    if (recipeWords.size() > kvirla::recipe::MaxWords ||
        kvirla::recipe::text(recipeWords).size() > kvirla::recipe::MaxBytes) {
        say(QStringLiteral("the actions are too many to keep in a picture's recipe (at most %1 "
                           "words and %2 bytes); nothing written")
                .arg(kvirla::recipe::MaxWords)
                .arg(kvirla::recipe::MaxBytes));
        return BadInput;
    }
    if (request.wanted) {
        if (!parser.isSet(o.output)) {
            say(QStringLiteral("a poster needs -o FILE.png"));
            return BadInput;
        }
    }

    // Every output is named and opened before any work begins.
    kvirla::OutputFiles outputs(kvirla::inputsOf(parser, o));
    using Format = kvirla::OutputFiles::Format;
    const QString pictureName =
        request.wanted ? QStringLiteral("poster") : QStringLiteral("picture");
    for (const auto& [name, option, format] :
         {std::tuple{pictureName, &o.output, request.wanted ? Format::Poster : Format::Png},
          std::tuple{QStringLiteral("trace"), &o.trace, Format::Text},
          std::tuple{QStringLiteral("screenshot"), &o.screenshot, Format::Png}}) {
        if (parser.isSet(*option)) {
            const QString why = outputs.add(name, option->names().constLast(),
                                            parser.value(*option), format, option == &o.output);
            if (!why.isEmpty()) {
                say(why);
                return BadInput;
            }
        }
    }
    std::unique_ptr<kvirla::TraceWriter> trace;
    if (QIODevice* traceFile = outputs.device(QStringLiteral("trace"))) {
        trace = std::make_unique<kvirla::TraceWriter>(*traceFile);
    }

    kvirla::EngineState engineState;
    kvirla::MainForm form(engineState);
    form.setPlotObserver(trace.get());
    kvirla::ReplayLimits limits;
    // A window would refuse a replay this long; the tool draws it, and says
    // so once before it takes long, so a costly recipe is no silent wait.
    if (!parser.isSet(o.quiet)) {
        limits.onLong = [](qsizetype plots) {
            say(QStringLiteral("the actions' %1 plot runs take more than %2 steps of the map; "
                               "replaying them may take a while (Ctrl-C stops)")
                    .arg(plots)
                    .arg(kvirla::WindowReplaySteps));
        };
    }
    const kvirla::FormReplay replayed = kvirla::replayFromStartUp(form, parsed.actions, limits);
    if (replayed.why) {
        say(kvirla::inEnglish(replayed.why) + QStringLiteral("; nothing written"));
        return replayed.badInput ? BadInput : Failure;
    }

    // From here on every phase watches for Ctrl-C, and the files are put in
    // place only at the end.
    leaveAtOnce = 0;
    if (interrupted) {
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    }
    if (request.wanted) {
        std::vector<kvirla::poster::Shot> shots;
        if (const Outcome ended =
                preparePoster(request, engineState, form, threads, trace.get(), shots)) {
            return *ended;
        }
        const kvirla::PosterJob job{std::move(shots),
                                    request,
                                    recipeWords,
                                    kvirla::posterFileOf(parser.value(o.output)),
                                    share,
                                    threads};
        const int posterStatus = drawPoster(job, showProgress, *outputs.device(pictureName));
        if (posterStatus != Success) {
            return posterStatus;
        }
    } else if (QIODevice* out = outputs.device(pictureName)) {
        if (const QString why = encode(kvirla::formPixels(form), recipeWords, *out, threads);
            !why.isEmpty()) {
            if (!interrupted) {
                say(QStringLiteral("cannot write the picture: %1").arg(why));
                return Failure;
            }
        }
    }
    if (QIODevice* out = outputs.device(QStringLiteral("screenshot"))) {
        if (const QString why = kvirla::writeWindowScreenshot(parser.positionalArguments(),
                                                              recipeWords, *out, stopAsked);
            !why.isEmpty() && !interrupted) {
            say(QStringLiteral("cannot write the screenshot: %1").arg(why));
            return Failure;
        }
    }
    if (interrupted) {
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    }
    if (const QString why = outputs.commitAll(); !why.isEmpty()) {
        say(why);
        return Failure;
    }
    return Success;
}

int run() {
    const kvirla::RenderCommandLine o;
    QCommandLineParser parser;
    const QStringList commandLine = QCoreApplication::arguments();
    if (const Outcome ended = readCommandLine(parser, o, commandLine)) {
        return *ended;
    }
    bool fromCounts = false;
    if (const Outcome ended = layRecipeUnder(parser, o, commandLine, fromCounts)) {
        return *ended;
    }
    int threads = 1;
    if (const int status = threadCount(parser, o, threads); status != Success) {
        return status;
    }
    const bool showProgress = !parser.isSet(o.quiet) && isatty(fileno(stderr));
    if (const Outcome ended = runOtherCommand(parser, o, threads, showProgress, fromCounts)) {
        return *ended;
    }
    kvirla::PosterRequest request;
    if (const QString why = kvirla::inEnglish(o.poster.read(parser, request)); !why.isEmpty()) {
        say(why);
        return BadInput;
    }
    kvirla::poster::Share share;
    if (const Outcome ended = readShare(parser, o, request, share)) {
        return *ended;
    }
    return drawActions(parser, o, request, share, threads, showProgress);
}

} // namespace
