/*
 * Draws the palette cells and turns clicks, drags and keys into a foreground and a background
 * choice. A mouse position becomes a cell index through cellAt, while keys act on the cell that
 * carries the focus frame. Both then go through the two index setters, which store the choice, ask
 * for a repaint and announce the change. foregroundPicked comes from the input handlers alone,
 * after the setter has run.
 */
#include "colour_grid.h"

#include "vga_palette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kvirla {

ColourGrid::ColourGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

QSize ColourGrid::sizeHint() const {
    return {112, 104};
}

QRect ColourGrid::cellRect(int index) const {
    // Cells share the widget's size evenly, the last row and column taking
    // what the division leaves.
    const int column = index % Columns;
    const int row = index / Columns;
    const int left = column * width() / Columns;
    const int top = row * height() / Rows;
    const int right = (column + 1) * width() / Columns;
    const int bottom = (row + 1) * height() / Rows;
    // QRect counts its bottom right corner as inside, hence the -1. At 112 by 104, index 6 (column
    // 2, row 1) runs from (56, 26) to (83, 51).
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int ColourGrid::cellAt(QPoint pos) const {
    // Also keeps a zero width or height out of the divisions below, since an empty rectangle
    // contains no point.
    if (!rect().contains(pos)) {
        return -1;
    }
    const int column = pos.x() * Columns / width();
    const int row = pos.y() * Rows / height();
    return row * Columns + column;
}

void ColourGrid::setForegroundIndex(int index) {
    // The range test keeps foreground_ usable as an index into VgaPalette. Setting the same cell
    // again emits nothing.
    if (index < 0 || index >= Cells || index == foreground_) {
        return;
    }
    foreground_ = index;
    update();
    emit foregroundChanged(index);
}

void ColourGrid::setBackgroundIndex(int index) {
    if (index < 0 || index >= Cells || index == background_) {
        return;
    }
    background_ = index;
    update();
    emit backgroundChanged(index);
}

QString ColourGrid::markOf(int index) const {
    if (index == foreground_ && index == background_) {
        return QStringLiteral("FB");
    }
    if (index == foreground_) {
        return QStringLiteral("FG");
    }
    if (index == background_) {
        return QStringLiteral("BG");
    }
    return {};
}

void ColourGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont markFont = font();
    markFont.setBold(true);
    painter.setFont(markFont);
    for (int i = 0; i < Cells; ++i) {
        const QRect cell = cellRect(i);
        const QColor colour = QColor::fromRgb(VgaPalette[i]);
        painter.fillRect(cell, colour);
        // Set anew for each cell, as the mark of an earlier one may have left the pen white.
        painter.setPen(Qt::black);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));

        const QString mark = markOf(i);
        if (!mark.isEmpty()) {
            // The mark in whichever of black and white stands out on the cell.
            const bool light = qGray(VgaPalette[i]) > 128;
            painter.setPen(light ? Qt::black : Qt::white);
            painter.drawText(cell, Qt::AlignCenter, mark);
        }
    }
    if (hasFocus()) {
        // Dotted in whichever of black and white stands out on the cell, as
        // the marks are: a white frame vanishes on the white cell.
        const bool light = qGray(VgaPalette[focusCell_]) > 128;
        painter.setPen(QPen(light ? Qt::black : Qt::white, 1, Qt::DotLine));
        painter.drawRect(cellRect(focusCell_).adjusted(2, 2, -3, -3));
    }
}

void ColourGrid::pickWithButton(Qt::MouseButton button, QPoint pos) {
    const int cell = cellAt(pos);
    if (cell < 0) {
        return;
    }
    moveFocusCell(cell);
    if (button == Qt::LeftButton) {
        setForegroundIndex(cell);
        // Sent even when the cell was the foreground already, so choosing the same colour again
        // still counts as a pick.
        emit foregroundPicked(cell);
    } else {
        setBackgroundIndex(cell);
    }
}

void ColourGrid::mousePressEvent(QMouseEvent* event) {
    dragButton_ = event->button();
    pickWithButton(dragButton_, event->position().toPoint());
}

void ColourGrid::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no button of its own, so the one last pressed decides what the drag
    // picks. A second button pressed meanwhile takes the drag over.
    if (event->buttons() & dragButton_) {
        pickWithButton(dragButton_, event->position().toPoint());
    }
}

void ColourGrid::moveFocusCell(int index) {
    if (index != focusCell_) {
        focusCell_ = index;
        update();
    }
}

void ColourGrid::keyPressEvent(QKeyEvent* event) {
    // Left and Right stop at the edges of a row: from cell 4, Left stays on 4 and does not go to
    // 3.
    const int column = focusCell_ % Columns;
    switch (event->key()) {
    case Qt::Key_Left:
        moveFocusCell(column > 0 ? focusCell_ - 1 : focusCell_);
        break;
    case Qt::Key_Right:
        moveFocusCell(column < Columns - 1 ? focusCell_ + 1 : focusCell_);
        break;
    case Qt::Key_Up:
        moveFocusCell(focusCell_ >= Columns ? focusCell_ - Columns : focusCell_);
        break;
    case Qt::Key_Down:
        moveFocusCell(focusCell_ < Cells - Columns ? focusCell_ + Columns : focusCell_);
        break;
    case Qt::Key_Home:
        moveFocusCell(0);
        break;
    case Qt::Key_End:
        moveFocusCell(Cells - 1);
        break;
    case Qt::Key_Space:
        // Space alone wraps round, from cell 15 to cell 0.
        moveFocusCell((focusCell_ + 1) % Cells);
        break;
    case Qt::Key_F:
        setForegroundIndex(focusCell_);
        emit foregroundPicked(focusCell_);
        break;
    case Qt::Key_B:
        setBackgroundIndex(focusCell_);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Leaves before accept(), so that a key the grid has no use for can go on to the parent
        // widget.
        return;
    }
    event->accept();
}

void ColourGrid::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void ColourGrid::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace kvirla
