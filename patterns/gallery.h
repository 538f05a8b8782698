#pragma once

#include "icon_patterns.h"

#include <array>

namespace kvirla {

// Icons published in the literature on symmetric chaos, under their
// published names, for kvirla-render. Each loads as an "Ikoner" command does.
// The literature counts an icon's symmetry n; our Degree is n - 1.
extern const std::array<IconPattern, 14> GalleryPatterns;

} // namespace kvirla
