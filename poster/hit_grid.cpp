#include "hit_grid.h"

#include "parallel.h"

#include <cstring>
#include <new>

#include <sys/mman.h>

namespace kvirla::poster {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

} // namespace

HitGrid::HitGrid(int width, int height, bool coloured)
    : width_(width), height_(height), high_((size() >> BlockBits) + 1) {
    // Aligned to the large pages of the processor and offered to the kernel
    // as such: a grid of hundreds of megabytes in small pages makes nearly
    // every count miss the address cache as well.
    const std::size_t bytes = size() * (coloured ? sizeof(std::uint32_t) : sizeof(std::uint16_t));
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* memory = std::aligned_alloc(HugePage, rounded);
    if (!memory) {
        throw std::bad_alloc();
    }
    madvise(memory, rounded, MADV_HUGEPAGE); // a wish; small pages work too
    std::memset(memory, 0, bytes);
    if (coloured) {
        packed_.reset(static_cast<std::uint32_t*>(memory));
        sumHigh_.resize(high_.size());
    } else {
        low_.reset(static_cast<std::uint16_t*>(memory));
    }
}

void HitGrid::carrySum(std::size_t cell) {
    std::unique_ptr<std::uint32_t[]>& block = sumHigh_[cell >> BlockBits];
    if (!block) {
        block = std::make_unique<std::uint32_t[]>(BlockMask + 1); // zeros
    }
    ++block[cell & BlockMask];
}

std::uint16_t* HitGrid::highBlock(std::size_t cell) {
    std::unique_ptr<std::uint16_t[]>& block = high_[cell >> BlockBits];
    if (!block) {
        block = std::make_unique<std::uint16_t[]>(BlockMask + 1); // zeros
    }
    return block.get();
}

void HitGrid::carry(std::size_t cell) {
    std::uint16_t& high = highBlock(cell)[cell & BlockMask];
    if (high == 0xffff) {
        // Full, and it stays there
        if (packed_) {
            packed_[cell] |= 0xffff;
        } else {
            low_[cell] = 0xffff;
        }
    } else {
        ++high;
    }
}

void HitGrid::set(std::size_t cell, Count count) {
    if (packed_) {
        packed_[cell] = (packed_[cell] & 0xffff0000u) | (count & 0xffff);
    } else {
        low_[cell] = std::uint16_t(count);
    }
    const auto top = std::uint16_t(count >> 16);
    if (top != 0 || high_[cell >> BlockBits]) {
        highBlock(cell)[cell & BlockMask] = top;
    }
}

void HitGrid::addCell(std::size_t cell, Count count, std::uint64_t sum) {
    if (packed_) {
        const std::uint64_t total = sumAt(cell) + sum;
        packed_[cell] = std::uint32_t(total & 0xffff) << 16 | (packed_[cell] & 0xffff);
        if (const auto top = std::uint32_t(total >> 16); top != 0 || sumHigh_[cell >> BlockBits]) {
            if (!sumHigh_[cell >> BlockBits]) {
                sumHigh_[cell >> BlockBits] = std::make_unique<std::uint32_t[]>(BlockMask + 1);
            }
            sumHigh_[cell >> BlockBits][cell & BlockMask] = top;
        }
    }
    const std::uint64_t total = std::uint64_t(at(cell)) + count;
    set(cell, total > Full ? Full : Count(total));
}

void HitGrid::add(const HitGrid& other, std::size_t begin, std::size_t end) {
    end = std::min(end, size());
    if (packed_) {
        for (std::size_t i = begin; i < end; ++i) {
            // Where neither grid has a high part in this cell's block, the
            // low halves add as they lie until one of them passes 65,535.
            const std::size_t block = i >> BlockBits;
            if (!high_[block] && !other.high_[block] && !sumHigh_[block] &&
                !other.sumHigh_[block]) {
                const std::uint32_t a = packed_[i], b = other.packed_[i];
                const std::uint32_t count = (a & 0xffff) + (b & 0xffff);
                const std::uint32_t sum = (a >> 16) + (b >> 16);
                if (count <= 0xffff && sum <= 0xffff) {
                    packed_[i] = sum << 16 | count;
                    continue;
                }
            }
            const std::uint64_t count = std::uint64_t(at(i)) + other.at(i);
            const std::uint64_t sum = sumAt(i) + other.sumAt(i);
            packed_[i] = std::uint32_t(sum & 0xffff) << 16 | (packed_[i] & 0xffff);
            if (const auto top = std::uint32_t(sum >> 16); top != 0) {
                if (!sumHigh_[i >> BlockBits]) {
                    sumHigh_[i >> BlockBits] = std::make_unique<std::uint32_t[]>(BlockMask + 1);
                }
                sumHigh_[i >> BlockBits][i & BlockMask] = top;
            }
            set(i, count > Full ? Full : Count(count));
        }
        return;
    }
    for (std::size_t i = begin; i < end;) {
        // A block at a time: where neither grid has high halves there, the
        // low halves add alone until one carries.
        const std::size_t blockEnd = std::min(end, ((i >> BlockBits) + 1) << BlockBits);
        if (!high_[i >> BlockBits] && !other.high_[i >> BlockBits]) {
            for (; i < blockEnd; ++i) {
                const unsigned sum = unsigned(low_[i]) + other.low_[i];
                if (sum > 0xffff) [[unlikely]] {
                    break;
                }
                low_[i] = std::uint16_t(sum);
            }
        }
        for (; i < blockEnd; ++i) {
            const std::uint64_t sum = std::uint64_t(at(i)) + other.at(i);
            set(i, sum > Full ? Full : Count(sum));
        }
    }
}

void HitGrid::addAll(const std::vector<const HitGrid*>& others, int threads,
                     const std::atomic<bool>& stop) {
    // A block's high parts are made lazily by whichever thread first needs
    // them: ranges that met inside a block would race to make them, and the
    // loser's sums would be lost.
    const std::uint64_t blocks = (size() + BlockMask) >> BlockBits;
    forRanges(threads, blocks, [&](int, std::uint64_t first, std::uint64_t last) {
        const std::size_t begin = std::size_t(first) << BlockBits;
        const std::size_t end = std::min(size(), std::size_t(last) << BlockBits);
        for (const HitGrid* other : others) {
            if (stop.load()) {
                return;
            }
            add(*other, begin, end);
        }
    });
}

} // namespace kvirla::poster
