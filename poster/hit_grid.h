#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace kvirla::poster {

// How many points fell into each cell of the supersampled grid. Counts stop
// at the largest 32-bit value instead of wrapping: a cell that full is white
// either way, and saturating addition of counts gives the same sum in any
// order, so the threads' grids add up to the same poster however the work
// was shared.
//
// A count is held as two 16-bit halves. The low halves fill the grid; the
// high halves are made a block at a time, where a cell first passes 65,535
// hits. Most cells never do, so the grid takes half the memory of whole
// 32-bit counts, and half the trips to memory: a poster's grid is far larger
// than the caches, and counting its hits is a miss nearly every time.
class HitGrid {
public:
    using Count = std::uint32_t;
    static constexpr Count Full = std::numeric_limits<Count>::max();

    HitGrid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return std::size_t(width_) * std::size_t(height_); }

    void hit(std::size_t cell) {
        if (++low_[cell] == 0) [[unlikely]] {
            carry(cell);
        }
    }

    // Counts a batch of cells; a negative one fell outside the frame and is
    // not counted, so a block of the lanes' cells is counted where it lies.
    // The cells far enough ahead to cover a trip to memory are fetched while
    // these are counted: on a grid far larger than the caches nearly every
    // count is a miss, and a batch lets them overlap.
    void hitAll(const std::int64_t* cells, int n) {
        constexpr int Ahead = 128;
        for (int k = 0; k < n; ++k) {
            if (k + Ahead < n) {
                const auto ahead = std::size_t(std::max<std::int64_t>(cells[k + Ahead], 0));
                __builtin_prefetch(&low_[ahead], 1);
            }
            if (cells[k] >= 0) {
                hit(std::size_t(cells[k]));
            }
        }
    }

    // The carry for each cell whose low half wrapped to zero while counted
    // directly into lowHalves(), once each.
    void carryWrapped(const std::int64_t* cells, int n) {
        for (int k = 0; k < n; ++k) {
            carry(std::size_t(cells[k]));
        }
    }

    Count at(std::size_t cell) const {
        const std::uint16_t* high = high_[cell >> BlockBits].get();
        const Count top = high ? high[cell & BlockMask] : 0;
        return top << 16 | low_[cell];
    }

    // Whether a cell has passed 65,535 hits: until one has, every count is
    // its low half, and a reader may take those alone.
    bool carried() const {
        return std::any_of(high_.begin(), high_.end(),
                           [](const auto& block) { return bool(block); });
    }
    const std::uint16_t* lowHalves() const { return low_.get(); }
    // For counting into directly; a count that wraps is then the counter's
    // to hand to carryWrapped().
    std::uint16_t* lowHalves() { return low_.get(); }

    // Adds cells [begin, end) of another grid of the same size, saturating.
    void add(const HitGrid& other, std::size_t begin = 0, std::size_t end = SIZE_MAX);

    // The memory a grid takes while no cell has passed 65,535 hits; each
    // block of cells that has takes as much again for its high halves.
    static std::uint64_t bytesFor(int width, int height) {
        return std::uint64_t(width) * std::uint64_t(height) * sizeof(std::uint16_t);
    }

private:
    static constexpr int BlockBits = 12;
    static constexpr std::size_t BlockMask = (std::size_t{1} << BlockBits) - 1;

    // The low half of `cell` wrapped to zero: the high half takes the carry,
    // or, where it is full too, the count stays at Full.
    void carry(std::size_t cell);
    std::uint16_t* highBlock(std::size_t cell);
    void set(std::size_t cell, Count count);

    struct Free {
        void operator()(std::uint16_t* cells) const { std::free(cells); }
    };

    int width_;
    int height_;
    std::unique_ptr<std::uint16_t[], Free> low_;
    std::vector<std::unique_ptr<std::uint16_t[]>> high_; // a block each, or none yet
};

} // namespace kvirla::poster
