#include "launcher.h"

#include "exploration.h"
#include "explorer_window.h"
#include "main_window.h"
#include "session_record.h"

namespace kvirla {

ExplorerLauncher::ExplorerLauncher(TFormen& window, const SessionRecord& record)
    : QObject(&window), window_(window), record_(record) {
    connect(&window, &TFormen::exploreRequested, this, [this] {
        Exploration next;
        next.actions = record_.words();
        next.look = defaultLook();
        next.look.colourRgb = window_.foregroundRgb();
        next.look.options.colour = *next.look.colourRgb;
        open().explore(next);
    });
}

ExplorerLauncher::~ExplorerLauncher() = default;

ExplorerWindow& ExplorerLauncher::open() {
    if (!explorer_) {
        explorer_ = std::make_unique<ExplorerWindow>();
    }
    explorer_->show();
    explorer_->raise();
    explorer_->activateWindow();
    return *explorer_;
}

} // namespace kvirla
