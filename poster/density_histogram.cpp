/*
 * Bins hit pixels in two passes, since the tone scale needs the whole picture's totals first.
 */
#include "density_histogram.h"

#include <algorithm>

namespace kvirla::poster {

DensityHistogram histogramOf(const Densities& densities, int bins) {
    DensityHistogram h;
    // At least one bin, else `last` below would wrap around.
    h.pixels.assign(std::size_t(std::max(1, bins)), 0);
    std::uint64_t total = 0;
    for (const std::uint64_t hits : densities.hits) {
        h.most = std::max(h.most, hits);
        total += hits;
        h.hitPixels += hits != 0;
    }
    if (h.most == 0) {
        return h;
    }
    const ToneScale scale = ToneScale::of(h.most, total, h.hitPixels);
    const std::size_t last = h.pixels.size() - 1;
    for (const std::uint64_t hits : densities.hits) {
        if (hits != 0) {
            const double a = scale.placeOf(hits);
            // Place 1 would fall past the end: of 10 bins it takes bin 9.
            ++h.pixels[std::min(last, std::size_t(a * double(h.pixels.size())))];
        }
    }
    return h;
}

} // namespace kvirla::poster
