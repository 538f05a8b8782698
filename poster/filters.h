#pragma once

// The filters between a grid of counts and the tone map: a density
// estimator that spreads each cell's hits over a kernel that is wide where
// the hits are few and narrow where they are many, and a spatial filter that
// reduces the supersampled cells to pixels. Both are whole-number
// arithmetic: every kernel's weights are integers that sum exactly to a
// power of two, and every sum is a 64-bit integer, so a filtered picture is
// the same on any number of threads and from shares merged in any order.

#include "hit_grid.h"
#include "look.h"
#include "tone_map.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace kvirla::poster {

// The weights of `real`, a kernel of any scale with its peak in the middle,
// as integers summing exactly to 2^bits: each rounded to the nearest, and
// what the rounding left over given to the middle weight, or to the middle
// two half each.
std::vector<std::int64_t> exactWeights(const std::vector<double>& real, int bits);

// The spatial filter's weight at `t` pixels from a pixel's centre, before
// the weights are made exact: zero from the filter's radius out.
double spatialWeight(const SpatialFilter& filter, double t);

// The taps of a spatial filter across one axis for cells of `supersample`
// a pixel: pixel x takes cells x * supersample + first + i with weights[i],
// which sum to 2^bits.
struct AxisKernel {
    int first = 0;
    std::vector<std::int64_t> weights;
};
AxisKernel axisKernel(const SpatialFilter& filter, int supersample, int bits);

// The density estimator's radius, in cells, for a cell whose pixel holds
// `hits`: the maximum over hits^curve, kept between the minimum and the
// maximum, each given in pixels and so scaled by the supersample.
double estimatorRadius(const Estimator& estimator, int supersample, std::uint64_t hits);

// The estimator's kernel for a radius in cells: a square of side 2 * reach +
// 1, row by row, its weights summing to 2^bits. A radius below half a cell
// keeps the hits in their cell.
struct SquareKernel {
    int reach = 0;
    std::vector<std::int64_t> weights;
};
SquareKernel estimatorKernel(double radius, int bits);

// Whether the look filters the counts otherwise than by today's box of each
// pixel's own cells; where it does not, the tone map reads the grid itself.
bool filters(const Look& look);

// The pixels' filtered densities from the grid (its cells `supersample` a
// pixel each way): the estimator's spread, then the spatial filter, each
// kept in whole numbers of a fraction of a hit (the same fraction for the
// hits and for the colour coordinates' sums, so their ratio is the mean
// coordinate). A filtered density below zero (a negative lobe's) is zero.
// `wrap` continues the grid across its edges, as a quilt's cell does. Rows
// are shared among `threads`; a cancel returns no densities.
Densities filteredDensities(const HitGrid& grid, const Look& look, bool wrap, int threads = 1,
                            const std::atomic<bool>* cancel = nullptr);

} // namespace kvirla::poster
