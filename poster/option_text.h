#pragma once

#include "message.h"
#include "options.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvirla::poster {

// The poster options as a user writes them, read without Qt so that the
// tool, the window's dialog and the fuzz target share one reading. Each
// returns why the text is refused, or no message.

// "WIDTHxHEIGHT", each side 1 to MaxSide.
Message parseSize(std::string_view text, int& width, int& height);

// A paper size by its name (A0 to A6, B4, B5, letter, legal, tabloid), upright
// or with ",landscape", at `dotsPerInch`: the poster's size in pixels, each
// side the paper's rounded to the nearest pixel.
Message parsePaper(std::string_view text, int dotsPerInch, int& width, int& height);

// "100000000", "1e8", "100M", "2.5G", "50k": a whole number of points from 1
// to MaxPoints.
Message parsePoints(std::string_view text, std::uint64_t& points);

// "CxR": how often a quilt's cell repeats across and down, each 1 to MaxSide.
Message parseTiles(std::string_view text, int& across, int& down);

// A quilt's cell side in pixels, 2 to MaxSide.
Message parseCellSide(std::string_view text, int& side);

// "fit" or "window".
Message parseFrame(std::string_view text, Framing& frame);

// "CX,CY,WIDTH": the centre of the view and its width in the plane, WIDTH
// above 0, all finite and below 1e30 in size.
Message parseView(std::string_view text, View& view);

// The text that reads back as the same view.
std::string viewText(const View& view);

// "log" or "flat".
Message parseTone(std::string_view text, Tone& tone);

// "colour" or "white".
Message parseDensest(std::string_view text, Densest& densest);
// 1 to MaxSupersample.
Message parseSupersample(std::string_view text, int& supersample);

// A positive decimal up to 100 (gamma, brightness).
Message parsePositive(std::string_view text, double& value);

// "black", "white", a palette index 0 to 15 or "#rrggbb", as 0xffRRGGBB;
// `paletteRgb` gives the window's 16 colours.
Message parseBackground(std::string_view text, const std::uint32_t (&paletteRgb)[16],
                        std::uint32_t& rgb);

// "density", "map", "speed", "direction" or "radius".
Message parseColourBy(std::string_view text, ColourBy& by);
std::string colourByText(ColourBy by);
// "orbit" or "square".
Message parseRadiusSpan(std::string_view text, RadiusSpan& span);
// How far a step moves the orbit's colour coordinate: above 0, up to 1.
Message parseColourSpeed(std::string_view text, double& speed);

// "KIND" or "KIND,RADIUS": box, gaussian, mitchell or lanczos, the radius
// from MinFilterRadius to MaxFilterRadius pixels; without one, the kind's
// own (a box's pixel, a Gaussian's 1, the cubic's 2, Lanczos-3's 3).
Message parseFilter(std::string_view text, SpatialFilter& filter);
double ownRadius(FilterKind kind);
std::string filterText(const SpatialFilter& filter);
// "off", or "MAX[,MIN[,CURVE]]": the estimator's radii in pixels and its
// curve (MIN 0 and CURVE 0.4 where not given).
Message parseEstimator(std::string_view text, Estimator& estimator);
std::string estimatorText(const Estimator& estimator);

// How a gradient is turned: --palette-rotate, -1 to 1; --palette-repeat, 1
// to gradients::MaxRepeat.
Message parseRotate(std::string_view text, double& rotate);
Message parseRepeat(std::string_view text, int& repeat);

// The text that reads back as the same value: what a file stores.
std::string pointsText(std::uint64_t points);
std::string decimalText(double value);
std::string colourText(std::uint32_t rgb);

} // namespace kvirla::poster
