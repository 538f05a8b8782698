#pragma once

#include <cstddef>
#include <cstdint>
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

    HitGrid(int width, int height)
        : width_(width), height_(height),
          cells_(new Count[std::size_t(width) * std::size_t(height)]()) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return std::size_t(width_) * std::size_t(height_); }

    void hit(std::size_t cell) {
        Count& count = cells_[cell];
        count += Count(count != Full);
    }

    void hitAll(const std::size_t* cells, int n) {
        for (int k = 0; k < n; ++k) {
            hit(cells[k]);
        }
    }

    Count at(std::size_t cell) const { return cells_[cell]; }

    // Adds another grid of the same size, cell by cell, saturating.
    void add(const HitGrid& other) {
        for (std::size_t i = 0, n = size(); i < n; ++i) {
            const std::uint64_t sum = std::uint64_t(cells_[i]) + other.cells_[i];
            cells_[i] = sum > Full ? Full : Count(sum);
        }
    }

    static std::uint64_t bytesFor(int width, int height) {
        return std::uint64_t(width) * std::uint64_t(height) * sizeof(Count);
    }

private:
    int width_;
    int height_;
    std::unique_ptr<Count[]> cells_;
};

} // namespace kvirla::poster
