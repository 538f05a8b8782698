#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace kvirla {

// The explorer's picture: the refining poster at the screen's own pixels,
// with a line over it when the orbit failed. The wheel zooms about the
// cursor, a drag pans, a double click fits; the arrow keys pan and + and -
// zoom about the centre. The canvas only tells, the window decides.
class ExplorerCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ExplorerCanvas(QWidget* parent = nullptr);

    // A picture of the canvas's size in device pixels.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // The line over the picture; empty hides it.
    void setMessage(const QString& message);
    QString message() const { return message_; }
    // Greys the picture: it is not of the values now asked for.
    void setFailed(bool failed);
    // A rectangle drawn over the picture, in shares of its size (a quilt's
    // cell); an empty one draws nothing.
    void setOutline(const QRectF& shares);
    bool failed() const { return failed_; }
    // The canvas's size in device pixels: what a picture should have.
    QSize pixelSize() const;

    QSize sizeHint() const override { return {800, 600}; }

signals:
    // Zoom by `factor` (above 1: closer) about a point given as a share of
    // the canvas's width and height from its top left corner.
    void zoomed(QPointF at, double factor);
    // Dragged by a share of the canvas's width and height, told at the
    // release; meanwhile the picture follows the hand.
    void panned(QPointF by);
    void fitAsked();
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointF share(QPointF position) const;

    QImage picture_;
    QString message_;
    bool failed_ = false;
    QRectF outline_;
    bool dragging_ = false;
    QPointF pressed_;
    QPointF shown_; // how far the picture is shown moved while dragged
};

} // namespace kvirla
