#include "filters.h"

#include "parallel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace kvirla::poster {

namespace {

// How many bits of a hit the kernels keep: as many as the 64-bit sums hold
// for the grid's hits all together, so that no sum can overflow however the
// hits lie. A filtered pixel is at most every hit times the estimator's
// whole weight times the spatial filter's, and a negative lobe adds at most
// half again; the total is exact, so the bits are the same on any number of
// threads and for the same counts merged from shares.
struct FilterBits {
    int estimator = 0; // of the estimator's kernels (0 where there is none)
    int axis = 0;      // of the spatial filter's weights along each axis
};
FilterBits bitsFor(std::uint64_t total, bool estimating) {
    const int room = 61 - int(std::bit_width(total));
    FilterBits bits;
    bits.axis = std::clamp(room / 4, 4, 10);
    bits.estimator = estimating ? std::clamp(room - 2 * bits.axis, 4, 16) : 0;
    return bits;
}

double sinc(double x) {
    if (x == 0) {
        return 1;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// A cell's place along an axis of `size` cells, wrapped round or, where the
// grid ends, none (-1).
int placed(int i, int size, bool wrap) {
    if (i >= 0 && i < size) {
        return i;
    }
    if (!wrap) {
        return -1;
    }
    const int r = i % size;
    return r < 0 ? r + size : r;
}

// The box of a pixel's own cells, as the tone map reads the grid unfiltered.
bool plainBox(const SpatialFilter& f) {
    return f.kind == FilterKind::Box && f.radius == BoxRadius;
}

} // namespace

std::vector<std::int64_t> exactWeights(const std::vector<double>& real, int bits) {
    double total = 0;
    for (const double w : real) {
        total += w;
    }
    const std::int64_t whole = std::int64_t{1} << bits;
    std::vector<std::int64_t> weights(real.size());
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < real.size(); ++i) {
        weights[i] = std::llround(real[i] / total * double(whole));
        sum += weights[i];
    }
    // The middle weight, or the middle two half each, take what rounding
    // left over: a mirrored kernel stays mirrored, its centre where it was.
    const std::int64_t left = whole - sum;
    const std::size_t middle = real.size() / 2;
    if (real.size() % 2 == 1) {
        weights[middle] += left;
    } else {
        weights[middle - 1] += left - left / 2;
        weights[middle] += left / 2;
    }
    return weights;
}

double spatialWeight(const SpatialFilter& f, double t) {
    const double u = std::abs(t) / f.radius;
    if (u > 1) {
        return 0;
    }
    switch (f.kind) {
    case FilterKind::Box:
        return 1;
    case FilterKind::Gaussian:
        return u < 1 ? std::exp(-4.5 * u * u) : 0; // three deviations to the edge
    case FilterKind::Mitchell: {
        // B = C = 1/3, over [-2, 2].
        const double x = 2 * u;
        return x < 1   ? (7 * x * x * x - 12 * x * x + 16.0 / 3) / 6
               : x < 2 ? (-7.0 / 3 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3) / 6
                       : 0;
    }
    case FilterKind::Lanczos: {
        const double x = 3 * u;
        return x < 3 ? sinc(x) * sinc(x / 3) : 0;
    }
    }
    return 0;
}

AxisKernel axisKernel(const SpatialFilter& f, int s, int bits) {
    // Cell m of pixel 0 has its centre (2m + 1 - s) / 2s pixels from the
    // pixel's centre: cells either side of it at exactly opposite offsets.
    const auto offset = [s](int m) { return double(2 * m + 1 - s) / double(2 * s); };
    const int low = int(std::floor((0.5 - f.radius) * s - 0.5));
    const int high = int(std::ceil((0.5 + f.radius) * s - 0.5));
    std::vector<double> real;
    int first = low;
    for (int m = low; m <= high; ++m) {
        const double w = spatialWeight(f, offset(m));
        if (real.empty() && w == 0) {
            ++first;
            continue;
        }
        real.push_back(w);
    }
    while (!real.empty() && real.back() == 0) {
        real.pop_back();
    }
    double total = 0;
    for (const double w : real) {
        total += w;
    }
    if (total <= 0) {
        // A radius too small to reach any cell's centre: the pixel's own.
        first = 0;
        real.assign(std::size_t(s), 1.0);
    }
    return {first, exactWeights(real, bits)};
}

double estimatorRadius(const Estimator& e, int s, std::uint64_t hits) {
    const double r = e.maxRadius / std::pow(double(std::max<std::uint64_t>(hits, 1)), e.curve);
    return std::clamp(r, e.minRadius, e.maxRadius) * s;
}

SquareKernel estimatorKernel(double radius, int bits) {
    if (radius < 0.5) {
        return {0, {std::int64_t{1} << bits}};
    }
    const int reach = int(std::floor(radius));
    std::vector<double> real;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const double d = std::sqrt(double(dx * dx + dy * dy)) / radius;
            real.push_back(d <= 1 ? std::exp(-4.5 * d * d) : 0);
        }
    }
    return {reach, exactWeights(real, bits)};
}

