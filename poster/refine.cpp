#include "refine.h"

#include "chunk_orbits.h"
#include "frame.h"
#include "parallel.h"
#include "plan.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace kvirla::poster {

namespace {

// How long a step of the refinement should take once whole chunks are
// drawn: long enough that counting the densities is a small share of it,
// short enough that the picture visibly improves several times a second.
inline constexpr double StepSeconds = 0.25;
inline constexpr std::uint64_t MostChunksPerStep = 256;

// A piece of work of one step: `count` points of one chunk's orbit.
struct Piece {
    std::uint64_t chunk;
    std::uint64_t first; // the index of its first point among all of them
    std::uint64_t count;
};

std::uint64_t firstChunkPoints(std::uint64_t windowPoints) {
    return std::max(ChunkPoints, windowPoints);
}

} // namespace

std::uint64_t nextStop(std::uint64_t drawn, std::uint64_t windowPoints,
                       std::uint64_t chunksPerStep) {
    const std::uint64_t first = firstChunkPoints(windowPoints);
    const std::uint64_t more = std::max<std::uint64_t>(chunksPerStep, 1);
    if (drawn < first) {
        // Within the first chunk any count is a whole plan: a few quick
        // pictures by fourfold steps, then the rest of it beside other chunks.
        std::uint64_t stop = ProbePoints;
        while (stop <= drawn) {
            stop *= 4;
        }
        return stop < first ? stop : first + (more - 1) * ChunkPoints;
    }
    return drawn + more * ChunkPoints;
}

Refiner::Refiner(Deliver deliver)
    : deliver_(std::move(deliver)), thread_(std::make_unique<NewestJobThread<RefineJob>>(
                                        stop_, [this](RefineJob& job) { draw(job); })) {}

Refiner::~Refiner() {
    thread_.reset(); // the job being drawn ends at its next block, and is waited for
}

void Refiner::start(RefineJob job) {
    thread_->post(std::move(job));
}

void Refiner::stop() {
    thread_->stop();
}

bool Refiner::busy() const {
    return thread_->busy();
}

