#pragma once

#include "render_command_line.h"

#include <QCommandLineParser>

#include <functional>

namespace kvirla {

// kvirla-render --chaos-map: replays the actions, checks the axes and the
// cells, draws the map and writes it with its recipe. Returns the exit
// status; `interrupts` tells how many times the user asked to stop.
int runChaosMap(const QCommandLineParser& parser, const RenderCommandLine& o, int threads,
                bool showProgress, const std::function<int()>& interrupts,
                const std::function<void()>& watching);

} // namespace kvirla
