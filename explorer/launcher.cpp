#include "launcher.h"

#include "exploration.h"
#include "explorer_window.h"
#include "main_window.h"
#include "session_record.h"

#include <QEvent>
#include <QMessageBox>

namespace kvirla {

namespace {

// What ending now would lose: the picture explored, the film, or both.
QString lossText(const ExplorerWindow& explorer) {
    const bool picture = explorer.pictureUnsaved(), film = explorer.filmUnsaved();
    const QString lost = picture && film ? QStringLiteral("Det du utforskat och filmen sedan de "
                                                          "sparades sist går förlorade.")
                         : film ? QStringLiteral("Filmen går förlorad: den har ändrats sedan den "
                                                 "sparades sist.")
                                : QStringLiteral("Det du utforskat sedan det sparades sist går "
                                                 "förlorat.");
    return lost + QStringLiteral(" Avsluta ändå?");
}

} // namespace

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
    // Closing the main window ends the program, and the explorer with it;
    // so does closing the explorer once the main window is closed.
    window.installEventFilter(this);
    asker_ = [this] {
        QWidget* over =
            window_.isVisible() || !explorer_ ? static_cast<QWidget*>(&window_) : explorer_.get();
        return QMessageBox::question(over, QStringLiteral("Avsluta Kvirla"), lossText(*explorer_),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

bool ExplorerLauncher::eventFilter(QObject* watched, QEvent* event) {
    const bool mainWindow = watched == &window_;
    const bool explorer = explorer_ && watched == explorer_.get();
    if (event->type() != QEvent::Close || ending_ || !explorer_ || !(mainWindow || explorer)) {
        return QObject::eventFilter(watched, event);
    }
    // Whichever window is the last to close ends the program, and the
    // question comes there; closing the main window with work unsaved asks
    // too, and "Ja" ends it all, a film being drawn with it. Without
    // unsaved work the explorer goes on alone.
    const bool unsaved = explorer_->hasUnsavedWork();
    if (explorer && !mainClosed_) {
        return QObject::eventFilter(watched, event); // the main window goes on
    }
    if (mainWindow && !unsaved && explorer_->isVisible()) {
        mainClosed_ = true;
        return QObject::eventFilter(watched, event);
    }
    if (unsaved && !asker_()) {
        event->ignore();
        return true;
    }
    explorer_->endWork();
    if (mainWindow && explorer_->isVisible()) {
        ending_ = true;
        explorer_->close();
        ending_ = false;
    }
    return QObject::eventFilter(watched, event);
}

ExplorerLauncher::~ExplorerLauncher() = default;

ExplorerWindow& ExplorerLauncher::open() {
    if (!explorer_) {
        explorer_ = std::make_unique<ExplorerWindow>();
        explorer_->installEventFilter(this);
    }
    explorer_->show();
    explorer_->raise();
    explorer_->activateWindow();
    return *explorer_;
}

} // namespace kvirla
