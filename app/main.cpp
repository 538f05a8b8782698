#include "application.h"
#include "engine_state.h"
#include "program_windows.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kvirla::setUpApplication();

    // The program's engine state: one for the whole run, moved only by what
    // the user does in the main window.
    static kvirla::EngineState engineState;

    kvirla::ProgramWindows windows(engineState);
    windows.Formen.showCentred();
    return QApplication::exec();
}
