#pragma once

#include "render_command_line.h"

#include <QCommandLineParser>

#include <functional>

namespace kvirla {

// kvirla-render --discover: checks its options, searches, and writes the
// list of finds and the contact sheet. Returns the exit status.
// `interrupts` tells how many times the user asked to stop: the first stops
// the search; with --keep-partial the finds so far are still written, and a
// second one gives up the sheet being drawn of them.
int runDiscover(const QCommandLineParser& parser, const RenderCommandLine& o, int threads,
                bool showProgress, const std::function<int()>& interrupts);

} // namespace kvirla
