/*
 * Keeps pairs of lanes busy with the judgements of a list of starts. run() advances all lanes by
 * one step, then stepped() hands each occupied pair's new points to its Judgement, which may ask
 * for the shadow to be pulled back. When a judgement is done, its verdict goes into the place of
 * its start and startNext() loads the next start into the same two lanes, until none is left.
 */
#include "lane_judge.h"

#include "fp_errors.h"
#include "orbit_lanes.h"
#include "real6.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kvirla::discover {

namespace {

// A judgement in a pair of lanes: its orbit's, and its shadow's beside it.
struct Pair {
    std::size_t index; // of its start
    Judgement judgement;
    int orbitLane;
    long double x, y; // where the orbit stands
};

constexpr int Pairs = lanes::Width / 2;

class LaneJudge {
public:
    LaneJudge(const std::vector<EngineState>& starts, bool icon, int transientSteps,
              int measuredSteps)
        : starts_(starts), icon_(icon), transientSteps_(transientSteps),
          measuredSteps_(measuredSteps), lanes_(starts[0]), verdicts_(starts.size()) {}

    std::vector<Verdict> run() {
        for (int slot = 0; slot < Pairs; ++slot) {
            startNext(slot);
        }
        double xs[lanes::Width], ys[lanes::Width];
        auto busy = [&] {
            return std::any_of(pairs_.begin(), pairs_.end(),
                               [](const auto& p) { return p.has_value(); });
        };
        while (busy()) {
            lanes_.advance(1, xs, ys);
            for (int slot = 0; slot < Pairs; ++slot) {
                if (pairs_[std::size_t(slot)]) {
                    stepped(slot, xs, ys);
                }
            }
        }
        return std::move(verdicts_);
    }

private:
    // The shadow starts beside the orbit, with the orbit's generator, as a
    // copy of the orbit moved by Separation would.
    void startShadow(Pair& p) {
        // Keeping a point can raise the engine's error, so both callers hold this in a try block.
        const Real6 x = Real6::keep(p.x + Separation);
        const Real6 y = Real6::keep(p.y);
        lanes_.load(p.orbitLane + 1, x.asDouble(), y.asDouble(), lanes_.seed(p.orbitLane));
    }

    // The next start's judgement in the slot's lanes, or the lanes emptied.
    void startNext(int slot) {
        auto& pair = pairs_[std::size_t(slot)];
        const int lane = 2 * slot;
        // A loop, because a judgement can be over before its first step: when there are no steps
        // to take, or when placing the shadow fails. Its verdict is then stored at once and the
        // next start tried.
        while (next_ < starts_.size()) {
            const std::size_t index = next_++;
            const EngineState& start = starts_[index];
            Pair p{index, Judgement(icon_, transientSteps_, measuredSteps_), lane, start.X,
                   start.Y};
            // The shadow steps the same map, so its lane gets the values now, though its point
            // comes only after the transient.
            lanes_.loadValues(lane, start);
            lanes_.loadValues(lane + 1, start);
            lanes_.load(lane, start);
            lanes_.empty(lane + 1);
            try {
                if (p.judgement.measuring()) {
                    startShadow(p);
                }
            } catch (const FloatingPointError& e) {
                p.judgement.failed(e.message());
            }
            if (!p.judgement.done()) {
                pair = std::move(p);
                return;
            }
            verdicts_[index] = p.judgement.verdict();
        }
        pair.reset();
        lanes_.empty(lane);
        lanes_.empty(lane + 1);
    }

    // The pair's step, as the judgement takes it: the orbit's error before
    // the shadow's.
    void stepped(int slot, const double* xs, const double* ys) {
        Pair& p = *pairs_[std::size_t(slot)];
        Judgement& j = p.judgement;
        const int orbit = p.orbitLane;
        const int shadow = orbit + 1;
        // A negative failedStep means no error. The shadow's lane is asked only while measuring,
        // as it is empty during the transient.
        if (lanes_.failedStep(orbit) >= 0) {
            j.failed(lanes_.error(orbit));
        } else if (j.measuring() && lanes_.failedStep(shadow) >= 0) {
            j.failed(lanes_.error(shadow));
        } else {
            const long double x = xs[orbit], y = ys[orbit];
            // Read before the step, which can change the phase: the last transient step has no
            // shadow point to use, but must start a shadow.
            const bool measuring = j.measuring();
            try {
                if (!measuring) {
                    j.transientStep(p.x, p.y, x, y);
                } else if (j.measuredStep(p.x, p.y, x, y, xs[shadow], ys[shadow])) {
                    const Real6 sx = Real6::keep(j.shadowX());
                    const Real6 sy = Real6::keep(j.shadowY());
                    // Only the point changes; the shadow goes on with its own generator.
                    lanes_.load(shadow, sx.asDouble(), sy.asDouble(), lanes_.seed(shadow));
                }
                // Set before startShadow(), which places the shadow beside p.x and p.y.
                p.x = x;
                p.y = y;
                if (!measuring && j.measuring()) {
                    startShadow(p);
                }
            } catch (const FloatingPointError& e) {
                j.failed(e.message());
            }
        }
        if (j.done()) {
            // The verdict is taken first: startNext() replaces the pair that p and j refer to.
            verdicts_[p.index] = j.verdict();
            startNext(slot);
        }
    }

    const std::vector<EngineState>& starts_;
    bool icon_;
    int transientSteps_, measuredSteps_;
    lanes::OrbitLanes lanes_;
    std::array<std::optional<Pair>, Pairs> pairs_;
    std::size_t next_ = 0;
    std::vector<Verdict> verdicts_;
};

} // namespace

std::vector<Verdict> examineInLanes(const std::vector<EngineState>& starts, bool icon,
                                    int transientSteps, int measuredSteps) {
    // The lanes are set up from starts[0], so an empty list must not reach LaneJudge.
    if (starts.empty()) {
        return {};
    }
    return LaneJudge(starts, icon, transientSteps, measuredSteps).run();
}

} // namespace kvirla::discover
