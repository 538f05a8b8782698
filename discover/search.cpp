#include "search.h"

#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace kvirla::discover {

namespace {

// Candidates are judged a round at a time, in any order within a round, and
// taken in the order drawn when the round is over. A round is long enough
// that threads seldom wait for each other at its end, and short enough that
// a search asked for few finds does not judge many more than it keeps.
constexpr std::uint64_t RoundPerThread = 128;

struct Judged {
    std::optional<Candidate> candidate;
    Verdict verdict;
};

// Judges candidates first .. first + n - 1 into `round`; an entry left
// empty was not judged because of a request to stop.
void judgeRound(Kind kind, std::uint64_t seed, std::uint64_t first, std::vector<Judged>& round,
                int threads, SearchProgress& progress) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
        try {
            for (std::size_t i = next++; i < round.size(); i = next++) {
                if (progress.cancel.load(std::memory_order_relaxed) || failed.load()) {
                    return;
                }
                Candidate candidate = drawCandidate(kind, seed, first + i);
                round[i].verdict = examine(candidate);
                round[i].candidate = std::move(candidate);
                progress.tested.fetch_add(1, std::memory_order_relaxed);
            }
        } catch (...) {
            if (!failed.exchange(true)) {
                failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& t : pool) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace

Search search(Kind kind, std::uint64_t seed, std::uint64_t count, int threads,
              SearchProgress& progress) {
    Search result;
    threads = std::max(1, threads);
    const std::uint64_t limit = count * TriesPerFind;
    const std::uint64_t roundSize = RoundPerThread * std::uint64_t(threads);
    std::vector<Judged> round;
    while (result.finds.size() < count) {
        if (result.tried >= limit) {
            result.status = Search::Status::Exhausted;
            return result;
        }
        round.assign(std::min(roundSize, limit - result.tried), Judged{});
        judgeRound(kind, seed, result.tried, round, threads, progress);
        for (std::size_t i = 0; i < round.size() && result.finds.size() < count; ++i) {
            if (!round[i].candidate) {
                result.status = Search::Status::Cancelled;
                return result;
            }
            const Verdict& verdict = round[i].verdict;
            ++result.outcomes[std::size_t(verdict.outcome)];
            if (verdict.outcome == Verdict::Outcome::Accepted) {
                result.finds.push_back({result.tried, std::move(*round[i].candidate), verdict});
                progress.accepted.store(result.finds.size());
            }
            ++result.tried;
        }
        if (progress.cancel.load()) {
            result.status = Search::Status::Cancelled;
            return result;
        }
    }
    return result;
}

} // namespace kvirla::discover
