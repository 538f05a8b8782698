#pragma once

// How many threads draw a poster, or why it cannot be drawn: one rule for
// the tool, the windows' saves, films and the explorer's canvas.

#include "message.h"
#include "options.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kvirla::poster {

// A poster that does not fit in memory even on one thread.
struct MemoryRefusal {
    std::uint64_t needed = 0;    // bytes, on one thread
    std::uint64_t available = 0; // bytes, 0 where the system cannot tell
};

struct Threads {
    int count = 0; // 0 with a refusal
    std::optional<MemoryRefusal> refusal;
};

// What a poster is, in a refusal's words.
enum class Drawn { Poster, Frame, Picture };

// The threads a drawing is asked to run on: `asked`, 0 for every usable
// core, never more than the usable cores.
int threadsAsked(int asked);

// `asked` threads, 0 for every usable core; never more than the usable
// cores, since more would only multiply the grids in memory and the picture
// is the same for any number; and fewer where their grids would not fit in
// the memory available less `reserved` (what the caller keeps beside the
// poster), none, with the refusal, where one would not.
Threads threadsFor(const Options& options, int asked, std::uint64_t reserved = 0);

// The same against `available` bytes, 0 where that cannot be told (then
// the memory refuses nothing).
Threads threadsFor(const Options& options, int asked, std::uint64_t available,
                   std::uint64_t reserved);

// The refusal, in English "a poster of 32768 x 32768 with supersample 4
// needs 96.0 GB of memory; 12.3 GB is available".
// A drawing that ran out of memory, for all the plans: "out of memory (1.2
// GB available)".
Message outOfMemory();

Message refusalMessage(const MemoryRefusal& refusal, const Options& options, Drawn drawn);

} // namespace kvirla::poster
