#include "screen_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kvirla {

namespace {

QRect roomOf(const QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

// The frame a window manager puts around a window, until the real one is
// known: a title bar and thin borders.
constexpr QSize GuessedFrame(16, 48);

} // namespace

void placeOnScreen(QWidget& window, const QByteArray& kept) {
    const QRect room = roomOf(window);
    if (kept.isEmpty() || !window.restoreGeometry(kept)) {
        // As large as fits, up to a size where the picture and the panel
        // both have room. move() places the frame.
        const QSize size = QSize(1280, 800).boundedTo(room.size() - GuessedFrame);
        window.resize(size);
        const QSize spare = room.size() - size - GuessedFrame;
        window.move(room.topLeft() +
                    QPoint(std::max(0, spare.width() / 2), std::max(0, spare.height() / 2)));
        return;
    }
    // Kept from a larger screen: brought within this one.
    const QRect placed = window.geometry();
    const QSize size = placed.size().boundedTo(room.size() - GuessedFrame);
    const QPoint at(std::clamp(placed.x(), room.left(), room.right() - size.width() + 1),
                    std::clamp(placed.y(), room.top(), room.bottom() - size.height() + 1));
    window.setGeometry(QRect(at, size));
}

void bringOnScreen(QWidget& window) {
    const QRect room = roomOf(window);
    const QRect frame = window.frameGeometry();
    if (room.contains(frame) || window.isMaximized() || window.isFullScreen()) {
        return;
    }
    const QSize border = frame.size() - window.size();
    const QSize size = window.size().boundedTo(room.size() - border);
    window.resize(size);
    const QSize whole = size + border;
    window.move(std::clamp(frame.x(), room.left(), room.right() - whole.width() + 1),
                std::clamp(frame.y(), room.top(), room.bottom() - whole.height() + 1));
}

} // namespace kvirla
