/*
 * Moves a picture's real values a little and keeps the variants that still pass judgement. vary
 * draws them in batches with drawVariant, judges each batch in parallel with examine and
 * drawsItsThumbnail, then collects the accepted ones in drawing order. Moves are worked out in
 * whole ten-thousandths and pass through decimal text, so a variant's state and its words agree. A
 * variant depends on base, strength, seed and index alone, so the batch size can follow the thread
 * count without changing which variants are returned.
 */
#include "variations.h"

#include "draws.h"
#include "family.h"
#include "parallel.h"
#include "quilt_map.h"
#include "search.h"

#include <algorithm>
#include <cmath>

namespace kvirla::discover {

namespace {

// The span over which each value makes pictures, in ten-thousandths: the
// moves are shares of it.
std::int64_t spanOf(ParameterName name, const EngineState& s) {
    // A reach of 1.5 gives a span of 30000.
    return std::llround(2 * reachOf(name, s).values * 10000);
}

// A value of ten-thousandths as the decimal a user types.
std::string tenThousandths(std::int64_t k) {
    // The sign is written apart because the whole part can lose it: -500 has whole part 0 and
    // fraction 500, which is padded to 0500 and trimmed to give -0.05. 20000 gives 2, without a
    // point.
    std::string text = k < 0 ? "-" : "";
    const std::uint64_t a = std::uint64_t(k < 0 ? -k : k);
    text += std::to_string(a / 10000);
    std::string fraction = std::to_string(a % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + "." + fraction;
}

bool movable(ParameterName name, const EngineState& s) {
    return std::fabs((s.*realField(name)).value()) <= MaxVariedValue;
}

std::vector<ParameterName> movableValues(const EngineState& s) {
    std::vector<ParameterName> names;
    for (const ParameterName name : realsOf(s)) {
        if (movable(name, s)) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace

bool canVaryAny(const EngineState& base) {
    return !movableValues(base).empty();
}

Variant drawVariant(const EngineState& base, Strength strength, std::uint64_t seed,
                    std::uint64_t index) {
    // A stream of its own, apart from the search's with the same seed.
    Draws draws(seed ^ 0x7661726961746573ULL, index);
    std::vector<ParameterName> moved = movableValues(base);
    Variant v;
    v.index = index;
    v.start = base;
    // The shuffle starts at size() - 1, which would wrap round for an empty list.
    if (moved.empty()) {
        return v;
    }
    // Which values move: a shuffle, of which the first few are taken.
    for (std::size_t i = moved.size() - 1; i > 0; --i) {
        std::swap(moved[i], moved[std::size_t(draws.whole(0, std::int64_t(i)))]);
    }
    std::size_t many = moved.size();
    int percent = 10;
    if (strength == Strength::Small) {
        many = 1;
        percent = 2;
    } else if (strength == Strength::Medium) {
        many = std::size_t(draws.whole(2, 3));
        percent = 5;
    }
    // Medium may ask for 2 or 3 values where only one is movable; then that one moves.
    moved.resize(std::min(many, moved.size()));
    // Sorting before the moves are drawn puts words and changes in ParameterName order, whatever
    // the shuffle did.
    std::sort(moved.begin(), moved.end());

    for (const ParameterName name : moved) {
        const Real6 before = base.*realField(name);
        // Measured on base, not v.start, so moves already made do not alter the range of later
        // ones. A span of 30000 at 5 percent gives 1500, a move of up to 0.15 either way.
        const std::int64_t reach = spanOf(name, base) * percent / 100;
        std::int64_t delta = 0;
        while (delta == 0) {
            delta = draws.whole(-reach, reach);
        }
        // The old value is rounded to the grid before the move: 1.23456 becomes 12346, and a delta
        // of 100 gives 1.2446.
        const auto at = std::int64_t(std::llround(before.value() * 10000.0L));
        const std::string text = tenThousandths(at + delta);
        // Reading the text back, rather than computing the value directly, gives the state exactly
        // what parseReal makes of the word.
        const std::optional<Real6> parsed = parseReal(text);
        if (!parsed) {
            continue; // not a value the engine holds: this one stays
        }
        const Real6 after = *parsed;
        v.start.*realField(name) = after;
        v.words.push_back(std::string(kvirla::wordOf(name)) + "=" + text);
        v.changes.push_back({name, before.value(), after.value()});
    }
    return v;
}

std::vector<Variant> vary(const EngineState& base, Strength strength, std::uint64_t seed, int count,
                          int threads, const std::atomic<bool>& cancel) {
    const Kind kind = kindOf(base);
    std::vector<Variant> accepted;
    if (!canVaryAny(base)) {
        return accepted;
    }
    const std::uint64_t limit = std::uint64_t(count) * TriesPerVariant;
    // Judged a batch at a time on every thread, taken in the order drawn.
    const std::uint64_t batch = std::uint64_t(std::max(threads, 1)) * 2;
    for (std::uint64_t first = 0; first < limit && int(accepted.size()) < count && !cancel.load();
         first += batch) {
        std::vector<Variant> drawn;
        // The last batch may be short: 8 variants on 5 threads have a limit of 48, so batches of
        // 10 end with numbers 40 to 47.
        for (std::uint64_t i = first; i < std::min(limit, first + batch); ++i) {
            drawn.push_back(drawVariant(base, strength, seed, i));
        }
        poster::forRanges(threads, drawn.size(), [&](int, std::uint64_t from, std::uint64_t to) {
            // from and to count within the batch, not the draw. Elements of drawn are written
            // without a lock, so ranges must not overlap. A cancel leaves the rest unjudged; the
            // final clearing discards the lot, which relies on the flag staying set.
            for (std::uint64_t i = from; i < to && !cancel.load(); ++i) {
                Candidate candidate{kind, drawn[i].words, drawn[i].start};
                drawn[i].verdict = examine(candidate);
                if (drawn[i].verdict.outcome == Verdict::Outcome::Accepted &&
                    !drawsItsThumbnail(candidate)) {
                    drawn[i].verdict.outcome = Verdict::Outcome::EscapesLater;
                }
            }
        });
        for (Variant& v : drawn) {
            // A batch is judged whole, so it can pass more variants than are still wanted; the
            // later ones are dropped.
            if (v.verdict.outcome == Verdict::Outcome::Accepted && int(accepted.size()) < count) {
                accepted.push_back(std::move(v));
            }
        }
    }
    if (cancel.load()) {
        accepted.clear();
    }
    return accepted;
}

} // namespace kvirla::discover
