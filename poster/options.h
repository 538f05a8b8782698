#pragma once

#include "family_id.h"

#include "look.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kvirla::poster {

// Where the points land on the poster.
enum class Framing {
    Fit,    // the orbit's own extent, centred, square pixels
    Window, // the window's mapping of points to pixels, scaled to the poster
    View,   // a given centre and width in the plane, square pixels
};

// A view of the plane: the point at the poster's centre and the width the
// poster spans, in the map's own units.
struct View {
    double centreX = 0;
    double centreY = 0;
    double width = 4;
};

// What the grid covers: the plane, through the frame, or a quilt's cell;
// the family drawn decides it.
using families::QuiltCell;

// Everything that decides a poster's pixels besides the engine state it
// starts from. Two equal sets of options on equal states give equal files,
// whatever the number of threads. Its look (look.h) is what a counted grid
// can be drawn again in without counting anew.
struct Options : Look {
    int width = 0;
    int height = 0;
    std::uint64_t points = 0; // drawn points; 0 picks DefaultPointsPerPixel per pixel
    Framing frame = Framing::Fit;
    View view; // for Framing::View
    // Bits a channel in the file: 8, or 16 from the same tone map without
    // its rounding to 8.
    int depth = 8;
    // A quilt's poster is its cell, every hit binned where its point falls
    // in it, so that the cell continues across its edges; the frame and the
    // view do not apply. The file repeats the cell tilesAcross x tilesDown
    // times, width x height being the cell; or, with cellSide, the cell is
    // that many pixels wide and width x height is the file it fills.
    QuiltCell cell = QuiltCell::None;
    int tilesAcross = 1;
    int tilesDown = 1;
    int cellSide = 0;
};

inline constexpr int MaxSide = 32768;
inline constexpr int MaxSupersample = 4;
inline constexpr std::uint64_t MaxPoints = 1'000'000'000'000; // hours of work already
inline constexpr std::uint64_t DefaultPointsPerPixel = 16;

// The points drawn when none are asked for: enough for a smooth picture at
// the poster's size.
std::uint64_t pointsFor(const Options& options);

} // namespace kvirla::poster
