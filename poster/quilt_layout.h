#pragma once

#include "engine_state.h"
#include "options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::poster {

// How a quilt's poster is laid out: the cell, the grid it is counted on,
// and the file that repeats it. For the plane all three are the poster.
//
// A square quilt's cell is the unit square, x to the right and y up. A
// hexagonal quilt's cell of the lattice is a rhombus; its pattern repeats
// on the rectangle 1 x sqrt 3 of the plane too, which holds two of them:
// the lower half [0, 1) x [0, sqrt 3 / 2) is a whole cell of the torus, and
// the upper half is the same cell moved by the lattice vector (1/2, sqrt 3 /
// 2). So a hexagonal quilt is counted on the lower half alone, and the
// picture of the rectangle is that half twice, the upper copy moved on by
// half its width: its height and width are even.

struct Size {
    int width = 0, height = 0;
};

QuiltCell cellOf(const EngineState& s);

// The cell's picture: --tiles' width x height, or --cell's side wide (and,
// for the hexagonal rectangle, the even height nearest sqrt 3 times it).
Size cellSize(const Options& o);
// The file's picture: the cell repeated, or the size --cell fills.
Size fileSize(const Options& o);

// The options the hits are counted and tone-mapped with: the poster's own
// for the plane; for a quilt, its cell, or the lower half of the hexagonal
// rectangle.
Options gridOptions(const Options& o);

// Why the options cannot lay out the poster of a map with this cell, or no
// message: tiles and a cell side are for quilts alone, a
// hexagonal cell's sides are even, and the file is at most MaxSide a side.
Message whyNotLaidOut(const Options& o);

// Sets the options' cell to the state's and says whyNotLaidOut: the one
// call before a poster of that state is drawn.
Message layOutFor(Options& o, const EngineState& s);

// The side of a quilt's cell that repeats `across` times over a picture of
// width x height the short way (the hexagonal rectangle is sqrt 3 times as
// high as wide), even, as a hexagonal cell's is, and at least 2.
int cellSideFor(int width, int height, QuiltCell cell, int across);

// A small picture of the state, width x height, that shows a quilt's cell
// twice across (its side even, as a hexagonal cell's is): thumbnails of
// the library, the search, the variations and a film's keyframes.
void twiceAcross(Options& o, const EngineState& s);

// The file's pixels from the grid's picture (gridOptions' size): the grid's
// own where nothing is laid out, so that a poster's picture is held once.
std::vector<std::uint32_t> filePixels(std::vector<std::uint32_t> grid, const Options& o);
std::vector<std::uint64_t> filePixels(std::vector<std::uint64_t> grid, const Options& o);

} // namespace kvirla::poster
