#include "canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace kvirla {

ExplorerCanvas::ExplorerCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Canvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Bilden"));
}

void ExplorerCanvas::setPicture(const QImage& picture) {
    picture_ = picture;
    picture_.setDevicePixelRatio(devicePixelRatioF());
    shown_ = {};
    update();
}

void ExplorerCanvas::setMessage(const QString& message) {
    message_ = message;
    update();
}

QSize ExplorerCanvas::pixelSize() const {
    const double ratio = devicePixelRatioF();
    return {std::max(1, int(std::lround(width() * ratio))),
            std::max(1, int(std::lround(height() * ratio)))};
}

QPointF ExplorerCanvas::share(QPointF position) const {
    return {position.x() / std::max(1, width()), position.y() / std::max(1, height())};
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
        const QPointF by = share(event->position()) - share(pressed_);
        shown_ = by; // the old picture follows the hand until the new one comes
        update();
    }
}

void ExplorerCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        emit panned(share(event->position()) - share(pressed_));
    }
}

void ExplorerCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit fitAsked();
    }
}

void ExplorerCanvas::resizeEvent(QResizeEvent*) {
    emit resized();
}

} // namespace kvirla
