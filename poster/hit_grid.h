#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace kvirla::poster {

// How many points fell into each cell of the supersampled grid, and on a
// coloured grid the sum of their colour coordinates as well. Counts stop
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

    // A coloured grid keeps the sums of its hits' colour coordinates too.
    HitGrid(int width, int height, bool coloured = false);

    // The largest colour coordinate a hit carries.
    static constexpr std::uint32_t MaxCoordinate = 255;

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

    // For colour by the orbit, a cell's count and the sum of its hits'
    // colour coordinates (0 to MaxCoordinate) lie side by side: the 16-bit
    // low halves of both in one 32-bit word, so that a hit costs one trip to
    // memory, as on a grid of counts alone. The sum's high part is made a
    // block at a time, like the count's, and is 32 bits: MaxCoordinate times
    // the most points a poster draws fits, so a sum never saturates, and
    // sums of whole numbers are the same in any order.
    void hit(std::size_t cell, std::uint32_t coordinate) {
        std::uint32_t& both = packed_[cell];
        const std::uint32_t count = (both & 0xffff) + 1;
        const std::uint32_t sum = (both >> 16) + coordinate;
        both = sum << 16 | (count & 0xffff);
        if (count > 0xffff) [[unlikely]] {
            carry(cell);
        }
        if (sum > 0xffff) [[unlikely]] {
            carrySum(cell);
        }
    }

    // Counts a batch of cells with the colour coordinate of each hit, on a
    // coloured grid.
    void hitAll(const std::int64_t* cells, const std::uint8_t* coordinates, int n) {
        constexpr int Ahead = 128;
        for (int k = 0; k < n; ++k) {
            if (k + Ahead < n) {
                const auto ahead = std::size_t(std::max<std::int64_t>(cells[k + Ahead], 0));
                __builtin_prefetch(&packed_[ahead], 1);
            }
            if (cells[k] >= 0) {
                hit(std::size_t(cells[k]), coordinates[k]);
            }
        }
    }

    bool coloured() const { return bool(packed_); }
    // The sum of a coloured cell's colour coordinates.
    std::uint64_t sumAt(std::size_t cell) const {
        const std::uint32_t* high = sumHigh_[cell >> BlockBits].get();
        return (high ? std::uint64_t(high[cell & BlockMask]) << 16 : 0) | packed_[cell] >> 16;
    }
    // For counting into directly; each sum whose low half passed 65,535 is
    // then the counter's to hand to carrySums(), once for each time.
    std::uint32_t* packedHalves() { return packed_.get(); }
    void carrySums(const std::int64_t* cells, int n) {
        for (int k = 0; k < n; ++k) {
            carrySum(std::size_t(cells[k]));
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
        return top << 16 | (packed_ ? packed_[cell] & 0xffff : low_[cell]);
    }

    // Whether a cell has passed 65,535 hits: until one has, every count is
    // its low half, and a reader may take those alone (of a grid of counts
    // alone: a coloured grid has no lowHalves()).
    bool carried() const {
        return std::any_of(high_.begin(), high_.end(),
                           [](const auto& block) { return bool(block); });
    }
    const std::uint16_t* lowHalves() const { return low_.get(); }
    // For counting into directly; a count that wraps is then the counter's
    // to hand to carryWrapped().
    std::uint16_t* lowHalves() { return low_.get(); }

    // Adds cells [begin, end) of another grid of the same size and kind,
    // the counts saturating, the sums of a coloured grid whole.
    void add(const HitGrid& other, std::size_t begin = 0, std::size_t end = SIZE_MAX);

    // Adds every one of `others` on `threads` threads. Each thread owns
    // whole blocks of cells, so no two of them make or touch one block's
    // high parts: the result is the same on any number of threads. Stops
    // between grids once `stop` is set, leaving this grid part-added.
    void addAll(const std::vector<const HitGrid*>& others, int threads,
                const std::atomic<bool>& stop);

    // Adds a count (saturating) and, on a coloured grid, a sum of colour
    // coordinates to one cell: what a grid read back from a file adds, cell
    // by cell, with the same result as add().
    void addCell(std::size_t cell, Count count, std::uint64_t sum = 0);

    // The memory a grid takes while no cell has passed 65,535 hits; each
    // block of cells that has takes as much again for its high halves.
    static std::uint64_t bytesFor(int width, int height, bool coloured = false) {
        const std::uint64_t cells = std::uint64_t(width) * std::uint64_t(height);
        return cells * (coloured ? sizeof(std::uint32_t) : sizeof(std::uint16_t));
    }

private:
    static constexpr int BlockBits = 12;
    static constexpr std::size_t BlockMask = (std::size_t{1} << BlockBits) - 1;

    // The low half of `cell` wrapped to zero: the high half takes the carry,
    // or, where it is full too, the count stays at Full.
    void carry(std::size_t cell);
    void carrySum(std::size_t cell);
    std::uint16_t* highBlock(std::size_t cell);
    void set(std::size_t cell, Count count);

    struct Free {
        void operator()(void* cells) const { std::free(cells); }
    };

    int width_;
    int height_;
    std::unique_ptr<std::uint16_t[], Free> low_;            // of a grid of counts alone
    std::unique_ptr<std::uint32_t[], Free> packed_;         // of a coloured grid
    std::vector<std::unique_ptr<std::uint16_t[]>> high_;    // a block each, or none yet
    std::vector<std::unique_ptr<std::uint32_t[]>> sumHigh_; // of a coloured grid
};

} // namespace kvirla::poster
