#pragma once

#include "message.h"

#include "gradient.h"

#include <string>
#include <string_view>

namespace kvirla::gradients {

// A gradient's colours as one word of a recipe, so that a picture is made
// again on a machine that lacks the file it came from:
//   oklab:0:102040,0.5:a0c0e0,1:ffffff   stops at their places
//   table:102040,a0c0e0,...              equal shares of [0, 1]
//   ggr:L M R r g b a r g b a BLEND COLOURING;...   GIMP's segments
// Numbers are written so that they read back as the same doubles.
std::string gradientText(const Gradient& gradient);

// Reads what gradientText() writes into `gradient` (its colours; the name and
// flags are left as they were); returns why the text is refused, one line,
// or no message. Never takes more than MaxParts parts.
Message parseGradientText(std::string_view text, Gradient& gradient);

// The text of a number that reads back as the same double.
std::string exactText(double value);

} // namespace kvirla::gradients
