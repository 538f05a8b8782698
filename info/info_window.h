#pragma once

#include <QWidget>

class QLabel;

namespace kvirla {

// What the four information windows share: a black top-level window that the
// main window shows and brings to the front, that "OK" and the close box only
// hide, and that does not keep the program running. Their controls were laid
// out at 120 pixels per inch; positions, sizes and fonts are scaled to the
// screen when the window is built, while the window's own size stays as set.
class InfoWindow : public QWidget {
    Q_OBJECT
protected:
    // Places the window at (mainWindow's left + 50, top + 100), where the
    // main window still stands at (0, 0) during start-up. The size is the
    // outer size the window was designed for; the frame of the desktop is
    // taken from it as for the main window.
    InfoWindow(const QString& objectName, const QString& caption, const QWidget& mainWindow,
               QSize outerSize, bool fixedSize);

    double scale() const { return scale_; }
    int scaled(int pixels) const;
    QRect scaledRect(int left, int top, int width, int height) const;
    QFont sans(int pixelHeight, bool bold = false) const;
    QFont serif(int pixelHeight, bool bold = false) const;

    template <typename W>
    W* place(W* widget, const char* name, int left, int top, int width, int height) {
        widget->setObjectName(QLatin1String(name));
        widget->setGeometry(scaledRect(left, top, width, height));
        return widget;
    }

    // A label that sizes itself to its text from its place.
    QLabel* label(const char* name, const QString& text, QRect place, const QFont& font,
                  const QColor& colour);

    // The pictures are drawn only when the window is first shown, so that
    // start-up does not wait for them.
    virtual void drawPictures() {}
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double scale_ = 1.0;
    bool picturesDrawn_ = false;
};

// Client size of a window whose outer size is given, with the frame the
// windows were designed with: 4 pixels each side and a 19-pixel caption.
QSize clientSizeFor(QSize outerSize);

void setTextColour(QWidget* widget, const QColor& colour);

} // namespace kvirla
