/*
 * Paints bars for a density histogram and, over them, the brightness curve of the current look.
 * setHistogram() and setLook() each store their part and ask for a repaint, so either can change
 * without the other; paintEvent() works both out afresh from what is stored.
 */
#include "tone_histogram.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kvirla {

ToneHistogram::ToneHistogram(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral(
        "Bildpunkterna efter täthet, glesa till vänster och täta till höger (staplarnas höjd i "
        "logaritmisk skala), och kurvan som ger dem deras ljusstyrka: ton, gamma och "
        "ljusstyrka ändrar kurvan."));
    setAccessibleName(QStringLiteral("Täthetens fördelning och tonkurvan"));
}

QSize ToneHistogram::sizeHint() const {
    return {240, 40};
}

QSize ToneHistogram::minimumSizeHint() const {
    return {80, 40};
}

void ToneHistogram::setHistogram(poster::DensityHistogram histogram) {
    histogram_ = std::move(histogram);
    update();
}

void ToneHistogram::setLook(const poster::Options& options) {
    look_ = options;
    update();
}

void ToneHistogram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Half a pixel in on each side puts the frame's thin line on pixel centres.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    const auto& bins = histogram_.pixels;
    const std::uint64_t fullest = bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
    // With no bins, or all of them at zero, there are no bars. The test also keeps top, which
    // divides below, above zero.
    if (fullest > 0) {
        // A bin's height by the logarithm of its pixels: a single dense
        // pixel still shows beside a hundred thousand faint ones.
        const double top = std::log1p(double(fullest));
        const double width = area.width() / double(bins.size());
        for (std::size_t i = 0; i < bins.size(); ++i) {
            if (bins[i] == 0) {
                continue;
            }
            // A widget 40 high leaves 35 for the bars. With a fullest bin of 100000, a bin of one
            // pixel gets 0.69 / 11.5 * 35, about 2.
            const double h = std::log1p(double(bins[i])) / top * (area.height() - 4);
            painter.fillRect(QRectF(area.left() + double(i) * width, area.bottom() - h,
                                    std::max(1.0, width - 0.5), h),
                             QColor(0x90, 0x90, 0x90));
        }
    }
    // The curve: a pixel's brightness for its place along the bars.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath curve;
    const int steps = std::max(2, int(area.width()));
    for (int x = 0; x <= steps; ++x) {
        const double a = double(x) / steps;
        // The left end is put at 0 without asking toneValue(). x runs through steps itself, so a
        // reaches 1 and the curve ends at the right edge.
        const double v = a == 0 ? 0 : poster::toneValue(look_, a);
        const QPointF p(area.left() + a * area.width(), area.bottom() - v * (area.height() - 4));
        if (x == 0) {
            curve.moveTo(p);
        } else {
            curve.lineTo(p);
        }
    }
    painter.setPen(QPen(QColor(0xff, 0xc8, 0x40), 1.5));
    painter.drawPath(curve);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

} // namespace kvirla
