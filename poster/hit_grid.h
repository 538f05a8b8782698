#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace kvirla::poster {

// How many points fell into each cell of the supersampled grid. Counts stop
// at the largest 32-bit value instead of wrapping: a cell that full is white
// either way, and saturating addition of counts gives the same sum in any
// order, so the threads' grids add up to the same poster however the work
// was shared.
class HitGrid {
public:
    using Count = std::uint32_t;
    static constexpr Count Full = std::numeric_limits<Count>::max();

    HitGrid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return std::size_t(width_) * std::size_t(height_); }

    void hit(std::size_t cell) {
        Count& count = cells_[cell];
        count += Count(count != Full);
    }

    // Counts a batch of cells. The cells far enough ahead to cover a trip
    // to memory are fetched while these are counted: on a grid far larger
    // than the caches nearly every count is a miss, and a batch lets them
    // overlap.
    void hitAll(const std::size_t* cells, int n) {
        constexpr int Ahead = 128;
        for (int k = 0; k < n; ++k) {
            if (k + Ahead < n) {
                __builtin_prefetch(&cells_[cells[k + Ahead]], 1);
            }
            hit(cells[k]);
        }
    }

    Count at(std::size_t cell) const { return cells_[cell]; }

    // Adds cells [begin, end) of another grid of the same size, saturating.
    void add(const HitGrid& other, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
        for (std::size_t i = begin, n = std::min(end, size()); i < n; ++i) {
            const std::uint64_t sum = std::uint64_t(cells_[i]) + other.cells_[i];
            cells_[i] = sum > Full ? Full : Count(sum);
        }
    }

    static std::uint64_t bytesFor(int width, int height) {
        return std::uint64_t(width) * std::uint64_t(height) * sizeof(Count);
    }

private:
    struct Free {
        void operator()(Count* cells) const { std::free(cells); }
    };

    int width_;
    int height_;
    std::unique_ptr<Count[], Free> cells_;
};

} // namespace kvirla::poster
