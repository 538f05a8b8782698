#pragma once

#include "render_command_line.h"

#include <QCommandLineParser>
#include <QStringList>

#include <functional>

namespace kvirla {

// kvirla-render --from counts.exr and --merge PARTS...: a poster from counts
// already drawn, with the look the command line gives over the stored one,
// written as PNG, TIFF or OpenEXR. `files` are the counts files, one for
// --from, the N shares of one poster for --merge. Returns the exit status;
// `interrupts` tells how many times the user asked to stop, and `watching`
// is called once the actions are replayed and interrupts are watched.
int runFromCounts(const QCommandLineParser& parser, const RenderCommandLine& o,
                  const QStringList& files, int threads, bool showProgress,
                  const std::function<int()>& interrupts, const std::function<void()>& watching);

} // namespace kvirla
