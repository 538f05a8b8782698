/*
 * Shows a colour scale as a strip with a handle under it for each stop, and lets mouse and keys
 * add, move, choose and remove stops. User edits go through `setStops`, which stores the new
 * stops, repaints and emits `edited`; its `done` is false for the steps of a drag and true for a
 * finished edit. `showStops` takes stops from outside and emits nothing. `selected_` is an index
 * into `stops_`, so whatever replaces the stops must also keep it in step. The first and last
 * stops can be chosen and recoloured, but not moved or removed here.
 */
#include "gradient_bar.h"

#include "stops.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kvirla {

namespace {

constexpr int Margin = 7; // room for half a handle either side
constexpr int BarHeight = 22;
constexpr int HandleSize = 12; // a handle's width; its height a little more
constexpr double Nudge = 0.01; // an arrow key's step; with Shift, a tenth of it

} // namespace

GradientBar::GradientBar(QWidget* parent) : QWidget(parent) {
    // Strong focus lets both a click and Tab bring the keyboard here, which `keyPressEvent`
    // depends on.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("Klicka på skalan för att lägga till en punkt, dra en punkt för att "
                              "flytta den, dubbelklicka för att byta dess färg och tryck Delete "
                              "för att ta bort den."));
    setAccessibleName(QStringLiteral("Färgskalans punkter"));
}

QSize GradientBar::sizeHint() const {
    return {240, BarHeight + HandleSize + 2 * Margin};
}

QSize GradientBar::minimumSizeHint() const {
    return {80, sizeHint().height()};
}

// At least one pixel wide, so that a very narrow widget still gives a bar to reckon with.
QRect GradientBar::barRect() const {
    return {Margin, Margin / 2, std::max(1, width() - 2 * Margin), BarHeight};
}

// Place 0 falls on the bar's first pixel and 1 on its last, hence the width less one. In a widget
// 240 wide the bar is 226, so 0.5 gives 7 + 113 = 120.
QPoint GradientBar::pointAt(double at) const {
    const QRect bar = barRect();
    return {bar.left() + int(std::lround(at * (bar.width() - 1))), bar.center().y()};
}

QPoint GradientBar::handleCentre(std::size_t index) const {
    return {pointAt(stops_[index].at).x(), barRect().bottom() + 2 + HandleSize / 2};
}

// The way back from `pointAt`, to the nearest pixel only: x 120 gives 113 / 225, about 0.502, not
// 0.5. The clamp holds a drag beyond the bar at its ends.
double GradientBar::placeOf(int x) const {
    const QRect bar = barRect();
    return std::clamp(double(x - bar.left()) / std::max(1, bar.width() - 1), 0.0, 1.0);
}

std::optional<std::size_t> GradientBar::handleAt(QPoint point) const {
    // The nearest handle within reach; of stops on one place, the one that
    // may move, so that two stops together can be pulled apart.
    std::optional<std::size_t> found;
    // The comparison below is strict, so a handle is reached from up to 7 pixels to either side.
    int nearest = HandleSize / 2 + 2;
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        const QPoint centre = handleCentre(i);
        const int dx = std::abs(point.x() - centre.x());
        const bool movable = i > 0 && i + 1 < stops_.size();
        // Handles also answer in the bar's three lowest rows, where their tips reach. A tie counts
        // only once something is found; otherwise a movable handle exactly 8 pixels away would
        // match the starting value.
        if (point.y() >= barRect().bottom() - 2 &&
            (dx < nearest || (dx == nearest && found && movable))) {
            nearest = dx;
            found = i;
        }
    }
    return found;
}

// A drag ends here, as its index may not fit the new stops. A listener that answers `edited` by
// calling this in the middle of a drag therefore stops that drag.
void GradientBar::showStops(std::vector<gradients::Stop> stops) {
    stops_ = std::move(stops);
    if (selected_ && *selected_ >= stops_.size()) {
        selected_.reset();
    }
    dragging_ = false;
    update();
}

// An index past the end clears the choice, and the signal goes out only when the choice really
// changes.
void GradientBar::select(std::optional<std::size_t> index) {
    if (index && *index >= stops_.size()) {
        index.reset();
    }
    if (index != selected_) {
        selected_ = index;
        update();
        emit selectionChanged();
    }
}

void GradientBar::removeChosen() {
    // The ends stay, so a scale of two stops cannot shrink further. Adding 1 on the left avoids
    // subtracting from an unsigned size that may be 0.
    if (!selected_ || *selected_ == 0 || *selected_ + 1 >= stops_.size()) {
        return;
    }
    auto fewer = stops_;
    fewer.erase(fewer.begin() + std::ptrdiff_t(*selected_));
    // Cleared before `edited` goes out, so that a listener never finds an index that belongs to
    // the old stops.
    selected_.reset();
    setStops(std::move(fewer), true);
    emit selectionChanged();
}

void GradientBar::setStops(std::vector<gradients::Stop> stops, bool done) {
    stops_ = std::move(stops);
    update();
    emit edited(stops_, done);
}

void GradientBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bar = barRect();
    if (stops_.size() >= 2) {
        const gradients::Gradient g = gradients::gradientOfStops(stops_, {});
        // One row of pixels, stretched to the bar's height when drawn. It divides by the same
        // width less one as `pointAt`, so each handle points at the colour of its own place.
        QImage strip(bar.width(), 1, QImage::Format_RGB32);
        for (int x = 0; x < strip.width(); ++x) {
            strip.setPixel(x, 0, gradients::colourAt(g, double(x) / std::max(1, bar.width() - 1)));
        }
        painter.drawImage(bar, strip);
    }
    painter.setPen(palette().color(QPalette::Mid));
    // `drawRect` paints one pixel beyond the given width and height; the adjustment keeps the
    // frame on the bar.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        const QPoint c = handleCentre(i);
        QPainterPath handle;
        // The tip, 8 above the centre, lands on the bar's bottom row.
        handle.moveTo(c.x(), c.y() - HandleSize / 2 - 2);
        handle.lineTo(c.x() + HandleSize / 2, c.y() - 1);
        handle.lineTo(c.x() + HandleSize / 2, c.y() + HandleSize / 2);
        handle.lineTo(c.x() - HandleSize / 2, c.y() + HandleSize / 2);
        handle.lineTo(c.x() - HandleSize / 2, c.y() - 1);
        handle.closeSubpath();
        const bool chosen = selected_ == i;
        painter.setPen(QPen(chosen ? palette().color(QPalette::Highlight)
                                   : palette().color(QPalette::WindowText),
                            chosen ? 2.5 : 1));
        painter.setBrush(QColor::fromRgb(stops_[i].rgb));
        painter.drawPath(handle);
    }
    if (hasFocus() && selected_) {
        const QPoint c = handleCentre(*selected_);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(c - QPoint(HandleSize / 2 + 3, HandleSize / 2 + 5),
                               QSize(HandleSize + 6, HandleSize + 9)));
    }
}

void GradientBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || stops_.size() < 2) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // Handles are tried before the bar: where they overlap, a press picks up the stop instead of
    // adding another.
    if (const auto handle = handleAt(at)) {
        select(handle);
        dragging_ = *handle > 0 && *handle + 1 < stops_.size();
        // Until the pointer really moves the stop, this is a plain click, and its release sends no
        // edit.
        dragMoved_ = false;
        return;
    }
    if (barRect().contains(at)) {
        std::size_t index = 0;
        auto more = gradients::stopsWithOneAt(stops_, placeOf(at.x()), index);
        // Checked before anything is stored, so a click on a full scale changes nothing.
        if (more.size() > gradients::MaxParts) {
            return;
        }
        // Set directly, because `select` would check the index against the old stops and signal
        // before the new ones are in place.
        selected_ = index;
        setStops(std::move(more), true);
        emit selectionChanged();
    }
}

void GradientBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !selected_) {
        return;
    }
    // Goes in as the stop's index and comes back as its index after the move. The same stop stays
    // chosen, so no `selectionChanged` follows.
    std::size_t index = *selected_;
    auto moved =
        gradients::stopsWithOneMoved(stops_, index, placeOf(event->position().toPoint().x()));
    if (moved != stops_) {
        dragMoved_ = true;
        selected_ = index;
        setStops(std::move(moved), false);
    }
}

void GradientBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        if (dragMoved_) {
            setStops(stops_, true); // the drag as one step, from where it began
        }
    }
}

void GradientBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const auto handle = handleAt(event->position().toPoint())) {
        // With dragging off, moving the mouse while the button is still down leaves the stop where
        // it is.
        dragging_ = false;
        select(handle);
        emit colourWanted(*handle);
    }
}

void GradientBar::keyPressEvent(QKeyEvent* event) {
    // With no stop chosen, even Home and End go to the base class, which leaves them for the
    // parent widget.
    if (!selected_ || stops_.size() < 2) {
        QWidget::keyPressEvent(event);
        return;
    }
    const std::size_t i = *selected_;
    const bool inner = i > 0 && i + 1 < stops_.size();
    const double step = event->modifiers() & Qt::ShiftModifier ? Nudge / 10 : Nudge;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        removeChosen();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // On an end stop the arrows do nothing, but the key is still used up. For an inner stop
        // each press is a finished edit: 0.50 goes to 0.49, or to 0.499 with Shift.
        if (inner) {
            const double at = stops_[i].at + (event->key() == Qt::Key_Left ? -step : step);
            std::size_t index = i;
            if (auto moved = gradients::stopsWithOneMoved(stops_, index, at); moved != stops_) {
                selected_ = index;
                setStops(std::move(moved), true);
            }
        }
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        select(event->key() == Qt::Key_Home ? 0 : stops_.size() - 1);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The next stop along, the way Tab moves between fields.
        if (event->key() == Qt::Key_Up && i + 1 < stops_.size()) {
            select(i + 1);
        } else if (event->key() == Qt::Key_Down && i > 0) {
            select(i - 1);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit colourWanted(i);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kvirla
