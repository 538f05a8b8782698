/*
 * Translates navigation keys into slider actions and lets the base class carry them out, so step
 * sizes and limits remain those set on the bar. Painting is the base class's too, with a focus
 * frame added on top.
 */
#include "value_bar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>

namespace kvirla {

ValueBar::ValueBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ValueBar::keyPressEvent(QKeyEvent* event) {
    const bool horizontal = orientation() == Qt::Horizontal;
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Right:
        // An arrow across the bar's direction gives no action and is passed on to the parent
        // below.
        action = horizontal ? SliderSingleStepAdd : SliderNoAction;
        break;
    case Qt::Key_Left:
        action = horizontal ? SliderSingleStepSub : SliderNoAction;
        break;
    case Qt::Key_Down:
        action = horizontal ? SliderNoAction : SliderSingleStepAdd;
        break;
    case Qt::Key_Up:
        action = horizontal ? SliderNoAction : SliderSingleStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    if (action == SliderNoAction) {
        event->ignore();
        return;
    }
    triggerAction(action);
    event->accept();
}

void ValueBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // A dotted frame just inside the bar, as the colour grid marks its
    // focused cell: the style's own focus tint is too faint to see on a bar.
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // An outline drawn with a 1-pixel pen reaches one pixel beyond the rectangle's width and
    // height, hence -2: on a bar 100 wide it runs from column 1 to 98, leaving one free at either
    // side.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace kvirla
