#pragma once

#include "engine_state.h"
#include "lane_data.h"
#include "options.h"
#include "round.h"

#include <cstdint>
#include <vector>

namespace kvirla::poster {

// The window's drawing surface, whose mapping of points a poster can take.
inline constexpr int WindowWidth = 762;
inline constexpr int WindowHeight = 514;

// A point of the orbit to a cell of the grid, as an affine map in double
// precision: column = x * ax + bx, row = y * ay + by. A point's coordinates
// are exact doubles, and the same operations in the same order give the same
// cell every time; no finer exactness is claimed for where a cell lies.
struct AffineMapping {
    double ax = 0, bx = 0, ay = 0, by = 0;
    int width = 0;
    int height = 0;
    // A quilt's grid is its cell, and its points are binned there instead
    // (quilt_orbit.h): the coefficients are not used.
    QuiltCell quilt = QuiltCell::None;

    // The same map as the lanes take it.
    lanes::CellMap cellMap() const { return {ax, bx, ay, by, width, height}; }

    // The cell's index, row by row, or -1 outside the grid (not a number too).
    template <typename Orbit> std::int64_t cell(const Orbit& orbit) const {
        return lanes::cellOf(cellMap(), orbit.x(), orbit.y());
    }
};

// The plot run's own mapping on the window's own 762 x 514 surface, with its
// rounding and its errors, so that a poster of the window's size has the
// window's pixels. Only the drawing differs: every pixel is counted, also
// those the window's controls cover.
struct WindowMapping {
    template <typename Orbit> std::int64_t cell(const Orbit& orbit) const {
        const EngineState& s = orbit.s;
        const std::int64_t px =
            std::int64_t{Round((s.X * s.Zoom) * s.PixelFactor + s.CentreX)} + s.ShiftX;
        const std::int64_t py =
            std::int64_t{Round(s.AreaHeight - (s.Y + s.Zoom) * s.PixelFactor)} + s.ShiftY;
        if (px < 0 || py < 0 || px >= WindowWidth || py >= WindowHeight) {
            return -1;
        }
        return py * WindowWidth + px;
    }
};

struct SamplePoint {
    double x, y;
};

// The orbit's extent from a sample of its points, robust to a few strays:
// the outermost FitTrim of the points on each side are left out, and the
// extent so found gets a margin of FitMargin on every side. The frame is
// centred on the grid with square cells.
inline constexpr double FitTrim = 2e-5;
inline constexpr double FitMargin = 0.04;
AffineMapping fitMapping(std::vector<SamplePoint> sample, int gridWidth, int gridHeight);

// The mapping of a given view: its centre at the grid's centre, its width
// across the grid's width, square cells.
AffineMapping viewMapping(const View& view, int gridWidth, int gridHeight);

// The view a mapping with square cells shows: a fitted frame as a view, to
// be zoomed and panned from and kept in a recipe.
View viewOf(const AffineMapping& mapping);

// The window's mapping for the state a run starts from, scaled from the
// window's surface to the grid by one factor and centred in it.
AffineMapping scaledWindowMapping(const EngineState& s, int gridWidth, int gridHeight);

} // namespace kvirla::poster
