#include "hit_grid.h"

#include <cstring>
#include <new>

#include <sys/mman.h>

namespace kvirla::poster {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

} // namespace

HitGrid::HitGrid(int width, int height) : width_(width), height_(height) {
    // Aligned to the large pages of the processor and offered to the kernel
    // as such: a grid of hundreds of megabytes in small pages makes nearly
    // every count miss the address cache as well.
    const std::size_t bytes = size() * sizeof(Count);
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* memory = std::aligned_alloc(HugePage, rounded);
    if (!memory) {
        throw std::bad_alloc();
    }
    madvise(memory, rounded, MADV_HUGEPAGE); // a wish; small pages work too
    std::memset(memory, 0, bytes);
    cells_.reset(static_cast<Count*>(memory));
}

} // namespace kvirla::poster
