// kvirla-render: the main window without a screen. It replays the user's
// actions from the state right after start-up through the window's own
// handlers and writes the picture the user would see, a trace of every point
// of every plot run, or a poster of the run the window would make next; or
// it searches for new attractors.

#include "actions.h"
#include "application.h"
#include "discover_command.h"
#include "main_window.h"
#include "poster_command_line.h"
#include "poster_progress.h"
#include "program_windows.h"
#include "recipe.h"
#include "render.h"
#include "render_command_line.h"
#include "tool_output.h"
#include "trace_writer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QImage>
#include <QSaveFile>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using kvirla::BadInput;
using kvirla::Failure;
using kvirla::Interrupted;
using kvirla::say;
using kvirla::Success;

// How many times Ctrl-C was pressed.
volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = interrupted + 1;
}

bool openForWriting(QSaveFile& file, const QString& what) {
    if (!file.open(QIODevice::WriteOnly)) {
        say(QStringLiteral("cannot write the %1 \"%2\": %3")
                .arg(what, file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

// Qt's remarks about the offscreen platform (no runtime folder, no window
// manager hints) are not the user's business; its errors still are.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

int threadCount(const QCommandLineParser& parser, const kvirla::RenderCommandLine& o,
                int& threads) {
    threads = int(std::max(1u, std::thread::hardware_concurrency()));
    if (parser.isSet(o.threads)) {
        bool ok = false;
        threads = parser.value(o.threads).toInt(&ok);
        if (!ok || threads < 1 || threads > 256) {
            say(QStringLiteral("--threads \"%1\" is a whole number from 1 to 256")
                    .arg(parser.value(o.threads).left(80)));
            return BadInput;
        }
    }
    return Success;
}

int drawPoster(const kvirla::EngineState& state, kvirla::PosterRequest& request, int threads,
               bool showProgress, const QStringList& recipeWords, const QString& path) {
    kvirla::poster::Progress progress;
    kvirla::poster::Poster result;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        result = kvirla::poster::render(state, request.options, threads, progress);
        finished.store(true);
    });
    kvirla::ProgressLine line(kvirla::poster::pointsFor(request.options), showProgress);
    // An interrupt asks the worker to stop, and the worker is waited for: the
    // file is never written.
    while (!finished.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (interrupted) {
            progress.cancel.store(true);
        }
        line.draw(progress.done.load());
    }
    worker.join();
    line.finish();
    using Status = kvirla::poster::Poster::Status;
    if (result.status == Status::Cancelled || interrupted) {
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    }
    if (result.status == Status::Failed) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        say(QStringLiteral("the orbit failed after %1 points; nothing written").arg(result.drawn));
        return Failure;
    }
    const QImage picture(reinterpret_cast<const uchar*>(result.pixels.data()),
                         request.options.width, request.options.height,
                         qsizetype(request.options.width) * 4, QImage::Format_RGB32);
    const QString why = kvirla::recipe::writePng(picture, recipeWords, path);
    if (!why.isEmpty()) {
        say(QStringLiteral("cannot write the poster \"%1\": %2").arg(path, why));
        return Failure;
    }
    return Success;
}

} // namespace

