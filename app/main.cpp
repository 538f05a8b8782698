#include "application.h"
#include "engine_state.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kvirla::setUpApplication();

    // The program's engine state: one for the whole run, moved only by what
    // the user does in the main window.
    static kvirla::EngineState engineState;

    kvirla::TFormen formen(engineState);
    formen.showCentred();
    return QApplication::exec();
}
