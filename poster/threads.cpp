/*
 * Caps a requested thread count first by the usable cores and then by what memory holds, and words
 * the messages for when memory falls short. A refusal carries plain byte figures, which
 * refusalMessage() turns into text. No memory is claimed here, so the figures can be stale once
 * drawing starts.
 */
#include "threads.h"

#include "cores.h"
#include "memory.h"
#include "quilt_layout.h"
#include "render.h"

#include <algorithm>

namespace kvirla::poster {

// Negative requests count as 0: with 8 usable cores, -3 gives 8, 3 gives 3 and 12 gives 8.
int threadsAsked(int asked) {
    const int cores = usableCores();
    return asked < 1 ? cores : std::min(asked, cores);
}

// With three arguments the last is `reserved`; with four, the third is `available`.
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
    // The refusal reports what is left after `reserved`, not the system's whole figure.
    return {0, MemoryRefusal{bytesNeeded(options, 1), left}};
}

Message outOfMemory() {
    return Message(Says::OutOfMemory, Message::decimal(memoryText(availableMemory())));
}

Message refusalMessage(const MemoryRefusal& refusal, const Options& options, Drawn drawn) {
    const Size file = fileSize(options);
    const Size cell = cellSize(options);
    const Message subject = drawn == Drawn::Frame     ? Message::either("a frame", "En filmbild")
                            : drawn == Drawn::Picture ? Message::either("a picture", "Bilden")
                                                      : Message::either("a poster", "En affisch");
    // An empty text holds the cell's place among the message's arguments.
    const Message cells = options.cell == QuiltCell::None
                              ? Message::text("")
                              : Message(Says::OfCells, cell.width, cell.height);
    return Message(Says::NeedsMemory, subject, file.width, file.height, cells, options.supersample,
                   Message::decimal(memoryText(refusal.needed)),
                   refusal.available ? Message::decimal(memoryText(refusal.available))
                                     : Message(Says::Less));
}

} // namespace kvirla::poster
