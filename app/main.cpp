#include "application.h"
#include "engine_state.h"
#include "explorer_window.h"
#include "launcher.h"
#include "memory.h"
#include "picture_saving.h"
#include "poster_saving.h"
#include "program_windows.h"
#include "raw_arguments.h"
#include "session_record.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

namespace {

// Asking for the help or the version needs no screen: the text goes to the
// terminal, even where no display is open.
bool onlyAsksForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* word : {"-h", "--help", "-?", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], word) == 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    kvirla::poster::returnLargeBlocksWhenFreed();
    if (onlyAsksForText(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    kvirla::setUpApplication();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws symmetric chaotic attractors point by point in a window whose texts are Swedish, "
        "and explores them live in a second window. "
        "Between runs it keeps "
        "the poster dialog's last choices, the folders saved to last and the explorer's size "
        "and place, in "
        "~/.config/kvirla/kvirla.conf (Qt's file dialog keeps its own history beside it, in "
        "the same folder); "
        "kvirla-render draws the same pictures without a screen."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption exploreOption(
        QStringLiteral("explore"),
        QStringLiteral("Open the explorer (\"Utforskaren\"), where the picture refines live "
                       "while its values, view and look change: on FILE.png, a picture Kvirla "
                       "wrote, or without a file on the first icon pattern."));
    parser.addOption(exploreOption);
    parser.addPositionalArgument(QStringLiteral("FILE.png"),
                                 QStringLiteral("With --explore: the picture to explore."),
                                 QStringLiteral("[FILE.png]"));
    parser.process(app); // --help and --version end here
    if (const QString unkept = kvirla::firstUnkeptArgument(argc, argv); !unkept.isEmpty()) {
        std::fprintf(stderr, "kvirla: %s\n", qPrintable(kvirla::unkeptArgumentMessage(unkept)));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty() &&
        (!parser.isSet(exploreOption) || parser.positionalArguments().size() > 1)) {
        std::fprintf(stderr, "kvirla: a file is opened with --explore, one at a time\n");
        return 2;
    }

    // The program's engine state: one for the whole run, moved only by what
    // the user does in the main window.
    static kvirla::EngineState engineState;

    kvirla::ProgramWindows windows(engineState);
    // What the user does is kept, so that a saved picture can be made again.
    auto* record = new kvirla::SessionRecord(windows.Formen);
    new kvirla::PictureSaving(windows.Formen, *record);
    new kvirla::PosterSaving(windows.Formen, *record);

    auto* launcher = new kvirla::ExplorerLauncher(windows.Formen, *record);

    windows.Formen.showCentred();
    if (parser.isSet(exploreOption)) {
        kvirla::ExplorerWindow& window = launcher->open();
        if (!parser.positionalArguments().isEmpty()) {
            window.open(parser.positionalArguments().constFirst());
            window.history().clear(); // the file is where its history begins
        }
    }
    return QApplication::exec();
}
