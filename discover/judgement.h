#pragma once

#include "frame.h"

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
// On the torus a chaotic orbit can spread over the whole cell nearly evenly:
// a cloud without a pattern. The published quilts measure 1.58 to 1.93.
inline constexpr double CloudDimension = 1.95;
// And one below this keeps to curves and points, which a quilt's picture
// shows as a few threads across its cell: too little to be a pattern.
inline constexpr double ThinQuiltDimension = 1.2;

struct Verdict {
    // EscapesLater: bounded for the judgement's steps, but the longer orbit
    // of the find's thumbnail escapes (the search's second test). Cloud: a
    // quilt whose points fill its cell evenly.
    enum class Outcome { Accepted, Unbounded, Settled, TooSmall, EscapesLater, Cloud };
    Outcome outcome = Outcome::Accepted;
    double lyapunov = 0;  // bits per step; for an escaped orbit, of the steps before
    double dimension = 0; // correlation dimension, for an accepted candidate
    int cells = 0;        // cells of the thumbnail covered
    Message error;    // the engine's message, when it raised one
};

// The judgement of one orbit, told the orbit's points a step at a time by
// whoever takes the steps: one orbit after another on the x87 unit, or
// several side by side in the lanes. Either way the same points give the
// same verdict, to the last bit.
//
// `exponentDecides` is for maps without chance, the icons: their exponent
// tells settled orbits, and a point that a step leaves exactly where it was
// stays there for ever, which ends the test at once. (An orbit that shrinks
// into the origin reaches it exactly: 6-byte reals keep zero below 2^-128.)
//
// `transientSteps` and `measuredSteps` shorten the judgement where many
// parameter sets are judged at a glance (a map of the parameter plane).
class Judgement {
public:
    // On the torus (a quilt's cell) the orbit and its shadow are apart by
    // the shortest way round the cell, and the dimension is measured so.
    Judgement(bool exponentDecides, int transientSteps, int measuredSteps, bool torus = false);

    bool done() const { return phase_ == Phase::Done; }
    // Past the transient: a shadow starts at (x + Separation, y) from where
    // the orbit stands, kept as any point is, and takes every step beside it.
    bool measuring() const { return phase_ == Phase::Measuring; }

    // The orbit's step of the transient, from (x0, y0) to (x, y).
    void transientStep(long double x0, long double y0, long double x, long double y);

    // A measured step: the orbit's from (x0, y0) to (x, y), and the shadow's
    // to (sx, sy). Returns whether the shadow is to be pulled back, to
    // (shadowX(), shadowY()) kept as any point is; after that, the
    // judgement may be done.
    bool measuredStep(long double x0, long double y0, long double x, long double y, long double sx,
                      long double sy);
    long double shadowX() const { return shadowX_; }
    long double shadowY() const { return shadowY_; }

    // A step of the orbit or the shadow, or keeping a point, raised the
    // engine's error.
    void failed(const Message& message);

    // Once done.
    Verdict verdict() const;

private:
    enum class Phase { Transient, Measuring, Done };

    bool escaped(long double x, long double y) const;
    bool stuck(long double x0, long double y0, long double x, long double y) const;
    void settle(Verdict::Outcome outcome);
    void measureNext();

    bool exponentDecides_;
    int transientSteps_, measuredSteps_;
    bool torus_;
    Phase phase_ = Phase::Transient;
    int transientTaken_ = 0;
    int measured_ = 0; // -1 after an error
    double bits_ = 0;
    std::vector<poster::SamplePoint> points_;
    long double shadowX_ = 0, shadowY_ = 0;
    bool settled_ = false; // the verdict_ below is final
    Verdict verdict_;
};

} // namespace kvirla::discover
