#pragma once

#include "candidate.h"
#include "frame.h"
#include "orbit_step.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::discover {

// How a candidate is judged. An orbit is followed from the candidate's
// start; after a transient, a second orbit is kept Separation away from it
// and pulled back to that distance after every step, and the logarithm of
// how far the two drifted apart, averaged, is the largest Lyapunov exponent.
inline constexpr int TransientSteps = 1000;
inline constexpr int MeasuredSteps = 10000;
inline constexpr double EscapeRadius = 1e6;
inline constexpr long double Separation = 1e-6L;
// A separation that vanished below what the arithmetic resolves counts as
// this much shrinking in one step, so that the average stays finite.
inline constexpr double LostSeparationBits = -30;
// Icons: an exponent below this (bits per step) is a fixed point or a cycle.
inline constexpr double SettledBits = 0.005;
// Symmetric patterns: the random choice of map makes every bounded orbit
// contract, so their exponent is negative whatever they look like. They are
// settled when the measured points are only a few distinct ones, or when
// they keep to a set of points so nearly finite that its correlation
// dimension is below SettledDimension: maps that all but crush the plane
// send the orbit back to the same few places over and over.
inline constexpr int SettledDistinctPoints = 64;
inline constexpr double SettledDimension = 0.3;
// The measured points must cover this many cells of a square thumbnail of
// ThumbnailCells per side, framed to fit them.
inline constexpr int ThumbnailCells = 64;
inline constexpr int MinCoveredCells = 160;

struct Verdict {
    // EscapesLater: bounded for the judgement's steps, but the longer orbit
    // of the find's thumbnail escapes (the search's second test).
    enum class Outcome { Accepted, Unbounded, Settled, TooSmall, EscapesLater };
    Outcome outcome = Outcome::Accepted;
    double lyapunov = 0;  // bits per step; for an escaped orbit, of the steps before
    double dimension = 0; // correlation dimension, for an accepted candidate
    int cells = 0;        // cells of the thumbnail covered
    std::string error;    // the engine's message, when it raised one
};

// The orbit of the exact engine, by value, so that the second orbit is a copy.
template <bool Icon> struct EngineOrbit {
    EngineState s;

    void advance() { AdvanceOrbitIn<Icon>(s); }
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
// from 1/128 to 1/8 of the set's extent.
double correlationDimension(const std::vector<poster::SamplePoint>& points);

// An orbit's step and then its shadow's. Orbits that can take the two
// side by side have an overload of their own.
template <typename Orbit> void advanceBoth(Orbit& orbit, Orbit& shadow) {
    orbit.advance();
    shadow.advance();
}

// The steps of the judgement, for any orbit: the exact engine's, or the same
// map in plain arithmetic, which the benchmarks compare it with.
//
// `exponentDecides` is for maps without chance, the icons: their exponent
// tells settled orbits, and a point that a step leaves exactly where it was
// stays there for ever, which ends the test at once. (An orbit that shrinks
// into the origin reaches it exactly: 6-byte reals keep zero below 2^-128.)
//
// `transientSteps` and `measuredSteps` shorten the judgement where many
// parameter sets are judged at a glance (a map of the parameter plane).
template <typename Orbit>
Verdict examineOrbit(Orbit orbit, bool exponentDecides, int transientSteps = TransientSteps,
                     int measuredSteps = MeasuredSteps) {
    Verdict verdict;
    using Outcome = Verdict::Outcome;
    auto stuck = [&](long double x, long double y, const Orbit& o) {
        return exponentDecides && x == o.x() && y == o.y();
    };
    auto escaped = [](const Orbit& o) {
        const double x = double(o.x());
        const double y = double(o.y());
        // Not a number fails the comparison, and counts as escaped.
        return !(x * x + y * y <= EscapeRadius * EscapeRadius);
    };
    std::vector<poster::SamplePoint> points;
    points.reserve(std::size_t(measuredSteps));
    double bits = 0;
    int measured = 0;
    try {
        for (int i = 0; i < transientSteps; ++i) {
            const long double x = orbit.x(), y = orbit.y();
            orbit.advance();
            if (escaped(orbit)) {
                verdict.outcome = Outcome::Unbounded;
                return verdict;
            }
            if (stuck(x, y, orbit)) {
                verdict.outcome = Outcome::Settled;
                return verdict;
            }
        }
        Orbit shadow = orbit;
        shadow.moveTo(orbit.x() + Separation, orbit.y());
        for (; measured < measuredSteps; ++measured) {
            const long double x = orbit.x(), y = orbit.y();
            advanceBoth(orbit, shadow);
            if (escaped(orbit)) {
                break;
            }
            if (stuck(x, y, orbit)) {
                verdict.outcome = Outcome::Settled;
                return verdict;
            }
            const long double dx = shadow.x() - orbit.x();
            const long double dy = shadow.y() - orbit.y();
            const long double d = std::sqrt(dx * dx + dy * dy);
            if (d > 0) {
                bits += double(std::log2(d / Separation));
                shadow.moveTo(orbit.x() + dx * (Separation / d), orbit.y() + dy * (Separation / d));
            } else {
                bits += LostSeparationBits;
                shadow.moveTo(orbit.x() + Separation, orbit.y());
            }
            points.push_back({double(orbit.x()), double(orbit.y())});
        }
    } catch (const FloatingPointError& e) {
        verdict.error = e.what();
        measured = -1;
    }
    if (measured > 0) {
        verdict.lyapunov = bits / measured;
    }
    if (measured < measuredSteps) {
        verdict.outcome = Outcome::Unbounded;
        return verdict;
    }
    if (exponentDecides && !(verdict.lyapunov >= SettledBits)) {
        verdict.outcome = Outcome::Settled;
        return verdict;
    }
    verdict.cells = coveredCells(points);
    if (verdict.cells < MinCoveredCells) {
        const bool collapsed =
            !exponentDecides && distinctPoints(points) < std::size_t(SettledDistinctPoints);
        verdict.outcome = collapsed ? Outcome::Settled : Outcome::TooSmall;
        return verdict;
    }
    verdict.dimension = correlationDimension(points);
    if (!exponentDecides && verdict.dimension < SettledDimension) {
        verdict.outcome = Outcome::Settled;
    }
    return verdict;
}

// Judges a candidate on the exact engine.
Verdict examine(const Candidate& candidate);

// Judges the orbit from `start` on the exact engine, in the AVX2 lanes where
// the processor has them (lanes/path.h): the same verdict on every path.
Verdict examineState(const EngineState& start, bool icon, int transientSteps = TransientSteps,
                     int measuredSteps = MeasuredSteps);

} // namespace kvirla::discover
