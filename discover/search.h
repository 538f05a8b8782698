#pragma once

#include "candidate.h"
#include "examine.h"
#include "options.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace kvirla::discover {

struct Find {
    std::uint64_t index = 0; // the candidate's number in the draw
    Candidate candidate;
    Verdict verdict;
};

// Shared with whoever watches a search: candidates judged so far (in any
// order), finds so far, and a request to stop.
struct SearchProgress {
    std::atomic<std::uint64_t> tested{0};
    std::atomic<std::uint64_t> accepted{0};
    std::atomic<bool> cancel{false};
};

// A find's thumbnail: a square poster of this side, framed to fit. A
// candidate that passes the judgement is drawn so before it is accepted: an
// orbit that stays bounded for the judgement's steps can still escape in the
// hundreds of thousands of points a thumbnail draws, and a find must render.
inline constexpr int ThumbnailSide = 200;

// The framing of a find's thumbnail on top of any look: its size, its
// default points and the fit frame. The search's check and the contact
// sheet both frame it so, and so follow the same orbit.
// A quilt's thumbnail shows its cell twice across.
void frameAsThumbnail(poster::Options& options, const EngineState& start);

// Whether the whole orbit of the candidate's thumbnail stays in the engine's
// range.
bool drawsItsThumbnail(const Candidate& candidate);

// A search gives up after this many candidates per find asked for.
inline constexpr std::uint64_t TriesPerFind = 1000;

struct Search {
    enum class Status { Done, Exhausted, Cancelled };
    Status status = Status::Done;
    std::vector<Find> finds; // in the order drawn
    // Candidates judged in the order drawn, up to the last find (or to where
    // the search gave up or stopped), and how they were judged, by
    // Verdict::Outcome.
    std::uint64_t tried = 0;
    std::array<std::uint64_t, 6> outcomes{};
};

// The first `count` candidates of the draw with `seed` that pass, judged on
// `threads` threads, giving up after `triesPerFind` candidates per find
// asked for. The finds, `tried` and `outcomes` depend on the kind, the seed,
// the count and the tries only. A cancelled search keeps the finds among the
// candidates judged without a gap.
//
// `first` starts the draw at that candidate: a search that goes on after a
// find at index i, from i + 1, finds what the longer search would have found
// next. `onFind`, when given, is told each find as it is taken, in the order
// drawn, on whichever thread took it.
Search search(Kind kind, std::uint64_t seed, std::uint64_t count, int threads,
              SearchProgress& progress, std::uint64_t triesPerFind = TriesPerFind,
              std::uint64_t first = 0, const std::function<void(const Find&)>& onFind = {});

} // namespace kvirla::discover
