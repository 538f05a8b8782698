#include "threads.h"

#include "cores.h"
#include "memory.h"
#include "quilt_layout.h"
#include "render.h"

#include <algorithm>

namespace kvirla::poster {

int threadsAsked(int asked) {
    const int cores = usableCores();
    return asked < 1 ? cores : std::min(asked, cores);
}

Threads threadsFor(const Options& options, int asked, std::uint64_t reserved) {
    return threadsFor(options, asked, availableMemory(), reserved);
}

Threads threadsFor(const Options& options, int asked, std::uint64_t available,
                   std::uint64_t reserved) {
    const int wanted = threadsAsked(asked);
    // What is kept beside the poster leaves at least a byte, so that a
    // system that can tell its memory is never read as one that cannot.
    const std::uint64_t left = available == 0 ? 0 : available > reserved ? available - reserved : 1;
    const int count = threadsThatFit(options, wanted, left);
    if (count > 0) {
        return {count, std::nullopt};
    }
    return {0, MemoryRefusal{bytesNeeded(options, 1), left}};
}

std::string refusalText(const MemoryRefusal& refusal, const Options& options, Drawn drawn) {
    const Size file = fileSize(options);
    const Size cell = cellSize(options);
    std::string text = drawn == Drawn::Frame     ? "a frame"
                       : drawn == Drawn::Picture ? "a picture"
                                                 : "a poster";
    text += " of " + std::to_string(file.width) + " x " + std::to_string(file.height);
    if (options.cell != QuiltCell::None) {
        text += " of cells of " + std::to_string(cell.width) + " x " + std::to_string(cell.height);
    }
    text += " with supersample " + std::to_string(options.supersample) + " needs " +
            memoryText(refusal.needed) + " of memory; " +
            (refusal.available ? memoryText(refusal.available) : std::string("less")) +
            " is available";
    return text;
}

} // namespace kvirla::poster