bool filters(const Look& look) {
    return look.estimator.maxRadius > 0 || !plainBox(look.filter);
}

namespace {

// A grid of whole numbers, row by row, made without clearing it: whoever
// fills a row writes or clears it first, on the thread that works it.
struct Plane {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::int64_t[]> values;

    static Plane unfilled(int width, int height) {
        return {width, height,
                std::make_unique_for_overwrite<std::int64_t[]>(std::size_t(width) *
                                                               std::size_t(height))};
    }
    std::size_t size() const { return std::size_t(width) * std::size_t(height); }
    std::int64_t& at(int x, int y) {
        return values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    std::int64_t at(int x, int y) const {
        return values[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// The grid's hits and, where coloured, its coordinates' sums.
struct Cells {
    Plane hits;
    Plane sums;
};

// The estimator's spread: each hit cell's counts over the kernel its pixel's
// hits choose, gathered row band by row band so that each output row is one
// thread's.
template <typename Count, typename Sum>
Cells estimate(const Count& countAt, const Sum& sumAt, int w, int h, bool coloured,
               const Estimator& e, int s, int bits, bool wrap, int threads,
               const std::atomic<bool>* cancel) {
    const int pw = w / s, ph = h / s;
    std::vector<std::uint64_t> pixelHits(std::size_t(pw) * std::size_t(ph));
    forRanges(threads, std::uint64_t(ph), [&](int, std::uint64_t begin, std::uint64_t end) {
        for (auto py = int(begin); py < int(end); ++py) {
            for (int y = py * s; y < (py + 1) * s; ++y) {
                for (int x = 0; x < w; ++x) {
                    pixelHits[std::size_t(py) * std::size_t(pw) + std::size_t(x / s)] +=
                        std::uint64_t(countAt(x, y));
                }
            }
        }
    });
    // Each pixel's radius in quarters of a cell (its cells share it), worked
    // out once for each count of hits, and each radius's kernel, made once.
    const int mostClass = int(std::lround(estimatorRadius(e, s, 1) * 4));
    std::vector<SquareKernel> kernels(std::size_t(mostClass) + 1);
    std::vector<bool> made(kernels.size());
    constexpr std::uint64_t InTable = 1 << 16;
    std::vector<int> classOfHits(InTable, -1);
    std::vector<int> classes(pixelHits.size());
    int reach = 0;
    for (std::size_t p = 0; p < pixelHits.size(); ++p) {
        const std::uint64_t n = pixelHits[p];
        if (n == 0) {
            continue;
        }
        int c = n < InTable ? classOfHits[n] : -1;
        if (c < 0) {
            c = int(std::lround(estimatorRadius(e, s, n) * 4));
            if (n < InTable) {
                classOfHits[n] = c;
            }
            if (!made[std::size_t(c)]) {
                kernels[std::size_t(c)] = estimatorKernel(c / 4.0, bits);
                made[std::size_t(c)] = true;
                reach = std::max(reach, kernels[std::size_t(c)].reach);
            }
        }
        classes[p] = c;
    }
    const auto kernelOf = [&](int x, int y) -> const SquareKernel& {
        return kernels[std::size_t(
            classes[std::size_t(y / s) * std::size_t(pw) + std::size_t(x / s)])];
    };
    Cells out{Plane::unfilled(w, h), {}};
    if (coloured) {
        out.sums = Plane::unfilled(w, h);
    }
    forRanges(threads, std::uint64_t(h), [&](int, std::uint64_t begin, std::uint64_t end) {
        const int top = int(begin), bottom = int(end);
        const std::size_t first = std::size_t(top) * std::size_t(w);
        const std::size_t last = std::size_t(bottom) * std::size_t(w);
        std::fill(&out.hits.values[first], &out.hits.values[0] + last, 0);
        if (coloured) {
            std::fill(&out.sums.values[first], &out.sums.values[0] + last, 0);
        }
        for (int sy = top - reach; sy < bottom + reach; ++sy) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                return;
            }
            const int from = placed(sy, h, wrap);
            if (from < 0) {
                continue;
            }
            for (int sx = 0; sx < w; ++sx) {
                const auto count = std::int64_t(countAt(sx, from));
                if (count == 0) {
                    continue;
                }
                const auto sum = coloured ? std::int64_t(sumAt(sx, from)) : 0;
                const SquareKernel& k = kernelOf(sx, from);
                const int side = 2 * k.reach + 1;
                for (int dy = -k.reach; dy <= k.reach; ++dy) {
                    // The row as the band sees it: a wrapped grid's rows past
                    // an edge land in the band from the other side.
                    const int ty = sy + dy;
                    if (ty < top || ty >= bottom) {
                        continue;
                    }
                    const std::int64_t* weights =
                        k.weights.data() + std::size_t((dy + k.reach) * side);
                    std::int64_t* hitsRow = &out.hits.at(0, ty);
                    std::int64_t* sumsRow = coloured ? &out.sums.at(0, ty) : nullptr;
                    if (sx - k.reach >= 0 && sx + k.reach < w) {
                        // Inside the grid, as nearly every cell is.
                        for (int i = 0; i < side; ++i) {
                            hitsRow[sx - k.reach + i] += count * weights[i];
                        }
                        if (coloured) {
                            for (int i = 0; i < side; ++i) {
                                sumsRow[sx - k.reach + i] += sum * weights[i];
                            }
                        }
                        continue;
                    }
                    for (int dx = -k.reach; dx <= k.reach; ++dx) {
                        const int tx = placed(sx + dx, w, wrap);
                        if (tx < 0) {
                            continue;
                        }
                        const std::int64_t weight = weights[dx + k.reach];
                        hitsRow[tx] += count * weight;
                        if (coloured) {
                            sumsRow[tx] += sum * weight;
                        }
                    }
                }
            }
        }
    });
    return out;
}

// One pass of the spatial filter: along rows (cells to pixel columns) or
// along columns (cell rows to pixel rows).
template <typename Value>
Plane reduce(const Value& valueAt, int width, int height, const AxisKernel& k, int s,
             bool alongRows, bool wrap, int threads, const std::atomic<bool>* cancel) {
    // Every value is written below, once.
    Plane out = Plane::unfilled(alongRows ? width / s : width, alongRows ? height : height / s);
    forRanges(threads, std::uint64_t(out.height), [&](int, std::uint64_t begin, std::uint64_t end) {
        for (auto y = int(begin); y < int(end); ++y) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                return;
            }
            const int size = alongRows ? width : height;
            const auto taps = int(k.weights.size());
            for (int x = 0; x < out.width; ++x) {
                std::int64_t sum = 0;
                const int start = (alongRows ? x : y) * s + k.first;
                if (start >= 0 && start + taps <= size) {
                    // Inside the grid, as nearly every pixel is.
                    for (int i = 0; i < taps; ++i) {
                        sum +=
                            k.weights[std::size_t(i)] *
                            std::int64_t(alongRows ? valueAt(start + i, y) : valueAt(x, start + i));
                    }
                } else {
                    for (int i = 0; i < taps; ++i) {
                        const int at = placed(start + i, size, wrap);
                        if (at >= 0) {
                            sum += k.weights[std::size_t(i)] *
                                   std::int64_t(alongRows ? valueAt(at, y) : valueAt(x, at));
                        }
                    }
                }
                out.at(x, y) = sum;
            }
        }
    });
    return out;
}

// The filters over the grid's counts as `countAt` and `sumAt` read them.
template <typename Count, typename Sum>
Densities filtered(const Count& countAt, const Sum& sumAt, const HitGrid& grid, const Look& look,
                   bool coloured, bool wrap, int threads, const std::atomic<bool>* cancel) {
    const int s = look.supersample, w = grid.width(), h = grid.height();
    std::vector<std::uint64_t> parts(std::size_t(std::max(1, threads)));
    forRanges(threads, std::uint64_t(h), [&](int part, std::uint64_t begin, std::uint64_t end) {
        for (auto y = int(begin); y < int(end); ++y) {
            for (int x = 0; x < w; ++x) {
                parts[std::size_t(part)] += countAt(x, y);
            }
        }
    });
    std::uint64_t total = 0;
    for (const std::uint64_t part : parts) {
        total += part;
    }
    const bool estimating = look.estimator.maxRadius > 0;
    const FilterBits bits = bitsFor(total, estimating);
    const AxisKernel k = plainBox(look.filter)
                             ? AxisKernel{0, std::vector<std::int64_t>(std::size_t(s), 1)}
                             : axisKernel(look.filter, s, bits.axis);
    const auto twice = [&](const auto& valueAt) {
        const Plane across = reduce(valueAt, w, h, k, s, true, wrap, threads, cancel);
        return reduce([&](int x, int y) { return across.at(x, y); }, across.width, h, k, s, false,
                      wrap, threads, cancel);
    };
    Plane hits, sums;
    if (estimating) {
        const Cells spread = estimate(countAt, sumAt, w, h, coloured, look.estimator, s,
                                      bits.estimator, wrap, threads, cancel);
        hits = twice([&](int x, int y) { return spread.hits.at(x, y); });
        if (coloured) {
            sums = twice([&](int x, int y) { return spread.sums.at(x, y); });
        }
    } else {
        hits = twice(countAt);
        if (coloured) {
            sums = twice(sumAt);
        }
    }
    if (cancel && cancel->load()) {
        return {};
    }
    Densities d{hits.width, hits.height, std::vector<std::uint64_t>(hits.size()), {}, true};
    if (coloured) {
        d.sums.resize(sums.size());
    }
    forRanges(threads, d.hits.size(), [&](int, std::uint64_t begin, std::uint64_t end) {
        for (auto i = std::size_t(begin); i < std::size_t(end); ++i) {
            d.hits[i] = std::uint64_t(std::max<std::int64_t>(hits.values[i], 0));
            if (coloured) {
                // A pixel's mean coordinate is its sums over its hits: where
                // a lobe left no hits it has none, and where it left them,
                // sums beyond what its hits can carry are the largest
                // coordinate.
                const std::uint64_t most = d.hits[i] * HitGrid::MaxCoordinate;
                d.sums[i] =
                    std::min(std::uint64_t(std::max<std::int64_t>(sums.values[i], 0)), most);
            }
        }
    });
    return d;
}

} // namespace

Densities filteredDensities(const HitGrid& grid, const Look& look, bool wrap, int threads,
                            const std::atomic<bool>* cancel) {
    const bool coloured = look.colourBy != ColourBy::Density && grid.coloured();
    const auto w = std::size_t(grid.width());
    const auto sumAt = [&](int x, int y) {
        return grid.sumAt(std::size_t(y) * w + std::size_t(x));
    };
    if (!grid.carried() && !grid.coloured()) {
        // No count has a high half: the low halves are the counts.
        const std::uint16_t* low = grid.lowHalves();
        return filtered(
            [&](int x, int y) { return std::uint64_t(low[std::size_t(y) * w + std::size_t(x)]); },
            sumAt, grid, look, coloured, wrap, threads, cancel);
    }
    return filtered(
        [&](int x, int y) {
            return std::min<std::uint64_t>(grid.at(std::size_t(y) * w + std::size_t(x)),
                                           HitGrid::Full);
        },
        sumAt, grid, look, coloured, wrap, threads, cancel);
}

} // namespace kvirla::poster
