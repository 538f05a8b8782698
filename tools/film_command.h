#pragma once

#include "render_command_line.h"

#include <QCommandLineParser>

#include <functional>

namespace kvirla {

// kvirla-render --film: the frames between keyframes, as numbered PNGs or a
// video. `interrupts` tells how many times Ctrl-C was pressed. Returns the
// exit status.
int runFilm(const QCommandLineParser& parser, const RenderCommandLine& o, int threads,
            bool showProgress, const std::function<int()>& interrupts,
            const std::function<void()>& watching);

} // namespace kvirla
