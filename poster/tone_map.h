#pragma once

#include "hit_grid.h"
#include "options.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kvirla::poster {

// How strongly the log tone map lifts sparse cells: it takes the density in
// units of the mean density of the pixels that were hit, times this. Larger
// values flatten the picture towards its brightest; 1 keeps the bands of a
// dense icon apart and its faint arms visible.
inline constexpr double LogLift = 1.0;

// Where the log tone puts a pixel of d hits before brightness and gamma:
// a = log(1 + k d) / log(1 + k dmax), with k = LogLift / (mean hits of a hit
// pixel), so that the densest pixel has a = 1 and the picture's look does
// not depend on how many points were drawn.
struct ToneScale {
    double k = 0;
    double top = 1;
    // From the densest pixel's hits, all the hits, and the pixels hit.
    static ToneScale of(std::uint64_t most, std::uint64_t total, std::uint64_t hitPixels) {
        const double k = LogLift * double(hitPixels) / double(total);
        return {k, std::log1p(k * double(most))};
    }
    double placeOf(std::uint64_t hits) const { return std::log1p(k * double(hits)) / top; }
};

// A hit pixel's density v (0 to 1) from its place a: min(1, B a)^(1/G) for
// the log tone, 1 for the flat one.
inline double toneValue(const Options& o, double a) {
    return o.tone == Tone::Log ? std::pow(std::min(1.0, o.brightness * a), 1.0 / o.gamma) : 1.0;
}

// The hits of each pixel of a poster (its supersample x supersample cells),
// row by row: all the tone map needs, a sixteenth of the grid at
// supersample 4, and kept by a picture that refines so that a new look is
// drawn from it at once.
struct Densities {
    int width = 0;
    int height = 0;
    std::vector<std::uint64_t> hits;
    std::vector<std::uint64_t> sums; // the colour coordinates' sums, of a coloured grid
    // The hits are in fractions of a hit, as the filters leave them: nearly
    // every pixel's differs, so the tone map reads each to its first 12
    // significant bits (a part in 4,096 of the density, far below a step
    // of the file's pixel), worked out once for each.
    bool fine = false;
};

// The pixels' hits of the sum of several grids of one size, each cell added
// as HitGrid::add adds it: the same densities as from the grids merged into
// one, without writing any of them.
Densities densitiesOf(const std::vector<const HitGrid*>& grids, int supersample, int threads = 1);

// Where a pixel of density v (0 to 1, after gamma) shows the colour itself
// when the densest pixels run on to white.
inline constexpr double WhiteKnee = 0.8;

// Turns the supersampled counts into the poster's pixels (0xffRRGGBB, row by
// row, options.width x options.height). Each pixel takes the hits of its
// supersample x supersample cells.
//
// Log tone: a = log(1 + k d) / log(1 + k dmax), with d the pixel's hits and
// k = LogLift / (mean hits of a hit pixel), so the densest pixel has a = 1
// and the picture's look does not depend on how many points were drawn;
// then brightness scales a, and gamma lifts the faint parts: v = min(1, B a)^(1/G).
// The pixel is the background mixed with the colour (or the gradient's
// colour at v, turned by options.turn, and its alpha) in the proportion v; with Densest::White, the
// colour is reached at v = WhiteKnee and mixed with white above it. Flat tone: v = 1 for every
// pixel hit.
//
// Coloured by the orbit (a coloured grid and a gradient), a pixel's colour
// is the gradient at the mean colour coordinate of its hits, turned, and v
// gives its brightness: the background mixed with that colour in the
// proportion v.
//
// A huge poster takes seconds here too, so the rows are shared among
// `threads` threads, and `cancel`, when given, is watched row by row; a
// cancelled tone map returns no pixels.
std::vector<std::uint32_t> toneMap(const HitGrid& grid, const Options& options, int threads = 1,
                                   const std::atomic<bool>* cancel = nullptr);

// The same from the pixels' hits (options.width x options.height of them).
std::vector<std::uint32_t> toneMap(const Densities& densities, const Options& options,
                                   int threads = 1, const std::atomic<bool>* cancel = nullptr);

// With options.transparent the background is left out: a pixel's alpha is
// its coverage (the proportion in which it is mixed with the background
// above) and its colour is the colour itself, straight, 0xAARRGGBB; an
// unhit pixel is 0. Where the densest pixels run on to white they cover
// fully.

// The same tone map at 16 bits a channel, before its rounding to 8, and of
// a gradient's colours before theirs: each pixel's red, green, blue and
// alpha from the low 16 bits up, 0 to 65535.
std::vector<std::uint64_t> toneMap16(const HitGrid& grid, const Options& options, int threads = 1,
                                     const std::atomic<bool>* cancel = nullptr);
std::vector<std::uint64_t> toneMap16(const Densities& densities, const Options& options,
                                     int threads = 1, const std::atomic<bool>* cancel = nullptr);

} // namespace kvirla::poster
