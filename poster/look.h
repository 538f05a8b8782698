#pragma once

// A poster's look: everything that turns counted hits into pixels, so that
// a change of look is drawn again from the counts without recounting.

#include "gradient.h"

#include <cstdint>
#include <memory>

namespace kvirla::poster {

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

// How far each step moves the orbit's coordinate towards its map's, by default.
inline constexpr double DefaultColourSpeed = 0.5;

// The filter that reduces a pixel's supersampled cells to the pixel: a box
// of its own cells (radius 0.5, the default), or a Gaussian, the
// Mitchell-Netravali cubic or Lanczos-3, each reaching `radius` pixels from
// the pixel's centre.
enum class FilterKind { Box, Gaussian, Mitchell, Lanczos };
struct SpatialFilter {
    FilterKind kind = FilterKind::Box;
    double radius = 0.5;
};
inline constexpr double BoxRadius = 0.5;
inline constexpr double MinFilterRadius = 0.25;
inline constexpr double MaxFilterRadius = 4;

// The density estimator: each cell's hits spread over a kernel of radius
// maxRadius / n^curve pixels, n the hits of the cell's pixel, kept between
// minRadius and maxRadius. A maxRadius of 0 spreads nothing (the default).
struct Estimator {
    double maxRadius = 0;
    double minRadius = 0;
    double curve = 0.4;
};
inline constexpr double MaxEstimatorRadius = 8;
inline constexpr double MaxEstimatorCurve = 4;

struct Look {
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
    SpatialFilter filter;
    Estimator estimator;
};

// Whether two looks draw the same pixels from the same counts, field by
// field: a value that does not apply (the colour where a gradient is taken,
// the gradient's turn where none is, the speed of colour by map for another
// rule, the background of a transparent poster) is not compared. Two
// gradients are the same where their names are and, unless the name alone
// brings one back, their colours.
bool sameLook(const Look& a, const Look& b);

// What a change of look asks of a picture counted in `drawn`: nothing, its
// counts toned again, or counting anew (a finer grid, or colour by the
// orbit that the counts do not carry).
enum class Redo { Nothing, Retone, Recount };
Redo redoFor(const Look& drawn, const Look& wanted);

} // namespace kvirla::poster
