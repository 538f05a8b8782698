/*
 * Collects the candidates of a numbered draw that pass judgement, working on several threads at
 * once. search sets up one Judging, runs its work on a pool and on the calling thread, and reads
 * the result once the pool is joined. Drawing and examining run without the lock; handing out
 * numbers, taking verdicts and keeping a failure happen under one mutex. The progress counters and
 * the cancel flag are atomics, so a watcher needs no lock. drawsItsThumbnail is the second check,
 * run on what examine accepts.
 */
#include "search.h"

#include "quilt_layout.h"
#include "render.h"

#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace kvirla::discover {

namespace {

// The search shared by its threads. Each takes the next candidate to judge;
// verdicts that come in out of order wait until those drawn before them are
// in, and are taken in the order drawn. No thread starts a candidate once
// enough finds are taken, so a search judges at most one candidate a thread
// beyond its last find.
class Judging {
public:
    Judging(Kind kind, std::uint64_t seed, std::uint64_t count, std::uint64_t first,
            std::uint64_t limit, SearchProgress& progress,
            const std::function<void(const Find&)>& onFind)
        : kind_(kind), seed_(seed), count_(count), first_(first), limit_(limit),
          progress_(progress), onFind_(onFind), next_(first) {}

    void work() {
        try {
            for (;;) {
                std::uint64_t index = 0;
                {
                    const std::lock_guard lock(mutex_);
                    if (over() || next_ >= limit_) {
                        return;
                    }
                    index = next_++;
                }
                Candidate candidate = drawCandidate(kind_, seed_, index);
                Verdict verdict = examine(candidate);
                // Only accepted candidates pay for the render. The check reads the candidate, so
                // it must come before the move into waiting_.
                if (verdict.outcome == Verdict::Outcome::Accepted &&
                    !drawsItsThumbnail(candidate)) {
                    verdict.outcome = Verdict::Outcome::EscapesLater;
                }
                // Counts verdicts that stay in waiting_ too, so it can end above tried.
                progress_.tested.fetch_add(1, std::memory_order_relaxed);
                const std::lock_guard lock(mutex_);
                waiting_.emplace(index, Find{index, std::move(candidate), verdict});
                takeInOrder();
            }
        } catch (...) {
            // An exception leaving a thread's function would end the program. Unwinding has
            // already released the loop's lock, even when onFind_ threw under it, so locking here
            // cannot deadlock. The first failure is kept, and over() then stops the other threads.
            const std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
        }
    }

    // Reads without the lock, so the workers must have finished, and moves the result out, so it
    // serves one call. A search that reached its count stays Done even if cancel was set
    // meanwhile.
    Search result() {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (result_.finds.size() < count_) {
            result_.status =
                progress_.cancel.load() ? Search::Status::Cancelled : Search::Status::Exhausted;
        }
        return std::move(result_);
    }

private:
    // The caller must hold mutex_, which guards result_ and failure_.
    bool over() const {
        return result_.finds.size() >= count_ || failure_ ||
               progress_.cancel.load(std::memory_order_relaxed);
    }

    void takeInOrder() {
        // The number awaited is first_ + tried. With first_ 100 and three taken, 104 waits until
        // 103 is in, then both go in one call. Stopping at count_ leaves later verdicts uncounted,
        // which keeps tried and outcomes independent of thread timing.
        for (auto first = waiting_.begin();
             first != waiting_.end() && first->first == first_ + result_.tried &&
             result_.finds.size() < count_;
             first = waiting_.erase(first)) {
            const Verdict& verdict = first->second.verdict;
            ++result_.outcomes[std::size_t(verdict.outcome)];
            ++result_.tried;
            if (verdict.outcome == Verdict::Outcome::Accepted) {
                result_.finds.push_back(std::move(first->second));
                progress_.accepted.store(result_.finds.size());
                if (onFind_) {
                    // Runs with mutex_ held: calls never overlap, but a slow callback holds up the
                    // threads that need a number or hand in a verdict.
                    onFind_(result_.finds.back());
                }
            }
        }
    }

    const Kind kind_;
    const std::uint64_t seed_;
    const std::uint64_t count_;
    const std::uint64_t first_;
    const std::uint64_t limit_;
    SearchProgress& progress_;
    const std::function<void(const Find&)>& onFind_;
    std::mutex mutex_;
    std::uint64_t next_;
    std::map<std::uint64_t, Find> waiting_;
    Search result_;
    std::exception_ptr failure_;
};

} // namespace

void frameAsThumbnail(poster::Options& options, const EngineState& start) {
    options.width = ThumbnailSide;
    options.height = ThumbnailSide;
    options.points = 0;
    options.frame = poster::Framing::Fit;
    poster::twiceAcross(options, start);
}

bool drawsItsThumbnail(const Candidate& candidate) {
    // Only the orbit matters: the thumbnail's look changes the grid it is
    // counted on, never the points.
    poster::Options options;
    frameAsThumbnail(options, candidate.start);
    options.supersample = 1;
    // Separate from the search's progress, so cancelling the search does not reach this render.
    poster::Progress progress;
    return poster::render(candidate.start, options, 1, progress).status ==
           poster::Poster::Status::Done;
}

Search search(Kind kind, std::uint64_t seed, std::uint64_t count, int threads,
              SearchProgress& progress, std::uint64_t triesPerFind, std::uint64_t first,
              const std::function<void(const Find&)>& onFind) {
    // The limit is exclusive: with first 500, count 2 and 1000 tries per find, the numbers run
    // from 500 to 2499 at most.
    Judging judging(kind, seed, count, first, first + count * triesPerFind, progress, onFind);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads put 3 in the pool, and 1 or
    // fewer put none.
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back([&] { judging.work(); });
    }
    judging.work();
    for (std::thread& t : pool) {
        t.join();
    }
    return judging.result();
}

} // namespace kvirla::discover
