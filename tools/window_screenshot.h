#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

namespace kvirla {

// The main window after `actions`, as a PNG that keeps `recipe`, written to
// `out`: drawn by kvirla-screenshot, the program beside the tool that builds
// the window, so that the tool itself needs no widgets. `stop` is asked
// while it works; where it says so, the helper is ended and nothing is
// written. Returns why it failed, or an empty string.
QString writeWindowScreenshot(const QStringList& actions, const QStringList& recipe, QIODevice& out,
                              const std::function<bool()>& stop);

} // namespace kvirla
