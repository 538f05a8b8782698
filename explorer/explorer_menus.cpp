/*
 * Builds the menus once, in the constructor, and afterwards keeps only which detail is chosen.
 * Most items call a function the window handed in. A detail goes another way: choosing one emits
 * detailChosen, and detail_ changes only when the window answers with showDetail.
 */
#include "explorer_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenuBar>
#include <QUndoStack>

namespace kvirla {

namespace {

QAction* named(QAction* action, const char* name, const QKeySequence& keys = {}) {
    action->setObjectName(QString::fromLatin1(name));
    // Without keys the action's shortcut is left alone; redo uses this and gets its two keys
    // afterwards.
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
    }
    return action;
}

} // namespace

ExplorerMenus::ExplorerMenus(QMainWindow& window, QUndoStack& history, Commands commands)
    : QObject(&window) {
    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&Arkiv"));
    named(file->addAction(QStringLiteral("&Öppna…"), this, commands.open), "Open",
          QKeySequence::Open);
    named(file->addAction(QStringLiteral("Spara &bild…"), this, commands.savePicture),
          "SavePicture", QKeySequence::Save);
    named(file->addAction(QStringLiteral("Spara a&ffisch…"), this, commands.savePoster),
          "SavePoster");
    file->addSeparator();
    named(file->addAction(QStringLiteral("Öppna fil&m…"), this, commands.openFilm), "OpenFilm");
    named(file->addAction(QStringLiteral("Spara fi&lmfil…"), this, commands.saveFilm),
          "SaveFilmFile");
    file->addSeparator();
    named(file->addAction(QStringLiteral("&Stäng"), &window, &QWidget::close), "Close",
          QKeySequence(Qt::CTRL | Qt::Key_W));

    QMenu* edit = bar->addMenu(QStringLiteral("&Redigera"));
    // The stack enables and disables these actions itself and adds the name of the step to the
    // text, as in "Ångra utseende".
    QAction* undo = named(history.createUndoAction(&window, QStringLiteral("Ån&gra")), "Undo",
                          QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = named(history.createRedoAction(&window, QStringLiteral("&Gör om")), "Redo");
    // Both keys that programs use for it.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);

    view_ = bar->addMenu(QStringLiteral("&Visa"));
    named(view_->addAction(QStringLiteral("&Anpassa"), this, commands.fit), "Fit",
          QKeySequence(Qt::CTRL | Qt::Key_0));
    named(view_->addAction(QStringLiteral("S&toppa ritandet"), this, commands.stop), "Stop",
          QKeySequence(Qt::Key_Escape));
    QMenu* detail = view_->addMenu(QStringLiteral("&Detalj"));
    // A group is exclusive by default, so choosing one detail unmarks the one before.
    details_ = new QActionGroup(this);
    const struct {
        const char* name;
        std::uint64_t pointsPerPixel;
    } choices[] = {{"&16 punkter per bildpunkt", 16},
                   {"&64 punkter per bildpunkt", 64},
                   {"&256 punkter per bildpunkt", 256},
                   {"&Tills jag stoppar", 0}};
    for (const auto& choice : choices) {
        QAction* action = detail->addAction(QString::fromUtf8(choice.name));
        action->setCheckable(true);
        // Marks the 64 that detail_ starts from, so menu and drawing agree before anything is
        // chosen.
        action->setChecked(choice.pointsPerPixel == detail_);
        action->setData(QVariant::fromValue(choice.pointsPerPixel));
        details_->addAction(action);
        // Connected to triggered, which setChecked does not emit: showDetail can move the mark
        // without asking for another redraw. The number is captured by value because choices is
        // gone once the constructor returns.
        connect(action, &QAction::triggered, this,
                [this, ppp = choice.pointsPerPixel] { emit detailChosen(ppp); });
    }
}

void ExplorerMenus::showDetail(std::uint64_t pointsPerPixel) {
    // Stored as well as marked, since the window reads detail() for the redraw that follows.
    detail_ = pointsPerPixel;
    for (QAction* action : details_->actions()) {
        action->setChecked(action->data().toULongLong() == pointsPerPixel);
    }
}

} // namespace kvirla
