#pragma once

#include "actions.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace kvirla {

class TFormen;

// What the user has done in the window since start-up that changes what the
// next run draws, in kvirla-render's action words: the menus' commands,
// "Skapa Fraktal", "RADERA", the foreground colour picked, each new position
// of a scroll bar, the spin button's clicks, the variant chosen. Replayed by
// kvirla-render from the state after start-up, it gives the same picture and
// the same next run.
//
// It listens to the controls' own signals for what the user does, not to the
// changes the program makes itself (a pattern command's colour and view), so
// mouse and keyboard give the same record.
class SessionRecord : public QObject {
    Q_OBJECT
public:
    explicit SessionRecord(TFormen& window);

    const QStringList& words() const { return words_; }

private:
    void add(const QString& word);
    // A bar's handler sets its variable from the position alone, so the
    // positions a bar passes through fold into its last one, as long as
    // nothing else happened in between.
    void moveBar(RenderAction::Kind bar, int position);

    QStringList words_;
    std::optional<RenderAction::Kind> lastBar_;    // the bar the last word moved
    std::optional<RenderAction::Kind> pendingBar_; // the bar the user is moving
};

} // namespace kvirla
