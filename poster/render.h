#pragma once

#include "engine_state.h"
#include "options.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::poster {

// Shared between a poster being drawn and whoever waits for it: how many
// points are done, and a request to stop.
struct Progress {
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> cancel{false};
};

struct Poster {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    std::string error;                 // the engine's message, when it failed
    std::uint64_t drawn = 0;           // points drawn before the failing one, in the plan's order
    std::vector<std::uint32_t> pixels; // 0xffRRGGBB, row by row, when done
};

// The memory a poster takes at its peak with `threads` threads: a grid of
// counts for each thread (the first one adds into the total) and the picture.
std::uint64_t bytesNeeded(const Options& options, int threads);

// How many of `wanted` threads a poster can use in `memory` bytes: fewer
// where their grids would not fit (the poster is the same), 0 where not even
// one fits. Any number where the memory is not known (0).
int threadsThatFit(const Options& options, int wanted, std::uint64_t memory);

// Draws the run that "Skapa Fraktal" would make next from `start`, continued
// for pointsFor(options) points, on `threads` threads. `start` is not moved:
// the poster works on copies. The same state and options give the same
// pixels for any number of threads.
Poster render(const EngineState& start, const Options& options, int threads, Progress& progress);

} // namespace kvirla::poster