void Refiner::draw(const RefineJob& job) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begun = Clock::now();
    done_.store(0);
    Options o = job.options;
    const std::uint64_t target = job.target != 0 ? job.target : MaxPoints;
    const std::uint64_t windowPoints =
        job.start.Iterations > 50 ? std::uint64_t(job.start.Iterations) - 50 : 0;
    RefinedPicture picture;
    picture.id = job.id;

    const Probe probed = probe(job.start, ProbePoints);
    if (probed.error && probed.failedAt < target) {
        picture.finished = true;
        picture.error = probed.error;
        picture.failedAfter = probed.failedAt;
        deliver_(std::move(picture));
        return;
    }
    bool exactWindow = false;
    AffineMapping affine = mappingFor(o, job.start, probed.points, exactWindow);
    if (o.frame == Framing::Fit && affine.quilt == QuiltCell::None) {
        // What the pictures show from now on is a view: the one saved with them.
        o.view = viewOf(affine);
        o.frame = Framing::View;
        affine = viewMapping(o.view, affine.width, affine.height);
    }
    picture.view = o.view;

    ColourRule rule;
    const bool coloured = colourRuleFor(o, job.start, reachOf(probed.points), rule);

    const int threads = std::max(job.threads, 1);
    std::vector<std::unique_ptr<HitGrid>> grids;
    std::vector<const HitGrid*> sources;
    for (int t = 0; t < threads; ++t) {
        grids.push_back(std::make_unique<HitGrid>(affine.width, affine.height, coloured));
        sources.push_back(grids.back().get());
    }

    const std::uint64_t first = std::min(target, firstChunkPoints(windowPoints));
    EngineState firstOrbit = job.start;          // chunk 0 goes on from step to step
    double firstBlend = OrbitColour::StartBlend; // and so does its colour by map
    std::uint64_t drawn = 0;
    // Whole chunks go out a multiple of the orbits all threads follow at
    // once: on the lanes four a thread, else one.
    const std::uint64_t atOnce =
        std::uint64_t(threads) *
        std::uint64_t(orbitsAtOnce(exactWindow, families::familyOf(job.start)));
    std::uint64_t chunksPerStep = atOnce;
    while (drawn < target && !stop_.load()) {
        const Clock::time_point stepBegun = Clock::now();
        const std::uint64_t goal = std::min(target, nextStop(drawn, windowPoints, chunksPerStep));
        std::vector<Piece> pieces;
        if (drawn < first) {
            pieces.push_back({0, drawn, std::min(goal, first) - drawn});
        }
        for (std::uint64_t at = std::max(drawn, first); at < goal; at += ChunkPoints) {
            pieces.push_back(
                {1 + (at - first) / ChunkPoints, at, std::min(ChunkPoints, goal - at)});
        }

        struct Outcome {
            Message error;
            std::uint64_t failedAfter = 0;
        };
        std::vector<Outcome> outcomes(pieces.size());
        std::atomic<std::size_t> nextPiece{0};
        const NextTask next = [&](ChunkTask& task) {
            const std::size_t k = nextPiece.fetch_add(1);
            if (k >= pieces.size()) {
                return false;
            }
            const Piece& piece = pieces[k];
            if (piece.chunk == 0) {
                task.state = firstOrbit;
                task.colourBlend = firstBlend;
                task.settle = piece.first == 0 ? FirstChunkSettle : 0;
            } else {
                task.state = chunkStart(job.start, probed.points, piece.chunk);
                task.colourBlend = OrbitColour::StartBlend;
                task.settle = OtherChunkSettle;
            }
            task.count = piece.count;
            task.id = k;
            return true;
        };
        // Each task is one piece, so no two threads report the same one.
        const TaskDone finished = [&](const ChunkTask& task, const OrbitOutcome& outcome,
                                      const EngineState& reached) {
            const Piece& piece = pieces[task.id];
            if (piece.chunk == 0) {
                firstOrbit = reached;
                firstBlend = outcome.colourBlend;
            }
            if (outcome.error) {
                outcomes[task.id] = {outcome.error, piece.first + outcome.drawn};
            }
        };
        forRanges(threads, std::uint64_t(threads), [&](int part, std::uint64_t, std::uint64_t) {
            drawChunks(next, finished, families::familyOf(job.start), exactWindow, affine,
                       *grids[std::size_t(part)], stop_, done_, coloured ? &rule : nullptr);
        });
        if (stop_.load()) {
            return; // a new job, or a stop: this one's grids are left unfinished
        }
        const auto failed = std::find_if(outcomes.begin(), outcomes.end(),
                                         [](const Outcome& o) { return o.error; });
        const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
        picture.pointsPerSecond = seconds > 0 ? double(done_.load()) / seconds : 0;
        if (failed != outcomes.end()) {
            picture.finished = true;
            picture.error = failed->error;
            picture.failedAfter = failed->failedAfter;
            picture.densities.reset();
            picture.cells.reset();
            deliver_(picture);
            return;
        }
        drawn = goal;
        picture.points = drawn;
        picture.finished = drawn >= target;
        // The threads' grids added into one, which a new filter reads again
        // without counting anew, and its pixels' densities, which a new tone
        // reads.
        auto cells = std::make_shared<HitGrid>(affine.width, affine.height, coloured);
        cells->addAll(sources, threads, stop_);
        if (stop_.load()) {
            return;
        }
        picture.densities =
            std::make_shared<const Densities>(densitiesOf({cells.get()}, o.supersample, threads));
        picture.cells = std::move(cells);
        deliver_(picture);

        // Steps of whole chunks sized to the speed seen, a multiple of the
        // orbits followed at once so that no thread waits long at the
        // step's end and no lane stands empty.
        const double stepSeconds = std::chrono::duration<double>(Clock::now() - stepBegun).count();
        if (drawn >= first && stepSeconds > 0) {
            const double wanted = StepSeconds / stepSeconds * double(pieces.size());
            const double most = std::max(1.0, double(MostChunksPerStep) / double(atOnce));
            const auto rounds = std::uint64_t(std::clamp(wanted / double(atOnce), 1.0, most));
            chunksPerStep = std::max<std::uint64_t>(rounds, 1) * atOnce;
        }
    }
}

} // namespace kvirla::poster
