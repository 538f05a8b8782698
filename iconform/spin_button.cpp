/*
 * Draws the two halves and turns mouse, timer and keyboard input into the signals upClick and
 * downClick. A press stores its half in pressed_ and starts the timer; moves update
 * pointerOnPressed_, which both the painting and the repeats read. The release stops the timer and
 * clears both before the last click goes out. The arrow keys emit the signals directly and leave
 * that state alone.
 */
#include "spin_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace kvirla {

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    connect(&repeatTimer_, &QTimer::timeout, this, &SpinButton::repeat);
}

QSize SpinButton::sizeHint() const {
    return {57, 57};
}

QRect SpinButton::halfRect(Half half) const {
    // The lower half takes the odd pixel: a height of 57 gives rows 0 to 27 above and 28 to 56
    // below.
    const int split = height() / 2;
    if (half == Half::Up) {
        return QRect(0, 0, width(), split);
    }
    return QRect(0, split, width(), height() - split);
}

SpinButton::Half SpinButton::halfAt(QPoint pos) const {
    if (halfRect(Half::Up).contains(pos)) {
        return Half::Up;
    }
    if (halfRect(Half::Down).contains(pos)) {
        return Half::Down;
    }
    return Half::None;
}

void SpinButton::clickHalf(Half half) {
    if (half == Half::Up) {
        emit upClick();
    } else if (half == Half::Down) {
        emit downClick();
    }
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Half half : {Half::Up, Half::Down}) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = halfRect(half);
        option.state |= QStyle::State_Raised;
        if (pressed_ == half && pointerOnPressed_) {
            option.state |= QStyle::State_Sunken;
            option.state &= ~QStyle::State_Raised;
        }
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

        // A black triangle of 9 x 6 pixels in the middle of the half.
        const QPoint centre = option.rect.center();
        // In an upper half of 57 x 28 the centre is (28, 13), so left is 24 and top is 11: the
        // base runs from (24, 16) to (32, 16) and the tip is at (28, 12).
        const int left = centre.x() - 4;
        const int top = centre.y() - 2;
        QPolygon triangle;
        if (half == Half::Up) {
            triangle << QPoint(left, top + 5) << QPoint(left + 8, top + 5)
                     << QPoint(left + 4, top + 1);
        } else {
            triangle << QPoint(left, top) << QPoint(left + 8, top) << QPoint(left + 4, top + 4);
        }
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawPolygon(triangle);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = halfAt(event->position().toPoint());
    pointerOnPressed_ = pressed_ != Half::None;
    if (pressed_ != Half::None) {
        repeatTimer_.start(FirstRepeatMs);
    }
    update();
}

void SpinButton::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ == Half::None) {
        return;
    }
    const bool on = halfAt(event->position().toPoint()) == pressed_;
    if (on != pointerOnPressed_) {
        pointerOnPressed_ = on;
        update();
    }
}

void SpinButton::repeat() {
    // The first timeout changes the interval from 400 to 100 ms. The timer runs on while the
    // pointer is off the half, so the clicks resume when it comes back.
    repeatTimer_.setInterval(RepeatMs);
    if (pointerOnPressed_) {
        clickHalf(pressed_);
    }
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ == Half::None) {
        return;
    }
    repeatTimer_.stop();
    // Kept in a local because pressed_ is cleared before the click, so that a slot finds the
    // button already at rest. The release clicks in addition to the repeats: held for 650 ms, a
    // half clicks at 400, 500 and 600 ms and once more here.
    const Half half = pressed_;
    const bool over = halfAt(event->position().toPoint()) == half;
    pressed_ = Half::None;
    pointerOnPressed_ = false;
    update();
    if (over) {
        clickHalf(half);
    }
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        emit upClick();
    } else if (event->key() == Qt::Key_Down) {
        emit downClick();
    } else {
        // The base class ignores the key, which lets it travel on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SpinButton::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void SpinButton::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace kvirla
