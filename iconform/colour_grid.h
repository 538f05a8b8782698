#pragma once

#include <QString>
#include <QWidget>

namespace kvirla {

// A 4 x 4 grid of the sixteen palette colours with a foreground and a
// background cell, marked "FG", "BG", or "FB" where they coincide.
//
// Mouse: the left button picks the foreground cell, any other button the
// background cell, and dragging with the button held picks each cell passed
// over. Keyboard: the arrows, Home, End and Space move the focus frame; F makes
// the framed cell the foreground, B the background.
class ColourGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 4;
    static constexpr int Rows = 4;
    static constexpr int Cells = Columns * Rows;

    explicit ColourGrid(QWidget* parent = nullptr);

    int foregroundIndex() const { return foreground_; }
    int backgroundIndex() const { return background_; }
    int focusIndex() const { return focusCell_; }
    // What a cell says of itself: "FG", "BG", "FB" for both, or nothing.
    QString markOf(int index) const;
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);

    // Cell geometry, for painting and for anyone who clicks a cell.
    QRect cellRect(int index) const;
    int cellAt(QPoint pos) const; // -1 outside the cells

    QSize sizeHint() const override;

signals:
    void foregroundChanged(int index);
    // The user chose the foreground, by mouse or keyboard; the program's own
    // choices (a pattern command's colour) do not say this.
    void foregroundPicked(int index);
    void backgroundChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void pickWithButton(Qt::MouseButton button, QPoint pos);
    void moveFocusCell(int index);

    int foreground_ = 0;
    int background_ = 0;
    int focusCell_ = 0;
    Qt::MouseButton dragButton_ = Qt::NoButton;
};

} // namespace kvirla
