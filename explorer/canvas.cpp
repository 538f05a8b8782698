#include "canvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace kvirla {

ExplorerCanvas::ExplorerCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Canvas"));
    // Qt no longer clears the background, so paintEvent must cover the whole widget itself; its
    // black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Bilden"));
}

void ExplorerCanvas::setPicture(const QImage& picture) {
    picture_ = picture;
    // At ratio 2 a picture 1600 pixels wide counts as 800 logical ones and fills an 800 wide
    // canvas unscaled.
    picture_.setDevicePixelRatio(devicePixelRatioF());
    shown_ = {};
    update();
}

void ExplorerCanvas::setMessage(const QString& message) {
    message_ = message;
    update();
}

void ExplorerCanvas::setFailed(bool failed) {
    failed_ = failed;
    // No picture comes to take the dragged one's place: it goes back to
    // where it was drawn, greyed, rather than staying where the hand left it.
    if (failed) {
        shown_ = {};
    }
    update();
}

QSize ExplorerCanvas::pixelSize() const {
    const double ratio = devicePixelRatioF();
    return {std::max(1, int(std::lround(width() * ratio))),
            std::max(1, int(std::lround(height() * ratio)))};
}

// Not clamped: a drag that leaves the canvas gives shares below 0 or above 1.
QPointF ExplorerCanvas::share(QPointF position) const {
    return {position.x() / std::max(1, width()), position.y() / std::max(1, height())};
}

void ExplorerCanvas::setOutline(const QRectF& shares) {
    if (shares != outline_) {
        outline_ = shares;
        update();
    }
}

void ExplorerCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!picture_.isNull()) {
        // A picture of another size (the canvas was resized and the new one
        // is still being drawn) is shown scaled, to the canvas's width.
        const QSizeF logical = picture_.deviceIndependentSize();
        const double scale = logical.width() > 0 ? width() / logical.width() : 1;
        const QRectF target(shown_.x() * width(), shown_.y() * height(), logical.width() * scale,
                            logical.height() * scale);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != 1);
        painter.drawImage(target, picture_);
        if (!outline_.isEmpty()) {
            // Dashed in white over black, seen on any picture.
            const QRectF cell(target.x() + outline_.x() * target.width(),
                              target.y() + outline_.y() * target.height(),
                              outline_.width() * target.width(),
                              outline_.height() * target.height());
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 1));
            painter.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
            painter.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    if (failed_) {
        painter.fillRect(rect(), QColor(64, 64, 64, 200));
    }
    if (hasFocus()) {
        // Where the keys go, seen: a thin frame in the style's highlight.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    if (!message_.isEmpty()) {
        const QRect band(0, 0, width(), fontMetrics().height() * 2 + 8);
        painter.fillRect(band, QColor(120, 0, 0, 220));
        painter.setPen(Qt::white);
        painter.drawText(band.adjusted(8, 4, -8, -4), Qt::AlignVCenter | Qt::TextWordWrap,
                         message_);
    }
}

void ExplorerCanvas::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units: 240 gives a factor of 1.5625, -120 gives 0.8. Part notches
    // multiply up to the same zoom as whole ones.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) {
        emit zoomed(share(event->position()), std::pow(1.25, notches));
    }
    event->accept();
}

void ExplorerCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        pressed_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void ExplorerCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // Measured from the press, not from the last move, so nothing adds up from event to event.
        const QPointF by = share(event->position()) - share(pressed_);
        shown_ = by; // the old picture follows the hand until the new one comes
        update();
    }
}

void ExplorerCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        // A click that did not move is no drag: the view stays, fitted or not.
        if ((event->position() - pressed_).manhattanLength() < QApplication::startDragDistance()) {
            shown_ = {};
            update();
            return;
        }
        emit panned(share(event->position()) - share(pressed_));
    }
}

void ExplorerCanvas::keyPressEvent(QKeyEvent* event) {
    // The keys do what the hand does: a tenth of the canvas a press.
    constexpr double Step = 0.1;
    switch (event->key()) {
    case Qt::Key_Left:
        // The picture moves right, as if dragged that way, which brings what lies to the left into
        // view.
        emit panned({Step, 0});
        break;
    case Qt::Key_Right:
        emit panned({-Step, 0});
        break;
    case Qt::Key_Up:
        emit panned({0, Step});
        break;
    case Qt::Key_Down:
        emit panned({0, -Step});
        break;
    case Qt::Key_Plus:
        emit zoomed({0.5, 0.5}, 1.25);
        break;
    case Qt::Key_Minus:
        emit zoomed({0.5, 0.5}, 1 / 1.25);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ExplorerCanvas::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void ExplorerCanvas::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

// Does not call the base class, which would treat this as another press; dragging_ stays false and
// the release that follows pans nothing.
void ExplorerCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit fitAsked();
    }
}

void ExplorerCanvas::resizeEvent(QResizeEvent*) {
    emit resized();
}

} // namespace kvirla
