#pragma once

#include "engine_state.h"
#include "family_id.h"
#include "quilt_map.h"

#include <algorithm>
#include <cstdint>

namespace kvirla::poster {

// A point of the cell to a cell of the grid by whole-number binning: the
// column is the whole part of x times the grid's width, computed exactly in
// extended precision, so that the grid's left edge continues its right one
// and its bottom its top. Rows run downwards, y upwards.
//
// A hexagonal quilt's point (b1, b2) lies at x = b1 + b2/2 (modulo 1) and
// y = b2 sqrt 3 / 2 on the lower half of the rectangle of repeat; the grid
// covers that half.
template <QuiltCell Cell> struct QuiltCellMapping {
    static_assert(Cell != QuiltCell::None);
    int width = 0;
    int height = 0;

    template <typename Orbit> std::int64_t cell(const Orbit& orbit) const {
        return cellOf(orbit.s.X.value(), orbit.s.Y.value());
    }

    // The cell of a point of the cell, (b1, b2) for a hexagonal quilt.
    std::int64_t cellOf(long double x, long double y) const {
        long long column, row;
        long double across = x;
        if constexpr (Cell == QuiltCell::Hex) {
            across += y * 0.5L;
            across = across >= 1 ? across - 1 : across;
        }
        quilts::wholeBelow(across * width, column);
        quilts::wholeBelow(y * height, row);
        column = std::min<long long>(column, width - 1); // a rounded sum may reach the edge
        return std::int64_t(height - 1 - row) * width + column;
    }
};

} // namespace kvirla::poster
