#pragma once

#include "message.h"

#include "gradient.h"

#include <string>
#include <string_view>

namespace kvirla::gradients {

// Readers of the gradient files people already have, from their bytes. Each
// returns why the file is refused or no message;
// none holds more than the file's parts, and none reads past MaxParts.

// A GIMP gradient (.ggr): "GIMP Gradient", an optional "Name: …" line, the
// number of segments, then one line a segment: left, middle, right, the two
// colours as RGBA, its blending and colouring, and optionally the kinds of
// its two end colours (taken as the fixed colours written there). `name`
// receives the gradient's own name, or stays empty.
Message readGgr(std::string_view bytes, Gradient& gradient, std::string& name);

// GIMP's form of a gradient made of stops (see ggrText); the name on its
// "Name:" line.
std::string ggrText(const Gradient& gradient, std::string_view name);

// The plain colour map of older fractal programs (.map): one colour a line,
// three whole numbers from 0 to 255, anything after them a comment; at most
// 256 lines. Its colours take equal shares of [0, 1].
Message readMap(std::string_view bytes, Gradient& gradient);

// One flam3 palette's data attribute: 256 colours of eight hexadecimal
// digits each (00rrggbb), white space between them allowed.
Message readFlam3Data(std::string_view data, Gradient& gradient);

// The largest gradient file read at all: flam3's own file of 701 palettes
// is 1.5 MB.
inline constexpr std::size_t MaxFileBytes = 16 << 20;

} // namespace kvirla::gradients
