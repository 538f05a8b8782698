#pragma once

#include "about.h"
#include "engine_state.h"
#include "finfo.h"
#include "main_window.h"
#include "mform.h"
#include "sinfo.h"

namespace kvirla {

// The program's five windows, created once in this order, each hidden and
// each running its creation handler, and living until the program ends. The
// information windows read the main window's place while it still stands at
// (0, 0), before it is first shown.
class ProgramWindows {
public:
    explicit ProgramWindows(EngineState& state);

    TFormen Formen;
    TAboutForm AboutForm;
    Taboutf aboutf;
    TSysInfo SysInfo;
    TmanForm manForm;
};

} // namespace kvirla
