#include "drawing_surface.h"

#include "main_form.h"

#include <QPaintEvent>
#include <QPainter>

namespace kvirla {

static_assert(DrawingSurface::Width == MainForm::Width &&
              DrawingSurface::Height == MainForm::Height);

DrawingSurface::DrawingSurface(const std::uint32_t* pixels, QWidget* parent)
    : QWidget(parent), picture_(reinterpret_cast<const uchar*>(pixels), Width, Height, Width * 4,
                                QImage::Format_RGB32) {
    setFixedSize(Width, Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

} // namespace kvirla
