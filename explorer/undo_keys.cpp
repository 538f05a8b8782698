#include "undo_keys.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace kvirla {

namespace {

class UndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
                event->ignore(); // not the field's: the window's shortcut runs
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepUndoKeysForWindow(QWidget& window) {
    auto* keys = new UndoKeys(&window);
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
        field->installEventFilter(keys);
    }
    // A spin box hands its keys to its field directly, past the field's
    // filters: the box itself is watched too.
    for (QAbstractSpinBox* box : window.findChildren<QAbstractSpinBox*>()) {
        box->installEventFilter(keys);
    }
}

} // namespace kvirla
