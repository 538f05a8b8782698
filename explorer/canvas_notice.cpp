/*
 * Keeps a text label lying over the foot of its parent widget. Telling a text shows or hides the
 * label, and an event filter on the parent lays it again at every resize.
 */
#include "canvas_notice.h"

#include <QEvent>

#include <algorithm>

namespace kvirla {

CanvasNotice::CanvasNotice(QWidget* canvas) : QLabel(canvas) {
    setObjectName(QStringLiteral("Notice"));
    setWordWrap(true);
    setMargin(6);
    setStyleSheet(QStringLiteral("background: #fff3c4; color: #402000"));
    hide();
    canvas->installEventFilter(this);
}

void CanvasNotice::tell(const QString& text) {
    setText(text);
    setVisible(!text.isEmpty());
    // Laid only after it is shown, since lay() does nothing while the label is hidden.
    lay();
}

QString CanvasNotice::told() const {
    return isHidden() ? QString() : text();
}

bool CanvasNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        lay();
    }
    return QLabel::eventFilter(watched, event);
}

void CanvasNotice::lay() {
    if (isHidden()) {
        return;
    }
    const QWidget& canvas = *parentWidget();
    // The wrapped text never grows past the canvas: 90 pixels of text on a 60-pixel canvas give y
    // 0, not -30.
    const int height = std::min(canvas.height(), heightForWidth(canvas.width()));
    setGeometry(0, canvas.height() - height, canvas.width(), height);
    raise();
}

} // namespace kvirla
