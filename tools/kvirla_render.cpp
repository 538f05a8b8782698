// kvirla-render: the main window without a screen. It replays the user's
// actions from the state right after start-up through the window's own
// handlers and writes the picture the user would see, and if asked a trace of
// every point of every plot run.

#include "application.h"
#include "program_windows.h"
#include "render_actions.h"
#include "trace_writer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSaveFile>

#include <cstdio>
#include <memory>

namespace {

enum ExitStatus { Success = 0, Failure = 1, BadInput = 2 };

void say(const QString& line) {
    std::fprintf(stderr, "kvirla-render: %s\n", line.toLocal8Bit().constData());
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

} // namespace

int main(int argc, char* argv[]) {
    // No screen needed, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    QApplication app(argc, argv);
    kvirla::setUpApplication();
    QCoreApplication::setApplicationName(QStringLiteral("kvirla-render"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Replays actions in Kvirla's main window, from the state right after start-up, and "
        "writes the picture the user would see."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption outputOption(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write the drawing surface (762 x 514) as PNG to <picture.png>."),
        QStringLiteral("picture.png"));
    const QCommandLineOption traceOption(
        QStringLiteral("trace"),
        QStringLiteral("Write every pass of every plot run as CSV to <trace.csv>."),
        QStringLiteral("trace.csv"));
    const QCommandLineOption listOption(QStringLiteral("list"),
                                        QStringLiteral("List the actions and exit."));
    parser.addOption(outputOption);
    parser.addOption(traceOption);
    parser.addOption(listOption);
    parser.addPositionalArgument(
        QStringLiteral("actions"),
        QStringLiteral("Pattern captions, plot, erase, colour=N, zoom+, zoom-, scale=P, x=P, "
                       "y=P, variant=A|B|C|D; run in order."),
        QStringLiteral("ACTION..."));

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
    if (parser.isSet(listOption)) {
        for (const QString& action : kvirla::renderActionList()) {
            std::printf("%s\n", action.toLocal8Bit().constData());
        }
        return Success;
    }

    const kvirla::ParsedActions parsed = kvirla::parseRenderActions(parser.positionalArguments());
    if (!parsed.error.isEmpty()) {
        say(parsed.error);
        return BadInput;
    }
    for (const QCommandLineOption& option : {outputOption, traceOption}) {
        if (parser.isSet(option) && parser.value(option).isEmpty()) {
            say(QStringLiteral("--%1 needs a file name").arg(option.names().constLast()));
            return BadInput;
        }
    }

    // Both files are written beside their final names and only put in place
    // when complete, so a failed run leaves no partial file behind.
    std::unique_ptr<QSaveFile> pictureFile;
    std::unique_ptr<QSaveFile> traceFile;
    if (parser.isSet(outputOption)) {
        pictureFile = std::make_unique<QSaveFile>(parser.value(outputOption));
        if (!openForWriting(*pictureFile, QStringLiteral("picture"))) {
            return Failure;
        }
    }
    std::unique_ptr<kvirla::TraceWriter> trace;
    if (parser.isSet(traceOption)) {
        traceFile = std::make_unique<QSaveFile>(parser.value(traceOption));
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

    for (const kvirla::RenderAction& action : parsed.actions) {
        const QString refused = kvirla::performRenderAction(window, action);
        if (!refused.isEmpty()) {
            say(refused);
            status = Failure;
        }
    }

    if (pictureFile) {
        if (!window.picture().save(pictureFile.get(), "PNG") || !pictureFile->commit()) {
            say(QStringLiteral("cannot write the picture \"%1\": %2")
                    .arg(pictureFile->fileName(), pictureFile->errorString()));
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
