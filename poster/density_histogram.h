#pragma once

#include "tone_map.h"

#include <cstdint>
#include <vector>

namespace kvirla::poster {

// How a picture's hit pixels lie along the log tone's scale (ToneScale):
// what the tone map has to work with, to be shown beside the curve that
// gamma and brightness make of it.
struct DensityHistogram {
    std::vector<std::uint64_t> pixels; // hit pixels by their place a, in equal bins over [0, 1]
    std::uint64_t hitPixels = 0;
    std::uint64_t most = 0; // the densest pixel's hits
};

DensityHistogram histogramOf(const Densities& densities, int bins);

} // namespace kvirla::poster
