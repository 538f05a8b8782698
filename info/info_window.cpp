/*
 * Shared base of the information windows: it works out a scale from the screen's resolution, sets
 * the window's size and position, and offers helpers that make scaled fonts and coloured labels.
 * Derived constructors place their controls with these; their pictures are asked for once, at the
 * first show.
 */
#include "info_window.h"

#include "fonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace kvirla {

namespace {
constexpr double DesignDotsPerInch = 120.0;
}

QSize clientSizeFor(QSize outerSize) {
    // Takes 8 off the width and 27 off the height: 490 x 333 becomes 482 x 306.
    return {outerSize.width() - 2 * 4, outerSize.height() - 2 * 4 - 19};
}

void setTextColour(QWidget* widget, const QColor& colour) {
    // Labels, buttons and text views take their text colour from different palette roles, so
    // setting all three serves any of them.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

InfoWindow::InfoWindow(const QString& objectName, const QString& caption, const QWidget& mainWindow,
                       QSize outerSize, bool fixedSize) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // An information window never keeps the program alive: closing the main
    // window ends it, whatever else is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A screen of 96 dots per inch gives 0.8; without a screen the measures are used as they are.
    scale_ = screen ? screen->logicalDotsPerInch() / DesignDotsPerInch : 1.0;

    if (fixedSize) {
        // Stands for setting the size back on every resize.
        setFixedSize(clientSizeFor(outerSize));
    } else {
        resize(clientSizeFor(outerSize));
    }
    // Uses the main window's position at construction; later moves are not followed.
    move(mainWindow.x() + 50, mainWindow.y() + 100);
}

int InfoWindow::scaled(int pixels) const {
    return int(std::lround(pixels * scale_));
}

QRect InfoWindow::scaledRect(int left, int top, int width, int height) const {
    return QRect(scaled(left), scaled(top), scaled(width), scaled(height));
}

QFont InfoWindow::sans(int pixelHeight, bool bold) const {
    // A small height at a low scale can round to 0, hence the minimum of 1.
    return sansFont(std::max(1, scaled(pixelHeight)), bold);
}

QFont InfoWindow::serif(int pixelHeight, bool bold) const {
    return serifFont(std::max(1, scaled(pixelHeight)), bold);
}

QLabel* InfoWindow::label(const char* name, const QString& text, QRect at, const QFont& font,
                          const QColor& colour) {
    auto* l = place(new QLabel(text, this), name, at.x(), at.y(), at.width(), at.height());
    l->setFont(font);
    setTextColour(l, colour);
    // Must follow setFont, as the fitted size depends on the font.
    l->adjustSize();
    return l;
}

void InfoWindow::paintEvent(QPaintEvent*) {
    // Black behind the controls; the controls keep the desktop's own colours.
    QPainter(this).fillRect(rect(), Qt::black);
}

void InfoWindow::showEvent(QShowEvent* event) {
    // Waits for the first show because a virtual call from this class's constructor would not
    // reach the derived class.
    if (!picturesDrawn_) {
        picturesDrawn_ = true;
        drawPictures();
    }
    QWidget::showEvent(event);
}

} // namespace kvirla
