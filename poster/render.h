#pragma once

#include "engine_state.h"
#include "hit_grid.h"
#include "options.h"

#include <atomic>
#include <cstdint>
#include <memory>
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
    Message error;                     // the engine's message, when it failed
    std::uint64_t drawn = 0;           // points drawn before the failing one, in the plan's order
    std::vector<std::uint32_t> pixels; // 0xffRRGGBB (0xAARRGGBB when transparent), row by row,
                                       // when done at 8 bits a channel
    std::vector<std::uint64_t> deepPixels; // at 16 bits a channel, as toneMap16 gives them
};

// Whether a drawn poster shows nothing but its background.
bool backgroundAlone(const Poster& poster, const Options& options);

// The memory a poster takes at its peak with `threads` threads, from its
// layout (a quilt's cell, its tiles): while it counts, a grid of counts for
// each thread (the first one adds into the total); then the total with the
// picture of the grid at its depth, a quilt's laid-out file beside it, and
// the strips the encoder holds.
std::uint64_t bytesNeeded(const Options& options, int threads);

// How many of `wanted` threads a poster can use in `memory` bytes: fewer
// where their grids would not fit (the poster is the same), 0 where not even
// one fits. Any number where the memory is not known (0).
int threadsThatFit(const Options& options, int wanted, std::uint64_t memory);

// Draws the run that "Skapa Fraktal" would make next from `start`, continued
// for pointsFor(options) points, on `threads` threads. `start` is not moved:
// the poster works on copies. The same state and options give the same
// pixels for any number of threads. The options' cell is taken from the
// state (a quilt's poster is its cell); countHits() takes it as given.
Poster render(const EngineState& start, const Options& options, int threads, Progress& progress);

// One of the moments a frame of a film is spread over, for motion blur: the
// state its run starts from and its view (used where the framing is a view).
struct Shot {
    EngineState start;
    View view;
};

// The counts of a poster's hits on its supersampled grid, before the tone
// map: the shots' points shared out among them in order, each shot drawn as
// render() draws one, all counted into one grid. Counts are whole numbers, so
// the sum is the same for any number of threads. `shots` is not empty.
struct Counts {
    Poster::Status status = Poster::Status::Done;
    Message error;
    std::uint64_t drawn = 0;
    std::unique_ptr<HitGrid> grid; // when done
    int workers = 1;               // the threads that drew
};
// One of the shares a poster's chunks are dealt into, so that machines of
// their own each draw one: share `index` (0 to count - 1) of `count` takes
// every chunk whose number leaves `index` when divided by `count`. Their
// grids add up, cell by cell, to the grid of the whole poster.
struct Share {
    int index = 0;
    int count = 1;
};
inline constexpr int MaxShares = 10000;

// The shots' chunks after their first have `chunkPoints` points, 0 for
// chunkPointsFor(shots.size()). Only the share's chunks are drawn.
Counts countHits(const std::vector<Shot>& shots, const Options& options, int threads,
                 Progress& progress, std::uint64_t chunkPoints = 0, Share share = {});

// The tone map of a drawn grid, at the options' depth, as render() ends:
// the picture, or Cancelled when `progress` is cancelled first.
Poster pictureOf(const HitGrid& grid, const Options& options, int threads, Progress& progress);

// The shots of a blurred frame share its points, so they are planned in
// smaller chunks than a poster's: every thread then still finds four orbits
// at a time for its lanes. One shot is planned as any poster is.
std::uint64_t chunkPointsFor(std::size_t shots);

// A poster of several shots (a film's frame with motion blur): their counts
// as countHits() makes them, tone-mapped once. One shot is render() above.
Poster render(const std::vector<Shot>& shots, const Options& options, int threads,
              Progress& progress);

} // namespace kvirla::poster
