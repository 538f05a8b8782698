/*
 * Builds the main window on the caller's engine state and the four information windows on the main
 * window, which then receives their addresses.
 */
#include "program_windows.h"

#include "pictures.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace kvirla {

ProgramWindows::ProgramWindows(EngineState& state)
    : Formen(state), AboutForm(Formen), aboutf(Formen), SysInfo(Formen), manForm(Formen) {
    Formen.setInformationWindows({&manForm, &aboutf, &SysInfo, &AboutForm});
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
}

} // namespace kvirla
