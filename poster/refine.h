#pragma once

#include "engine_state.h"
#include "newest_job_thread.h"
#include "options.h"
#include "tone_map.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kvirla::poster {

// A picture that refines while it is watched: the poster of a state drawn a
// few points at first and more and more after, each picture handed over the
// moment it is made. Every picture is exactly the poster render() makes of
// the same state and options with `points` points: the refinement stops only
// where render()'s own plan of chunks has a whole prefix drawn (within the
// first chunk, anywhere), so a picture saved at any moment can be made again
// from its recipe.
//
// The threads stop when the points asked for are drawn: a finished picture
// costs nothing. A new job (start()) replaces the one being drawn at the next
// block of points; the caller never waits for the drawing.

struct RefineJob {
    EngineState start;
    // The size, supersample and frame; the look is the caller's, who tone
    // maps the densities. A frame to fit is fitted once, from the start of
    // the orbit, and turned into a view that every picture of the job keeps.
    Options options;
    std::uint64_t target = 0; // points to draw; 0: until stopped
    int threads = 1;
    std::uint64_t id = 0; // told back with each of its pictures
};

struct RefinedPicture {
    std::uint64_t id = 0;
    std::uint64_t points = 0; // the poster of exactly this many points
    View view;                // where they were drawn
    std::shared_ptr<const Densities> densities;
    std::shared_ptr<const HitGrid> cells; // the counts the densities are of
    bool finished = false; // the target is reached, or the orbit failed
    // When a step of the engine failed: its message and the points drawn
    // before it, in the plan's order. The picture is the last good one (no
    // densities where none was made).
    Message error;
    std::uint64_t failedAfter = 0;
    double pointsPerSecond = 0; // over the job so far
};

// Where a refinement may stop after `drawn` points: the next count at which
// the plan of chunks for that count is the first chunks of every longer one.
// Several small steps first, so that the first pictures come at once; then
// whole chunks, `chunksPerStep` of them.
std::uint64_t nextStop(std::uint64_t drawn, std::uint64_t windowPoints,
                       std::uint64_t chunksPerStep);

class Refiner {
public:
    using Deliver = std::function<void(RefinedPicture)>;

    // `deliver` is called on the refiner's own thread, one picture at a time.
    explicit Refiner(Deliver deliver);
    ~Refiner(); // stops and waits

    Refiner(const Refiner&) = delete;
    Refiner& operator=(const Refiner&) = delete;

    void start(RefineJob job);
    // Stops drawing; the last picture stands.
    void stop();
    // Whether a job is being drawn.
    bool busy() const;
    // Points drawn of the current job, also between pictures.
    std::uint64_t drawing() const { return done_.load(std::memory_order_relaxed); }

private:
    void draw(const RefineJob& job);

    Deliver deliver_;
    std::atomic<bool> stop_{false}; // the job being drawn ends at its next block
    std::atomic<std::uint64_t> done_{0};
    std::unique_ptr<NewestJobThread<RefineJob>> thread_; // last: it goes first
};

} // namespace kvirla::poster
