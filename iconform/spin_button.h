#pragma once

#include <QTimer>
#include <QWidget>

namespace kvirla {

// Two buttons in one, an upper half with an up-pointing triangle and a lower
// half with a down-pointing one. A click counts when the mouse is released
// over the half it was pressed on; holding a half repeats its click, the first
// time 400 ms after the press and then every 100 ms while the pointer stays on
// it. With the focus, the Up and Down keys click the halves.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int FirstRepeatMs = 400;
    static constexpr int RepeatMs = 100;

    explicit SpinButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void upClick();
    void downClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Half { None, Up, Down };

    Half halfAt(QPoint pos) const;
    QRect halfRect(Half half) const;
    void clickHalf(Half half);
    void repeat();

    Half pressed_ = Half::None;
    bool pointerOnPressed_ = false;
    QTimer repeatTimer_;
};

} // namespace kvirla
