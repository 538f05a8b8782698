#include "render.h"

#include "chunk_orbits.h"
#include "filters.h"
#include "memory.h"
#include "parallel.h"
#include "plan.h"
#include "quilt_layout.h"
#include "tone_map.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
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

    Share share;
    std::atomic<std::uint64_t> next{0};
    std::mutex mutex;
    std::uint64_t failedChunk = UINT64_MAX; // the first in the plan's order
    std::uint64_t failedAfter = 0;
    Message error;
};

void work(SharedRun& run, HitGrid& grid) {
    const NextTask next = [&run](ChunkTask& task) {
        for (;;) {
            const std::uint64_t c = run.next.fetch_add(1);
            if (c >= run.plan.size()) {
                return false;
            }
            if (c % std::uint64_t(run.share.count) != std::uint64_t(run.share.index)) {
                continue; // another machine's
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
        if (outcome.error && task.id < run.failedChunk) {
            run.failedChunk = task.id;
            run.failedAfter = run.plan[task.id].first + outcome.drawn;
            run.error = outcome.error;
        }
    };
    // Each chunk watches the caller's cancel between its blocks.
    drawChunks(next, finished, families::familyOf(run.start), run.exactWindow, run.affine, grid,
               run.progress.cancel, run.progress.done, run.rule);
}

} // namespace

std::uint64_t bytesNeeded(const Options& options, int threads) {
    const Options o = gridOptions(options);
    const std::uint64_t workers = std::uint64_t(std::max(threads, 1));
    const std::uint64_t grid = HitGrid::bytesFor(o.width * o.supersample, o.height * o.supersample,
                                                 o.colourBy != ColourBy::Density);
    const std::uint64_t pixelBytes = o.depth == 16 ? 8 : 4;
    const Size file = fileSize(options);
    const std::uint64_t picture =
        std::uint64_t(file.width) * std::uint64_t(file.height) * pixelBytes;
    // A quilt's cell is tone-mapped into a picture of its own, then laid
    // out into the file; any other poster's picture is the file.
    const std::uint64_t cell = options.cell == QuiltCell::None
                                   ? 0
                                   : std::uint64_t(o.width) * std::uint64_t(o.height) * pixelBytes;
    // The encoder's window: four strips a thread, each raw and compressed.
    const std::uint64_t strips = workers * 4 * 2 * EncoderStripBytes;
    // The filters' planes of 64-bit sums, for the hits and, coloured, their
    // coordinates: the estimator's spread over the cells, the cells reduced
    // across, then down, and the densities the tone map reads.
    std::uint64_t filtering = 0;
    if (filters(o)) {
        const std::uint64_t pixels = std::uint64_t(o.width) * std::uint64_t(o.height);
        const auto s = std::uint64_t(o.supersample);
        const std::uint64_t planes = o.colourBy != ColourBy::Density ? 2 : 1;
        filtering = planes * 8 *
                    ((o.estimator.maxRadius > 0 ? pixels * s * s : 0) + pixels * s + 2 * pixels);
    }
    return std::max(workers * grid, grid + filtering + cell + picture + strips);
}

int threadsThatFit(const Options& options, int wanted, std::uint64_t memory) {
    if (memory == 0) {
        return wanted;
    }
    int threads = wanted;
    // Ends at 0 when even one thread's grid does not fit. A memory of 0 means no limit.
    while (threads > 0 && bytesNeeded(options, threads) > memory) {
        --threads;
    }
    return threads;
}

namespace {

// A shot made ready to draw: its plan, its probe, its mapping and its colour
// rule, and the run its chunks are handed out from.
struct ShotRun {
    std::vector<Chunk> plan;
    Probe probed;
    AffineMapping affine;
    bool exactWindow = false;
    ColourRule rule;
    bool coloured = false;
    // Refers to the members above, so a ShotRun must not move once this is made; countHits() keeps
    // each behind a unique_ptr, which lets its vector grow freely.
    std::unique_ptr<SharedRun> run;
};

} // namespace

Poster render(const EngineState& start, const Options& o, int threads, Progress& progress) {
    return render(std::vector<Shot>{Shot{start, o.view}}, o, threads, progress);
}

std::uint64_t chunkPointsFor(std::size_t shots) {
    // Four shots get chunks a quarter the usual size, though never below ProbePoints.
    return shots <= 1 ? ChunkPoints : std::max<std::uint64_t>(ChunkPoints / shots, ProbePoints);
}

Counts countHits(const std::vector<Shot>& shots, const Options& options, int threads,
                 Progress& progress, std::uint64_t chunkPoints, Share share) {
    Counts counts;
    if (shots.empty()) {
        counts.status = Poster::Status::Failed;
        counts.error = Message(Says::NoShot);
        return counts;
    }
    for (const Shot& shot : shots) {
        if (cellOf(shot.start) != options.cell) {
            counts.status = Poster::Status::Failed;
            counts.error = Message(Says::ShotsOfOneMap);
            return counts;
        }
    }
    if (Message why = whyNotLaidOut(options)) {
        counts.status = Poster::Status::Failed;
        counts.error = why;
        return counts;
    }
    const std::uint64_t points = pointsFor(options);
    const std::uint64_t count = shots.size();
    if (chunkPoints == 0) {
        chunkPoints = chunkPointsFor(count);
    }
    std::vector<std::uint64_t> shares;
    std::vector<std::unique_ptr<ShotRun>> runs;
    std::uint64_t chunks = 0;
    std::optional<std::size_t> failedProbe; // the first shot whose probe failed
    for (std::size_t k = 0; k < shots.size(); ++k) {
        // The first shots take one point more where they do not divide
        // evenly.
        shares.push_back(points / count + (k < points % count ? 1 : 0));
        const EngineState& start = shots[k].start;
        Options o = options;
        o.view = shots[k].view;
        auto r = std::make_unique<ShotRun>();
        const std::uint64_t windowPoints =
            start.Iterations > 50 ? std::uint64_t(start.Iterations) - 50 : 0;
        r->plan = planChunks(shares[k], windowPoints, chunkPoints);
        r->probed = probe(start, shares[k]);
        if (r->probed.error) {
            // The shots before it are drawn: a failure among them comes first.
            failedProbe = k;
            runs.push_back(std::move(r));
            break;
        }
        r->affine = mappingFor(o, start, r->probed.points, r->exactWindow);
        r->coloured = colourRuleFor(o, start, reachOf(r->probed.points), r->rule);
        r->run = std::make_unique<SharedRun>(start, r->probed.points, r->plan, r->affine,
                                             r->exactWindow, progress);
        r->run->rule = r->coloured ? &r->rule : nullptr;
        r->run->share = share;
        chunks += r->plan.size();
        runs.push_back(std::move(r));
    }
    const int workers = int(std::clamp<std::uint64_t>(std::uint64_t(std::max(threads, 1)), 1,
                                                      std::max<std::uint64_t>(chunks, 1)));
    // Each thread makes its own grid, so that the pages of all of them are
    // zeroed at once, then goes from shot to shot as their chunks run out,
    // without waiting for the others: its grid counts whatever it drew.
    std::vector<std::unique_ptr<HitGrid>> grids(static_cast<std::size_t>(workers));
    std::atomic<bool> outOfMemory{false};
    const auto drawAll = [&](std::size_t t) {
        try {
            const Options grid = gridOptions(options);
            grids[t] =
                std::make_unique<HitGrid>(grid.width * grid.supersample,
                                          grid.height * grid.supersample, runs.front()->coloured);
        } catch (const std::bad_alloc&) {
            outOfMemory.store(true);
            return;
        }
        for (const std::unique_ptr<ShotRun>& r : runs) {
            if (r->run && !progress.cancel.load() && !outOfMemory.load()) {
                work(*r->run, *grids[t]);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < workers; ++t) {
        pool.emplace_back(drawAll, std::size_t(t));
    }
    drawAll(0);
    for (std::thread& t : pool) {
        t.join();
    }
    if (outOfMemory.load()) {
        throw std::bad_alloc(); // as a grid made here would have
    }

    if (progress.cancel.load()) {
        counts.status = Poster::Status::Cancelled;
        return counts;
    }
    std::uint64_t drawnBefore = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const ShotRun& r = *runs[k];
        if (failedProbe == k || r.run->failedChunk != UINT64_MAX) {
            counts.status = Poster::Status::Failed;
            counts.error = failedProbe == k ? r.probed.error : r.run->error;
            counts.drawn =
                drawnBefore + (failedProbe == k ? r.probed.failedAt : r.run->failedAfter);
            return counts;
        }
        drawnBefore += shares[k];
    }
    counts.workers = workers;
    // The threads' grids into the first, each thread adding a range of cells.
    std::vector<const HitGrid*> others;
    for (std::size_t t = 1; t < grids.size(); ++t) {
        others.push_back(grids[t].get());
    }
    grids[0]->addAll(others, workers, progress.cancel);
    if (progress.cancel.load()) {
        counts.status = Poster::Status::Cancelled;
        return counts;
    }
    counts.grid = std::move(grids[0]);
    return counts;
}

Poster render(const std::vector<Shot>& shots, const Options& given, int threads,
              Progress& progress) {
    Poster poster;
    // The cell is the map's: a quilt's poster is its cell whoever asks.
    Options options = given;
    if (!shots.empty()) {
        options.cell = cellOf(shots.front().start);
    }
    Counts counts = countHits(shots, options, threads, progress);
    poster.status = counts.status;
    poster.error = counts.error;
    poster.drawn = counts.drawn;
    if (counts.status != Poster::Status::Done) {
        return poster;
    }
    Poster picture = pictureOf(*counts.grid, options, counts.workers, progress);
    poster.status = picture.status;
    poster.pixels = std::move(picture.pixels);
    poster.deepPixels = std::move(picture.deepPixels);
    return poster;
}

Poster pictureOf(const HitGrid& grid, const Options& options, int threads, Progress& progress) {
    Poster poster;
    const Options cell = gridOptions(options);
    if (filters(cell)) {
        // A quilt's cell continues across its edges, and so do its filters.
        const Densities filtered = filteredDensities(grid, cell, options.cell != QuiltCell::None,
                                                     threads, &progress.cancel);
        if (options.depth == 16) {
            poster.deepPixels =
                filePixels(toneMap16(filtered, cell, threads, &progress.cancel), options);
        } else {
            poster.pixels = filePixels(toneMap(filtered, cell, threads, &progress.cancel), options);
        }
    } else if (options.depth == 16) {
        poster.deepPixels = filePixels(toneMap16(grid, cell, threads, &progress.cancel), options);
    } else {
        poster.pixels = filePixels(toneMap(grid, cell, threads, &progress.cancel), options);
    }
    if (progress.cancel.load()) {
        poster.status = Poster::Status::Cancelled;
        poster.pixels.clear();
        poster.deepPixels.clear();
    }
    return poster;
}

bool backgroundAlone(const Poster& poster, const Options& options) {
    // An unhit pixel is the first of the tone map's pixels of a poster
    // without hits.
    Options one = options;
    one.width = one.height = 1;
    if (options.depth == 16) {
        const std::uint64_t empty = toneMap16(Densities{1, 1, {0}, {}}, one).front();
        return std::all_of(poster.deepPixels.begin(), poster.deepPixels.end(),
                           [&](std::uint64_t p) { return p == empty; });
    }
    const std::uint32_t empty = toneMap(Densities{1, 1, {0}, {}}, one).front();
    return std::all_of(poster.pixels.begin(), poster.pixels.end(),
                       [&](std::uint32_t p) { return p == empty; });
}

} // namespace kvirla::poster
