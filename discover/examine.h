#pragma once

#include "candidate.h"
#include "family.h"
#include "frame.h"
#include "judgement.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::discover {

// The orbit of the exact engine, by value, so that the second orbit is a copy.
template <families::Family F> struct EngineOrbit {
    EngineState s;
    [[no_unique_address]] families::StepperOf<F> stepper{s};

    void advance() { stepper.advance(s); }
    long double x() const { return s.X; }
    long double y() const { return s.Y; }
    // The point a renormalisation moves it to, kept as any point is.
    void moveTo(long double x, long double y) {
        s.X = x;
        s.Y = y;
    }
};

// Cells of a ThumbnailCells-square thumbnail framed to fit the points.
int coveredCells(const std::vector<poster::SamplePoint>& points);

// Distinct points among them.
std::size_t distinctPoints(std::vector<poster::SamplePoint> points);

// The correlation dimension of a set of points: the slope of the logarithm
// of the share of pairs closer than r against the logarithm of r, over radii
// from 1/128 to 1/8 of the set's extent. On the torus (a quilt's cell) the
// extent is the cell and a distance is the shortest way round it.
double correlationDimension(const std::vector<poster::SamplePoint>& points, bool torus = false);

// The judgement's steps for any orbit, one after another: the exact
// engine's, or the same map in plain arithmetic, which the benchmarks compare
// it with. (Judgement says what the arguments mean.)
template <typename Orbit>
Verdict examineOrbit(Orbit orbit, bool exponentDecides, int transientSteps = TransientSteps,
                     int measuredSteps = MeasuredSteps, bool torus = false) {
    Judgement judgement(exponentDecides, transientSteps, measuredSteps, torus);
    try {
        while (!judgement.done() && !judgement.measuring()) {
            const long double x = orbit.x(), y = orbit.y();
            orbit.advance();
            judgement.transientStep(x, y, orbit.x(), orbit.y());
        }
        if (judgement.measuring()) {
            Orbit shadow = orbit;
            shadow.moveTo(orbit.x() + Separation, orbit.y());
            while (!judgement.done()) {
                const long double x = orbit.x(), y = orbit.y();
                orbit.advance();
                shadow.advance();
                if (judgement.measuredStep(x, y, orbit.x(), orbit.y(), shadow.x(), shadow.y())) {
                    shadow.moveTo(judgement.shadowX(), judgement.shadowY());
                }
            }
        }
    } catch (const FloatingPointError& e) {
        judgement.failed(e.message());
    }
    return judgement.verdict();
}

// Judges a candidate on the exact engine.
Verdict examine(const Candidate& candidate);

// Judges the orbit from `start` on the exact engine, in the AVX2 lanes where
// the processor has them (lanes/path.h): the same verdict on every path. A
// quilt is judged on the torus, on the x87 path. The state's family says
// whether its exponent decides (a map that draws no random numbers).
Verdict examineState(const EngineState& start, int transientSteps = TransientSteps,
                     int measuredSteps = MeasuredSteps);

// The same for many orbits, which may differ in their points, generators and
// real values (lambda ... omega, a11 ... b2) but in nothing else a step reads,
// as the cells of a map of the parameter plane do. The lanes judge two at a
// time.
std::vector<Verdict> examineStates(const std::vector<EngineState>& starts,
                                   int transientSteps = TransientSteps,
                                   int measuredSteps = MeasuredSteps);

} // namespace kvirla::discover