int main(int argc, char* argv[]) {
    // No screen needed, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    QApplication app(argc, argv);
    kvirla::setUpApplication();
    QCoreApplication::setApplicationName(QStringLiteral("kvirla-render"));
    std::signal(SIGINT, onInterrupt);

    const kvirla::RenderCommandLine o;
    QCommandLineParser parser;
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    o.describe(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        say(parser.errorText());
        return BadInput;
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
    for (const QCommandLineOption& option : {o.output, o.screenshot, o.trace, o.from}) {
        if (parser.isSet(option) && parser.value(option).isEmpty()) {
            say(QStringLiteral("--%1 needs a file name").arg(option.names().constLast()));
            return BadInput;
        }
    }

    // A recipe's words come first, the command line's after them: a later
    // option wins, and actions given here run after the stored ones.
    if (parser.isSet(o.from)) {
        QStringList stored;
        QString why = kvirla::recipe::readPng(parser.value(o.from), stored);
        if (why.isEmpty()) {
            why = o.checkStoredWords(stored);
        }
        if (!why.isEmpty()) {
            say(QStringLiteral("--from \"%1\": not a picture of ours: %2")
                    .arg(parser.value(o.from), why));
            return BadInput;
        }
        QStringList arguments = QCoreApplication::arguments();
        arguments = QStringList{arguments.front()} + stored + arguments.mid(1);
        if (!parser.parse(arguments)) {
            say(parser.errorText());
            return BadInput;
        }
    }

    int threads = 1;
    if (const int status = threadCount(parser, o, threads); status != Success) {
        return status;
    }
    const bool showProgress = !parser.isSet(o.quiet) && isatty(fileno(stderr));
    if (parser.isSet(o.discover)) {
        return kvirla::runDiscover(parser, o, threads, showProgress,
                                   [] { return int(interrupted); });
    }
    for (const QCommandLineOption& option : {o.kind, o.seed, o.sheet, o.found, o.keepPartial}) {
        if (parser.isSet(option)) {
            say(QStringLiteral("--%1 goes with --discover").arg(option.names().constLast()));
            return BadInput;
        }
    }

    kvirla::PosterRequest request;
    if (const QString why = o.poster.read(parser, request); !why.isEmpty()) {
        say(why);
        return BadInput;
    }
    const kvirla::ParsedActions parsed = kvirla::parseRenderActions(parser.positionalArguments());
    if (!parsed.error.isEmpty()) {
        say(parsed.error);
        return BadInput;
    }
    if (request.wanted) {
        if (!parser.isSet(o.output)) {
            say(QStringLiteral("a poster needs -o FILE.png"));
            return BadInput;
        }
        const std::uint64_t memory = kvirla::poster::physicalMemory();
        // Fewer threads where their grids would not fit: the poster is the same.
        threads = kvirla::poster::threadsThatFit(request.options, threads, memory);
        if (threads == 0) {
            say(QStringLiteral("a poster of %1 x %2 with supersample %3 needs %4 bytes; this "
                               "machine has %5")
                    .arg(request.options.width)
                    .arg(request.options.height)
                    .arg(request.options.supersample)
                    .arg(kvirla::poster::bytesNeeded(request.options, 1))
                    .arg(memory));
            return BadInput;
        }
    }

    // The window's picture and the trace are written beside their final names
    // and only put in place when complete, so a failed run leaves no partial
    // file behind. A poster is written only when it is done.
    std::unique_ptr<QSaveFile> pictureFile;
    std::unique_ptr<QSaveFile> traceFile;
    if (parser.isSet(o.output) && !request.wanted) {
        pictureFile = std::make_unique<QSaveFile>(parser.value(o.output));
        if (!openForWriting(*pictureFile, QStringLiteral("picture"))) {
            return Failure;
        }
    }
    std::unique_ptr<kvirla::TraceWriter> trace;
    if (parser.isSet(o.trace)) {
        traceFile = std::make_unique<QSaveFile>(parser.value(o.trace));
        if (!openForWriting(*traceFile, QStringLiteral("trace"))) {
            return Failure;
        }
        trace = std::make_unique<kvirla::TraceWriter>(*traceFile);
    }

    kvirla::EngineState engineState;
    kvirla::ProgramWindows windows(engineState);
    kvirla::TFormen& window = windows.Formen;
    int status = Success;
    window.setErrorReporter([&status](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        status = Failure;
    });
    window.setPlotObserver(trace.get());
    window.showCentred();

    kvirla::ActionReplay replay(window);
    QStringList recipeWords = kvirla::PosterCommandLine::words(request);
    for (const kvirla::RenderAction& action : parsed.actions) {
        if (interrupted) {
            say(QStringLiteral("interrupted; nothing written"));
            return Interrupted;
        }
        const kvirla::ActionReplay::Result result = replay.perform(action);
        using Outcome = kvirla::ActionReplay::Outcome;
        if (result.outcome == Outcome::Refused) {
            say(result.why);
            return BadInput;
        }
        if (result.outcome == Outcome::Unreachable) {
            say(result.why);
            status = Failure;
        }
        recipeWords << action.text;
    }

    if (request.wanted) {
        if (!request.colourIndex) {
            request.options.colour = window.foregroundRgb();
        }
        const int posterStatus = drawPoster(engineState, request, threads, showProgress,
                                            recipeWords, parser.value(o.output));
        if (posterStatus != Success) {
            return posterStatus;
        }
    }
    if (pictureFile) {
        const QString why = kvirla::recipe::writePng(window.picture(), recipeWords, *pictureFile);
        if (!why.isEmpty() || !pictureFile->commit()) {
            say(QStringLiteral("cannot write the picture \"%1\": %2")
                    .arg(pictureFile->fileName(),
                         why.isEmpty() ? pictureFile->errorString() : why));
            return Failure;
        }
    }
    if (parser.isSet(o.screenshot)) {
        const QString path = parser.value(o.screenshot);
        const QString why = kvirla::recipe::writePng(window.grab().toImage(), recipeWords, path);
        if (!why.isEmpty()) {
            say(QStringLiteral("cannot write the screenshot \"%1\": %2").arg(path, why));
            return Failure;
        }
    }
    if (traceFile && !traceFile->commit()) {
        say(QStringLiteral("cannot write the trace \"%1\": %2")
                .arg(traceFile->fileName(), traceFile->errorString()));
        return Failure;
    }
    return status;
}
