#include "frame.h"

#include <algorithm>
#include <cmath>

namespace kvirla::poster {

namespace {

struct Extent {
    double low, high;
};

Extent trimmedExtent(std::vector<double>& values) {
    const std::size_t n = values.size();
    const auto trim = std::size_t(double(n) * FitTrim);
    std::nth_element(values.begin(), values.begin() + trim, values.end());
    const double low = values[trim];
    std::nth_element(values.begin(), values.begin() + (n - 1 - trim), values.end());
    return {low, values[n - 1 - trim]};
}

} // namespace

AffineMapping fitMapping(std::vector<SamplePoint> sample, int gridWidth, int gridHeight) {
    AffineMapping m;
    m.width = gridWidth;
    m.height = gridHeight;
    Extent ex{-1, 1}, ey{-1, 1};
    if (!sample.empty()) {
        std::vector<double> xs, ys;
        xs.reserve(sample.size());
        ys.reserve(sample.size());
        for (const SamplePoint& p : sample) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        ex = trimmedExtent(xs);
        ey = trimmedExtent(ys);
    }
    // An orbit that settles into a point or a line still gets a frame.
    const double span = std::max({ex.high - ex.low, ey.high - ey.low, 1e-9});
    const double spanX = std::max(ex.high - ex.low, span * 1e-3);
    const double spanY = std::max(ey.high - ey.low, span * 1e-3);
    const double scale = std::min(double(gridWidth) / (spanX * (1 + 2 * FitMargin)),
                                  double(gridHeight) / (spanY * (1 + 2 * FitMargin)));
    const double centreX = (ex.low + ex.high) / 2;
    const double centreY = (ey.low + ey.high) / 2;
    m.ax = scale;
    m.bx = double(gridWidth) / 2 - centreX * scale;
    m.ay = -scale; // y grows upwards, rows downwards
    m.by = double(gridHeight) / 2 + centreY * scale;
    return m;
}

AffineMapping viewMapping(const View& view, int gridWidth, int gridHeight) {
    const double scale = double(gridWidth) / view.width;
    AffineMapping m;
    m.width = gridWidth;
    m.height = gridHeight;
    m.ax = scale;
    m.bx = double(gridWidth) / 2 - view.centreX * scale;
    m.ay = -scale;
    m.by = double(gridHeight) / 2 + view.centreY * scale;
    return m;
}

View viewOf(const AffineMapping& m) {
    View view;
    view.width = double(m.width) / m.ax;
    view.centreX = (double(m.width) / 2 - m.bx) / m.ax;
    view.centreY = (m.by - double(m.height) / 2) / m.ax;
    return view;
}

AffineMapping scaledWindowMapping(const EngineState& s, int gridWidth, int gridHeight) {
    // Window pixel (continuous) = x * Zoom * PixelFactor + CentreX + ShiftX and
    // AreaHeight - (y + Zoom) * PixelFactor + ShiftY; the pixel p covers
    // [p - 0.5, p + 0.5), which the grid scales to its own cells. One scale
    // for both directions, the window centred in the grid: a poster of
    // another shape shows the window's picture in proportion, not stretched.
    const double scale =
        std::min(double(gridWidth) / WindowWidth, double(gridHeight) / WindowHeight);
    const double left = (gridWidth - WindowWidth * scale) / 2;
    const double top = (gridHeight - WindowHeight * scale) / 2;
    const double zoom = s.Zoom.asDouble();
    const double factor = s.PixelFactor;
    AffineMapping m;
    m.width = gridWidth;
    m.height = gridHeight;
    m.ax = zoom * factor * scale;
    m.bx = (double(s.CentreX) + s.ShiftX + 0.5) * scale + left;
    m.ay = -factor * scale;
    m.by = (double(s.AreaHeight) - zoom * factor + s.ShiftY + 0.5) * scale + top;
    return m;
}

} // namespace kvirla::poster
