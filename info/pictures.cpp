#include "pictures.h"

#include "engine_state.h"
#include "icon_patterns.h"
#include "picture_surface.h"
#include "plot_run.h"
#include "start_values.h"
#include "vga_palette.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kvirla {

namespace {

const IconPattern& pattern(std::string_view item) {
    return *std::find_if(IconPatterns.begin(), IconPatterns.end(),
                         [&](const IconPattern& p) { return item == p.item; });
}

// White points of an icon on black: `passes` steps of the map, scaled to
// `pixelsPerUnit` about `centre` of a canvas of the given size. The pictures
// are shown from their top-left corner and cut off by their controls, so the
// figures sit where the controls show them.
QImage iconPoints(const IconPattern& p, QSize size, QPoint centre, int pixelsPerUnit, int passes) {
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    EngineState s;
    s.Mode = 1;
    StoreIconValues(s, p);
    s.X = IconStartX();
    s.Y = IconStartY();
    s.Iterations = passes;
    // With Zoom 1 the plot maps (X, Y) to (X*f + CentreX, AreaHeight - (Y+1)*f).
    s.Zoom = 1.0L;
    s.PixelFactor = pixelsPerUnit;
    s.CentreX = centre.x();
    s.AreaHeight = centre.y() + pixelsPerUnit;
    const std::vector<std::uint8_t> drawable(std::size_t(size.width()) * size.height(), 1);
    PictureSurface surface({reinterpret_cast<std::uint32_t*>(canvas.bits()), drawable.data(),
                            size.width(), size.height(), int(canvas.bytesPerLine() / 4)},
                           0xffffffff);
    PlotRun(s, surface);
    return canvas;
}

bool isPoint(const QImage& points, int x, int y) {
    return x >= 0 && y >= 0 && x < points.width() && y < points.height() &&
           points.pixel(x, y) != qRgb(0, 0, 0);
}

} // namespace

QImage aboutPicture() {
    const QSize size(300, 243);
    const QImage points = iconPoints(pattern("Santa_Chiara"), size, QPoint(116, 104), 100, 9000);

    // Entries 0-191: the maroon gradient; 192-255: light and dark edges.
    QImage picture(size, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int i = 0; i < 192; ++i) {
        colours[i] = qRgb(176 - i * 120 / 191, 16 - i * 16 / 191, 24 - i * 24 / 191);
    }
    for (int i = 0; i < 32; ++i) {
        colours[192 + i] = qRgb(255, 200 - i * 2, 160 - i * 2); // light
        colours[224 + i] = qRgb(40 - i, 0, 0);                  // shadow
    }
    picture.setColorTable(colours);
    for (int y = 0; y < size.height(); ++y) {
        const int shade = y * 191 / (size.height() - 1);
        std::fill_n(picture.scanLine(y), size.width(), std::uint8_t(shade));
    }
    // Embossed: each point lights the pixel above-left of it and shades the
    // one below-right, where these are not points themselves.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (!isPoint(points, x, y)) {
                continue;
            }
            if (!isPoint(points, x + 1, y + 1) && x + 1 < size.width() && y + 1 < size.height()) {
                picture.setPixel(x + 1, y + 1, 224 + (y % 32));
            }
            picture.setPixel(x, y, 192 + (x % 32));
        }
    }
    return picture;
}

QImage fractalsPicture() {
    const QImage points =
        iconPoints(pattern("Noveaux1"), QSize(300, 278), QPoint(112, 116), 88, 7000);
    QList<QRgb> colours(256, qRgb(255, 255, 255));
    colours[0] = qRgb(0, 0, 0);
    return points.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

QImage computerPicture() {
    QImage points = iconPoints(pattern("FrenchGlass1"), QSize(161, 242), QPoint(66, 58), 52, 9000);
    const QRgb purple = VgaPalette[Purple];
    for (int y = 0; y < points.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(points.scanLine(y));
        for (int x = 0; x < points.width(); ++x) {
            if (line[x] != qRgb(0, 0, 0)) {
                line[x] = purple;
            }
        }
    }
    return points.convertToFormat(QImage::Format_RGB888);
}

QImage programIcon(int size) {
    // The same figure at every size, with points enough to fill it alike.
    const int scale = size / 32;
    const QImage points = iconPoints(pattern("Pentagon1"), QSize(size, size),
                                     QPoint(size / 2, size / 2), 14 * scale, 1200 * scale * scale);
    QList<QRgb> colours(VgaPalette.begin(), VgaPalette.end());
    QImage icon(points.size(), QImage::Format_Indexed8);
    icon.setColorTable(colours);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            icon.setPixel(x, y, isPoint(points, x, y) ? Red : Black);
        }
    }
    return icon;
}

} // namespace kvirla
