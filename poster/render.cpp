#include "render.h"

#include "chunk_orbits.h"
#include "parallel.h"
#include "plan.h"
#include "tone_map.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

namespace kvirla::poster {

namespace {

struct SharedRun {
    SharedRun(const EngineState& s, const std::vector<ProbePoint>& p, const std::vector<Chunk>& c,
              const AffineMapping& a, bool exact, Progress& pr)
        : start(s), probed(p), plan(c), affine(a), exactWindow(exact), progress(pr) {}

    const EngineState& start;
    const std::vector<ProbePoint>& probed;
    const std::vector<Chunk>& plan;
    const AffineMapping& affine;
    bool exactWindow;
    Progress& progress;
    const ColourRule* rule = nullptr;

    std::atomic<std::uint64_t> next{0};
    std::mutex mutex;
    std::uint64_t failedChunk = UINT64_MAX; // the first in the plan's order
    std::uint64_t failedAfter = 0;
    std::string error;
};

void work(SharedRun& run, HitGrid& grid) {
    const NextTask next = [&run](ChunkTask& task) {
        for (;;) {
            const std::uint64_t c = run.next.fetch_add(1);
            if (c >= run.plan.size()) {
                return false;
            }
            {
                std::lock_guard lock(run.mutex);
                if (run.progress.cancel.load() || c > run.failedChunk) {
                    continue; // a chunk after a failure does not count
                }
            }
            task.state = c == 0 ? run.start : chunkStart(run.start, run.probed, c);
            task.settle = c == 0 ? FirstChunkSettle : OtherChunkSettle;
            task.colourBlend = OrbitColour::StartBlend;
            task.count = run.plan[c].count;
            task.id = c;
            return true;
        }
    };
    const TaskDone finished = [&run](const ChunkTask& task, const OrbitOutcome& outcome,
                                     const EngineState&) {
        std::lock_guard lock(run.mutex);
        if (!outcome.error.empty() && task.id < run.failedChunk) {
            run.failedChunk = task.id;
            run.failedAfter = run.plan[task.id].first + outcome.drawn;
            run.error = outcome.error;
        }
    };
    // Each chunk watches the caller's cancel between its blocks.
    drawChunks(next, finished, run.exactWindow, run.affine, grid, run.progress.cancel,
               run.progress.done, run.rule);
}

} // namespace

std::uint64_t bytesNeeded(const Options& o, int threads) {
    const std::uint64_t grid = HitGrid::bytesFor(o.width * o.supersample, o.height * o.supersample,
                                                 o.colourBy != ColourBy::Density);
    const std::uint64_t picture = std::uint64_t(o.width) * std::uint64_t(o.height) * 4;
    return std::uint64_t(std::max(threads, 1)) * grid + picture;
}

int threadsThatFit(const Options& options, int wanted, std::uint64_t memory) {
    if (memory == 0) {
        return wanted;
    }
    int threads = wanted;
    while (threads > 0 && bytesNeeded(options, threads) > memory) {
        --threads;
    }
    return threads;
}

namespace {

// One shot of a poster drawn into the threads' grids: its points planned,
// probed and counted. Returns false where the orbit failed (told in
// `poster`) or the drawing was cancelled.
bool drawShot(const EngineState& start, const Options& o, std::uint64_t points,
              std::vector<std::unique_ptr<HitGrid>>& grids, int threads, Progress& progress,
              Poster& poster) {
    const std::uint64_t windowPoints =
        start.Iterations > 50 ? std::uint64_t(start.Iterations) - 50 : 0;
    const std::vector<Chunk> plan = planChunks(points, windowPoints);

    const Probe probed = probe(start, points);
    if (!probed.error.empty()) {
        poster.status = Poster::Status::Failed;
        poster.error = probed.error;
        poster.drawn = probed.failedAt;
        return false;
    }

    const int gridWidth = o.width * o.supersample;
    const int gridHeight = o.height * o.supersample;
    bool exactWindow = false;
    const AffineMapping affine = mappingFor(o, start, probed.points, exactWindow);

    ColourRule rule;
    const bool coloured = colourRuleFor(o, start, spreadOf(probed.points), rule);

    const int workers =
        int(std::clamp<std::uint64_t>(std::uint64_t(std::max(threads, 1)), 1, plan.size()));
    while (grids.size() < std::size_t(workers)) {
        grids.push_back(std::make_unique<HitGrid>(gridWidth, gridHeight, coloured));
    }

    SharedRun run{start, probed.points, plan, affine, exactWindow, progress};
    run.rule = coloured ? &rule : nullptr;
    std::vector<std::thread> pool;
    for (int t = 1; t < workers; ++t) {
        pool.emplace_back(work, std::ref(run), std::ref(*grids[std::size_t(t)]));
    }
    work(run, *grids[0]);
    for (std::thread& t : pool) {
        t.join();
    }

    if (progress.cancel.load()) {
        poster.status = Poster::Status::Cancelled;
        return false;
    }
    if (run.failedChunk != UINT64_MAX) {
        poster.status = Poster::Status::Failed;
        poster.error = run.error;
        poster.drawn = run.failedAfter;
        return false;
    }
    return true;
}

} // namespace

Poster render(const EngineState& start, const Options& o, int threads, Progress& progress) {
    return render(std::vector<Shot>{Shot{start, o.view}}, o, threads, progress);
}

Counts countHits(const std::vector<Shot>& shots, const Options& options, int threads,
                 Progress& progress) {
    Counts counts;
    if (shots.empty()) {
        counts.status = Poster::Status::Failed;
        counts.error = "a poster has at least one shot";
        return counts;
    }
    const std::uint64_t points = pointsFor(options);
    const std::uint64_t count = shots.size();
    std::vector<std::unique_ptr<HitGrid>> grids;
    Poster failed;
    std::uint64_t drawnBefore = 0;
    for (std::size_t k = 0; k < shots.size(); ++k) {
        // The frame's points shared out: the first shots take one more where
        // they do not divide evenly.
        const std::uint64_t share = points / count + (k < points % count ? 1 : 0);
        Options o = options;
        o.view = shots[k].view;
        if (!drawShot(shots[k].start, o, share, grids, threads, progress, failed)) {
            counts.status = failed.status;
            counts.error = failed.error;
            counts.drawn = drawnBefore + failed.drawn;
            return counts;
        }
        drawnBefore += share;
    }
    counts.workers = int(grids.size());
    // The threads' grids into the first, each thread adding a range of cells.
    forRanges(counts.workers, grids[0]->size(), [&](int, std::uint64_t begin, std::uint64_t end) {
        for (std::size_t t = 1; t < grids.size() && !progress.cancel.load(); ++t) {
            grids[0]->add(*grids[t], begin, end);
        }
    });
    if (progress.cancel.load()) {
        counts.status = Poster::Status::Cancelled;
        return counts;
    }
    counts.grid = std::move(grids[0]);
    return counts;
}

Poster render(const std::vector<Shot>& shots, const Options& options, int threads,
              Progress& progress) {
    Poster poster;
    Counts counts = countHits(shots, options, threads, progress);
    poster.status = counts.status;
    poster.error = counts.error;
    poster.drawn = counts.drawn;
    if (counts.status != Poster::Status::Done) {
        return poster;
    }
    poster.pixels = toneMap(*counts.grid, options, counts.workers, &progress.cancel);
    if (progress.cancel.load()) {
        poster.status = Poster::Status::Cancelled;
        poster.pixels.clear();
    }
    return poster;
}

} // namespace kvirla::poster
