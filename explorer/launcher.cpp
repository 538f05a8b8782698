#include "launcher.h"

#include "exploration.h"
#include "explorer_window.h"
#include "main_window.h"
#include "session_record.h"

#include <QEvent>
#include <QMessageBox>

namespace kvirla {

ExplorerLauncher::ExplorerLauncher(TFormen& window, const SessionRecord& record)
    : QObject(&window), window_(window), record_(record) {
    connect(&window, &TFormen::exploreRequested, this, [this] {
        Exploration next;
        next.actions = record_.words();
        next.look = defaultLook();
        next.look.colourRgb = window_.foregroundRgb();
        next.look.options.colour = *next.look.colourRgb;
        // An explorer already used keeps its work: the main window's run
        // comes as a step of undo, and what was explored is one Ctrl+Z away.
        const bool used = explorer_ != nullptr;
        ExplorerWindow& explorer = open();
        if (used) {
            explorer.takeUp(next, QStringLiteral("huvudfönstret"));
        } else {
            explorer.explore(next);
        }
    });
    // Closing the main window ends the program, and the explorer with it.
    window.installEventFilter(this);
    asker_ = [&window] {
        return QMessageBox::question(
                   &window, QStringLiteral("Avsluta Kvirla"),
                   QStringLiteral("Det du utforskat sedan det sparades sist går förlorat. "
                                  "Avsluta ändå?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
}

bool ExplorerLauncher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close && explorer_ &&
        !explorer_->history().isClean() && !asker_()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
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
