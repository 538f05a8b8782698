#pragma once

#include "hit_grid.h"
#include "options.h"
#include "palettes.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace kvirla::poster {

// How strongly the log tone map lifts sparse cells: it takes the density in
// units of the mean density of the pixels that were hit, times this. Larger
// values flatten the picture towards its brightest; 1 keeps the bands of a
// dense icon apart and its faint arms visible.
inline constexpr double LogLift = 1.0;

// Turns the supersampled counts into the poster's pixels (0xffRRGGBB, row by
// row, options.width x options.height). Each pixel takes the hits of its
// supersample x supersample cells.
//
// Log tone: a = log(1 + k d) / log(1 + k dmax), with d the pixel's hits and
// k = LogLift / (mean hits of a hit pixel), so the densest pixel has a = 1
// and the picture's look does not depend on how many points were drawn;
// then brightness scales a, and gamma lifts the faint parts: v = min(1, B a)^(1/G).
// The pixel is the background mixed with the colour (or the gradient's
// colour at v) in the proportion v. Flat tone: v = 1 for every pixel hit.
//
// A huge poster takes seconds here too, so the rows are shared among
// `threads` threads, and `cancel`, when given, is watched row by row; a
// cancelled tone map returns no pixels.
std::vector<std::uint32_t> toneMap(const HitGrid& grid, const Options& options,
                                   const Gradient* gradient, int threads = 1,
                                   const std::atomic<bool>* cancel = nullptr);

} // namespace kvirla::poster
