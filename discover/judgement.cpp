/*
 * Turns an orbit's steps into a verdict, one step at a time. Transient steps are only checked for
 * escape and standstill; measured ones also add the growth of the gap to the shadow to bits_ and
 * store the point. Once the phase is Done, verdict() averages bits_ and runs the costlier tests on
 * the stored points. An outcome passed to settle() skips those tests.
 */
#include "judgement.h"

#include "examine.h"

#include <cmath>

namespace kvirla::discover {

Judgement::Judgement(bool exponentDecides, int transientSteps, int measuredSteps, bool torus)
    : exponentDecides_(exponentDecides), transientSteps_(transientSteps),
      measuredSteps_(measuredSteps), torus_(torus) {
    // A negative count would turn into a huge size_t, so it is clamped first.
    points_.reserve(std::size_t(std::max(measuredSteps, 0)));
    if (transientSteps_ <= 0) {
        measureNext();
    }
}

bool Judgement::escaped(long double x, long double y) const {
    const double dx = double(x);
    const double dy = double(y);
    // Not a number fails the comparison, and counts as escaped.
    return !(dx * dx + dy * dy <= EscapeRadius * EscapeRadius);
}

bool Judgement::stuck(long double x0, long double y0, long double x, long double y) const {
    return exponentDecides_ && x0 == x && y0 == y;
}

void Judgement::settle(Verdict::Outcome outcome) {
    verdict_.outcome = outcome;
    settled_ = true;
    phase_ = Phase::Done;
}

void Judgement::measureNext() {
    phase_ = measured_ < measuredSteps_ ? Phase::Measuring : Phase::Done;
}

void Judgement::transientStep(long double x0, long double y0, long double x, long double y) {
    if (escaped(x, y)) {
        settle(Verdict::Outcome::Unbounded);
    } else if (stuck(x0, y0, x, y)) {
        settle(Verdict::Outcome::Settled);
    } else if (++transientTaken_ == transientSteps_) {
        measureNext();
    }
}

bool Judgement::measuredStep(long double x0, long double y0, long double x, long double y,
                             long double sx, long double sy) {
    if (escaped(x, y)) {
        // The exponent of the steps before, and no more steps.
        phase_ = Phase::Done;
        return false;
    }
    if (stuck(x0, y0, x, y)) {
        settle(Verdict::Outcome::Settled);
        return false;
    }
    long double dx = sx - x;
    long double dy = sy - y;
    if (torus_) {
        // An orbit at 0.9999995 and its shadow at 0.0000005 differ by -0.999999; taking off the
        // rounded -1 leaves 1e-6, the short way round.
        dx -= std::round(dx);
        dy -= std::round(dy);
    }
    const long double d = std::sqrt(dx * dx + dy * dy);
    if (d > 0) {
        // A gap of 2e-6 after the step counts +1 bit, one of 5e-7 counts -1.
        bits_ += double(std::log2(d / Separation));
        shadowX_ = x + dx * (Separation / d);
        shadowY_ = y + dy * (Separation / d);
    } else {
        bits_ += LostSeparationBits;
        shadowX_ = x + Separation;
        shadowY_ = y;
    }
    points_.push_back({double(x), double(y)});
    ++measured_;
    measureNext();
    return true;
}

void Judgement::failed(const Message& message) {
    verdict_.error = message;
    // Below any step count from 0 up, so verdict() gives Unbounded and leaves the exponent at 0.
    measured_ = -1;
    phase_ = Phase::Done;
}

Verdict Judgement::verdict() const {
    using Outcome = Verdict::Outcome;
    Verdict verdict = verdict_;
    if (settled_) {
        return verdict;
    }
    if (measured_ > 0) {
        verdict.lyapunov = bits_ / measured_;
    }
    // An escaping step is not counted: an escape at the 11th measured step leaves measured_ at 10
    // and the exponent averaged over those ten.
    if (measured_ < measuredSteps_) {
        verdict.outcome = Outcome::Unbounded;
        return verdict;
    }
    // Written negated so that an exponent that is not a number is Settled too.
    if (exponentDecides_ && !(verdict.lyapunov >= SettledBits)) {
        verdict.outcome = Outcome::Settled;
        return verdict;
    }
    verdict.cells = coveredCells(points_);
    if (verdict.cells < MinCoveredCells) {
        const bool collapsed =
            !exponentDecides_ && distinctPoints(points_) < std::size_t(SettledDistinctPoints);
        verdict.outcome = collapsed ? Outcome::Settled : Outcome::TooSmall;
        return verdict;
    }
    verdict.dimension = correlationDimension(points_, torus_);
    if (!exponentDecides_ && verdict.dimension < SettledDimension) {
        verdict.outcome = Outcome::Settled;
    }
    if (torus_ && verdict.dimension >= CloudDimension) {
        verdict.outcome = Outcome::Cloud;
    } else if (torus_ && verdict.dimension < ThinQuiltDimension) {
        verdict.outcome = Outcome::TooSmall;
    }
    return verdict;
}

} // namespace kvirla::discover
