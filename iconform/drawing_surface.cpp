/*
 * Keeps the plot's pixels in an image and copies the exposed part to the screen on each paint. A
 * run takes its target from beginPicture, writes straight into the image, and calls endPicture to
 * have the result shown at once.
 */
#include "drawing_surface.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace kvirla {

DrawingSurface::DrawingSurface(QWidget* parent)
    : QWidget(parent), picture_(Width, Height, QImage::Format_RGB32),
      drawable_(std::size_t(Width) * Height) {
    setFixedSize(Width, Height);
    picture_.fill(Qt::black);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingSurface::erase() {
    picture_.fill(Qt::black);
    repaint();
}

PixelTarget DrawingSurface::beginPicture() {
    std::fill(drawable_.begin(), drawable_.end(), std::uint8_t{1});
    const QRect area = rect();
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isHidden() || control->isWindow()) {
            continue;
        }
        // A control wholly outside the surface gives an empty rectangle, whose bottom lies above
        // its top, so the loop does not run.
        const QRect covered = control->geometry().intersected(area);
        for (int y = covered.top(); y <= covered.bottom(); ++y) {
            auto row = drawable_.begin() + std::ptrdiff_t(y) * Width;
            std::fill(row + covered.left(), row + covered.right() + 1, std::uint8_t{0});
        }
    }
    PixelTarget target;
    target.pixels = reinterpret_cast<std::uint32_t*>(picture_.bits());
    target.drawable = drawable_.data();
    target.width = Width;
    target.height = Height;
    // Counted in pixels, not bytes: Format_RGB32 holds four bytes for each.
    target.pixelsPerRow = int(picture_.bytesPerLine() / 4);
    return target;
}

void DrawingSurface::endPicture() {
    repaint();
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

} // namespace kvirla
