/*
 * Works out from a poster's options the size of the cell, of the grid that is counted and of the
 * file, and spreads the finished grid pixels over the file. The options' cell must be set from the
 * state first, as layOutFor and twiceAcross do, because the sizes branch on it. filePixels derives
 * the sizes again, so it needs the same options the grid was made from.
 */
#include "quilt_layout.h"

#include "family.h"

#include <cmath>

namespace kvirla::poster {

QuiltCell cellOf(const EngineState& s) {
    return families::cellOf(families::familyOf(s));
}

Size cellSize(const Options& o) {
    if (o.cell == QuiltCell::None || o.cellSide == 0) {
        return {o.width, o.height};
    }
    if (o.cell == QuiltCell::Square) {
        return {o.cellSide, o.cellSide};
    }
    // Rounding half the height and then doubling keeps both halves equal: side 100 gives 86.6, so
    // 87, and a height of 174.
    const int half = int(std::lround(o.cellSide * std::sqrt(3.0) / 2));
    return {o.cellSide, 2 * half};
}

Size fileSize(const Options& o) {
    if (o.cell == QuiltCell::None) {
        return {o.width, o.height};
    }
    if (o.cellSide != 0) {
        return {o.width, o.height};
    }
    return {o.width * o.tilesAcross, o.height * o.tilesDown};
}

Options gridOptions(const Options& o) {
    Options g = o;
    const Size cell = cellSize(o);
    g.width = cell.width;
    // With no cell side, passing the result back in would halve a hexagonal grid again, so
    // cellSize and fileSize need the original options.
    g.height = o.cell == QuiltCell::Hex ? cell.height / 2 : cell.height;
    return g;
}

Message whyNotLaidOut(const Options& o) {
    const bool laidOut = o.cellSide != 0 || o.tilesAcross != 1 || o.tilesDown != 1;
    if (o.cell == QuiltCell::None) {
        return laidOut ? Message(Says::TilesForQuilts) : Message();
    }
    const Size cell = cellSize(o);
    if (o.cell == QuiltCell::Hex && (cell.width % 2 != 0 || cell.height % 2 != 0)) {
        return Message(Says::HexCellEven, cell.width, cell.height);
    }
    const Size file = fileSize(o);
    if (cell.width > MaxSide || cell.height > MaxSide || file.width > MaxSide ||
        file.height > MaxSide) {
        return Message(Says::TiledTooLarge, MaxSide);
    }
    return {};
}

Message layOutFor(Options& o, const EngineState& s) {
    o.cell = cellOf(s);
    return whyNotLaidOut(o);
}

int cellSideFor(int width, int height, QuiltCell cell, int across) {
    const double high = cell == QuiltCell::Hex ? std::sqrt(3.0) : 1.0;
    // The tighter direction decides: 1000 x 1000, hexagonal, 2 across gives min(500, 288.7), cut
    // to 288. `across` must be positive.
    const double side = std::min(width / double(across), height / (across * high));
    return std::max(2, int(side) / 2 * 2);
}

void twiceAcross(Options& o, const EngineState& s) {
    o.cell = cellOf(s);
    // Rounds down to even: width 150 gives 74, leaving two columns for the start of a third cell.
    // A width below 4 gives 0, which cellSize reads as no cell side.
    o.cellSide = o.cell == QuiltCell::None ? 0 : o.width / 4 * 2;
    o.tilesAcross = o.tilesDown = 1;
}

namespace {

// Each pixel of the file taken back to the cell's picture by whole numbers
// alone, so that every seam between cells is exact.
template <typename Pixel> std::vector<Pixel> laidOut(std::vector<Pixel> grid, const Options& o) {
    const Options counted = gridOptions(o);
    // A tone map that was cancelled leaves no picture to lay out.
    if (o.cell == QuiltCell::None ||
        grid.size() != std::size_t(counted.width) * std::size_t(counted.height)) {
        return grid;
    }
    const Size cell = cellSize(o);
    const Size file = fileSize(o);
    const int half = cell.height / 2;
    const auto cellPixel = [&](int x, int y) {
        // In a cell 4 wide, x = 3 of the upper half reads column (3 + 2) % 4 = 1.
        if (o.cell == QuiltCell::Hex && y < half) {
            x = (x + cell.width / 2) % cell.width; // the upper copy, moved on
        } else if (o.cell == QuiltCell::Hex) {
            y -= half;
        }
        return grid[std::size_t(y) * std::size_t(cell.width) + std::size_t(x)];
    };
    std::vector<Pixel> pixels(std::size_t(file.width) * std::size_t(file.height));
    for (int y = 0; y < file.height; ++y) {
        Pixel* row = pixels.data() + std::size_t(y) * std::size_t(file.width);
        for (int x = 0; x < file.width; ++x) {
            // A file that is no whole multiple of the cell ends in a cut cell at its right or
            // bottom edge.
            row[x] = cellPixel(x % cell.width, y % cell.height);
        }
    }
    return pixels;
}

} // namespace

std::vector<std::uint32_t> filePixels(std::vector<std::uint32_t> grid, const Options& o) {
    return laidOut(std::move(grid), o);
}

std::vector<std::uint64_t> filePixels(std::vector<std::uint64_t> grid, const Options& o) {
    return laidOut(std::move(grid), o);
}

} // namespace kvirla::poster
