#pragma once

#include "family_id.h"

#include "gradient.h"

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

enum class Tone {
    Log,  // brightness by the logarithm of the hit density
    Flat, // every cell hit at least once in the colour
};

// What the densest pixels of a poster in one colour show. A dark colour
// (a deep magenta, a navy) at full density is still dark; running on to
// white lights the picture's centre and keeps the colour in its body.
enum class Densest {
    Colour, // the colour itself
    White,  // from the background through the colour to white
};

// Where a pixel's colour comes from: its density alone, or the orbit that
// hit it, through the gradient at the mean colour coordinate of its hits
// while the density still gives its brightness.
enum class ColourBy {
    Density,   // the gradient at the tone map's value, or one colour
    Map,       // which of a symmetric pattern's maps built the point, blended along the orbit
    Speed,     // the length of the step that reached the point
    Direction, // the step's direction (for cyclic gradients)
    Radius,    // the point's distance from the centre of the plane
};

// What colour by radius measures a point's distance against, so that the
// gradient spans it: the furthest the orbit's first points reach from the
// centre, or, as files written before it kept, the largest |x| or |y| among
// them, which the corners of a square pattern pass.
enum class RadiusSpan { Orbit, Square };

// What the grid covers: the plane, through the frame, or a quilt's cell;
// the family drawn decides it.
using families::QuiltCell;

// How far each step moves the orbit's coordinate towards its map's, by default.
inline constexpr double DefaultColourSpeed = 0.5;

// Everything that decides a poster's pixels besides the engine state it
// starts from. Two equal sets of options on equal states give equal files,
// whatever the number of threads.
struct Options {
    int width = 0;
    int height = 0;
    std::uint64_t points = 0; // drawn points; 0 picks DefaultPointsPerPixel per pixel
    Framing frame = Framing::Fit;
    View view; // for Framing::View
    int supersample = 2;
    Tone tone = Tone::Log;
    double gamma = 2.2;
    double brightness = 1.0;
    std::uint32_t colour = 0xffffff00; // 0xffRRGGBB, when no gradient is given
    // A gradient by density instead of one colour, or none; shared, since
    // options are copied with every picture and a gradient never changes.
    std::shared_ptr<const gradients::Gradient> gradient;
    gradients::Turn turn; // how the gradient is turned before it is looked up
    ColourBy colourBy = ColourBy::Density;
    double colourSpeed = DefaultColourSpeed;   // with ColourBy::Map, above 0 and up to 1
    RadiusSpan radiusSpan = RadiusSpan::Orbit; // with ColourBy::Radius
    Densest densest = Densest::Colour;         // with one colour, not a gradient
    std::uint32_t background = 0xff000000;
    // The background left out of the file: each pixel's coverage becomes its
    // alpha, so the poster lies over any background.
    bool transparent = false;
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
