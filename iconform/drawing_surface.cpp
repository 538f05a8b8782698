/*
 * Shows the form's picture unscaled in a fixed-size widget, copying just the rectangle each paint
 * event names.
 */
#include "drawing_surface.h"

#include "main_form.h"

#include <QPaintEvent>
#include <QPainter>

namespace kvirla {

DrawingSurface::DrawingSurface(const MainForm& form, QWidget* parent)
    : QWidget(parent), picture_(pictureOf(form)) {
    setFixedSize(sizeHint());
    // Qt no longer clears the background first, so paintEvent must fill the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize DrawingSurface::sizeHint() const {
    return {MainForm::Width, MainForm::Height};
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

} // namespace kvirla
