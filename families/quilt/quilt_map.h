#pragma once

// The maps of the torus whose attractors are quilts: one cell of a pattern
// with the symmetry of a wallpaper group, which tiles the plane without a
// seam.
//
// A square quilt's state is its point (x, y) in the unit cell. A hexagonal
// quilt's state is its point in the lattice's own coordinates (b1, b2), the
// point being b1 k1 + b2 k2 with k1 = (1, 0) and k2 = (1/2, sqrt 3 / 2): in
// them the map's sines take whole combinations of the coordinates, exactly,
// and the cell is again [0, 1) x [0, 1).
//
// Kept values, as the other maps keep theirs by the store rule: every sine
// and cosine, every double and triple angle and every sine of a sum of
// them, the square map's two multipliers and the hexagonal map's
// coefficients, and the new point before and after its reduction to the
// cell. Everything else stays extended.
//
// A kept value fits a double exactly and is held as one: it enters the
// extended products and sums straight from memory (timesStored and its
// kin), where an extended temporary would be spilled and reloaded as ten
// bytes, which these processors do in microcode.

#include "engine_state.h"
#include "round.h"
#include "turn_sine.h"

#include <array>
#include <cstdint>
#include <utility>

namespace kvirla::quilts {

inline constexpr std::int32_t SquareMode = 3;
inline constexpr std::int32_t HexMode = 4;

// The largest |m| a quilt takes: beyond it the fraction of m x keeps too few
// of a point's bits to be worth drawing.
inline constexpr std::int32_t MaxM = 64;

inline long double kept(long double x) {
    return Real6::storeRule(x);
}

// A kept value into the cell: its fraction, kept, and 0 where that is 1 (a
// point just below a whole number). Whole numbers and -0 give +0. A value
// beyond 2^31 raises the invalid operation: its fraction would keep no more
// than a few bits.
[[gnu::always_inline]] inline long double intoCell(long double x) {
    const std::int32_t nearest = Round(x);
    const long double whole = static_cast<long double>(nearest) - (nearest > x ? 1 : 0);
    const long double r = kept(x - whole); // kept makes -0 a plain zero
    return r == 1 ? 0.0L : r;
}

// A kept value as the double it fits exactly.
inline double keptDouble(long double x) {
    return static_cast<double>(kept(x));
}

struct Turn {
    double sin, cos;
};

[[gnu::always_inline]] inline Turn keptTurn(long double x) {
    long double s, c;
    sinCosTurn(x, s, c);
    return {keptDouble(s), keptDouble(c)};
}

// --- square quilt --------------------------------------------------------
//
// x' = m x + v + (lambda + alpha cos 2 pi y) sin 2 pi x - omega sin 2 pi y
//      + beta sin 4 pi x + gamma sin 6 pi x cos 4 pi y,
// y' the same with x and y exchanged and +omega sin 2 pi x. The double and
// triple angles come from the single one by their identities, so that each
// step takes two reductions and four polynomials.

struct SquareValues {
    double lambda, alpha, beta, gamma, omega, v;
    double m;
};

inline SquareValues squareValues(const EngineState& s) {
    return {s.Lambda.asDouble(),          s.Alpha.asDouble(), s.Beta.asDouble(),
            s.Gamma.asDouble(),           s.Omega.asDouble(), s.QuiltV.asDouble(),
            static_cast<double>(s.QuiltM)};
}

struct PlanePoint {
    long double x, y;
};

// The sine and cosine of 2 pi t, 4 pi t and 6 pi t, the multiples from the
// single angle by their identities: one reduction and two polynomials for
// all six. Under t -> -t the sines change sign exactly and the cosines stay.
struct Multiples {
    Turn one;
    double sin2, cos2, sin3, cos3;
};

[[gnu::always_inline]] inline Multiples multiplesOf(long double t) {
    const Turn one = keptTurn(t);
    const long double sinSquared = timesStored(one.sin, one.sin);
    const long double cosSquared = timesStored(one.cos, one.cos);
    return {one, keptDouble(timesStored(2 * static_cast<long double>(one.sin), one.cos)),
            keptDouble(1 - 2 * sinSquared), keptDouble(timesStored(3 - 4 * sinSquared, one.sin)),
            keptDouble(timesStored(4 * cosSquared - 3, one.cos))};
}

// The map in the plane, before its new point is kept: with omega = 0 it
// commutes exactly with the mirrors x -> -x and x <-> y, and with any omega
// and v = 0 with the quarter turn (x, y) -> (-y, x).
[[gnu::always_inline]] inline PlanePoint squareImage(const SquareValues& c, long double x,
                                                     long double y) {
    const Multiples ax = multiplesOf(x);
    const Multiples ay = multiplesOf(y);
    const double multiplierX = keptDouble(plusStored(timesStored(c.alpha, ay.one.cos), c.lambda));
    const double multiplierY = keptDouble(plusStored(timesStored(c.alpha, ax.one.cos), c.lambda));
    const long double nx =
        ((plusStored(timesStored(x, c.m), c.v) + timesStored(multiplierX, ax.one.sin)) -
         timesStored(c.omega, ay.one.sin)) +
        timesStored(c.beta, ax.sin2) + timesStored(timesStored(c.gamma, ax.sin3), ay.cos2);
    const long double ny =
        ((plusStored(timesStored(y, c.m), c.v) + timesStored(multiplierY, ay.one.sin)) +
         timesStored(c.omega, ax.one.sin)) +
        timesStored(c.beta, ay.sin2) + timesStored(timesStored(c.gamma, ay.sin3), ax.cos2);
    return {nx, ny};
}

// --- hexagonal quilt -----------------------------------------------------
//
// X' = m X + lambda S + omega J S + alpha sum M_j sin(2 pi M_j.X)
//      + sum a_j sin(2 pi N_j.X) + sum a^_j sin(2 pi N^_j.X),
// S = sum e_j sin(2 pi e_j.X), with the dual vectors e1 = (1, -1/sqrt 3),
// e2 = (0, 2/sqrt 3), e3 = -e1 - e2; M_j = 2e_j + e_j+1, N_j = 3e_j +
// 2e_j+1, N^_j = 3e_j + e_j+1; a1 = (beta, gamma), a^1 = (beta, -gamma),
// each a_j the one before turned by 120 degrees; J a quarter turn.
//
// The lattice coordinate b_k of a point is e_k.X, so e_k.X' is worked out
// from the dot products of the vectors, which are few: e_k.e_k = 4/3, e_k.e_j
// = -2/3 otherwise, e_k.M_k = 2, e_k.M_k+1 = -2, e_k.J e_k-1 = 2/sqrt 3 =
// -e_k.J e_k+1, and e_k.a_k = beta - gamma/sqrt 3 = u, e_k.a_k-1 = 2 gamma /
// sqrt 3 = w, e_k.a_k+1 = -(beta + gamma/sqrt 3) = -z, e_k.a^_k = z,
// e_k.a^_k-1 = -w, e_k.a^_k+1 = -u. Each is kept once, before the orbit.

struct HexValues {
    double own, other; // 4 lambda / 3 and -2 lambda / 3
    double turn;       // 2 omega / sqrt 3
    double across;     // 2 alpha
    double u, w, z;
    double m;
};

inline HexValues hexValues(const EngineState& s) {
    const long double third = 1 / sqrtl(3); // correctly rounded: the same everywhere
    const long double lambda = s.Lambda, beta = s.Beta, gamma = s.Gamma;
    const long double gammaThird = kept(gamma * third);
    return {keptDouble(4 * lambda / 3),      keptDouble(-2 * lambda / 3),
            keptDouble(2 * s.Omega * third), keptDouble(2 * s.Alpha),
            keptDouble(beta - gammaThird),   keptDouble(2 * gammaThird),
            keptDouble(beta + gammaThird),   static_cast<double>(s.QuiltM)};
}

// The three lattice coordinates e_k.X' before they are kept, from (b1, b2)
// and b3 = -b1 - b2. Each is the same expression with its indices moved on,
// so a turn by 120 degrees, which moves the coordinates on, and the half
// turn, which negates them, commute with it exactly: so does the sixth turn,
// their product.
inline std::array<long double, 3> hexImage(const HexValues& c, long double b1, long double b2) {
    const long double b[3] = {b1, b2, -b1 - b2};
    Multiples t[3];
    for (int k = 0; k < 3; ++k) {
        t[k] = multiplesOf(b[k]);
    }
    // sin 2 pi e_k.X, sin 2 pi M_k.X, sin 2 pi N_k.X and sin 2 pi N^_k.X, by
    // the sine of a sum.
    double s[3], m[3], n[3], h[3];
    for (int k = 0; k < 3; ++k) {
        const Multiples& here = t[k];
        const Multiples& next = t[(k + 1) % 3];
        s[k] = here.one.sin;
        m[k] =
            keptDouble(timesStored(here.sin2, next.one.cos) + timesStored(here.cos2, next.one.sin));
        n[k] = keptDouble(timesStored(here.sin3, next.cos2) + timesStored(here.cos3, next.sin2));
        h[k] =
            keptDouble(timesStored(here.sin3, next.one.cos) + timesStored(here.cos3, next.one.sin));
    }
    std::array<long double, 3> image{};
    for (int k = 0; k < 3; ++k) {
        const int after = (k + 1) % 3, before = (k + 2) % 3;
        image[std::size_t(k)] =
            timesStored(b[k], c.m) +
            (timesStored(c.own, s[k]) + timesStored(plusStored(s[after], s[before]), c.other)) +
            timesStored(minusStored(s[before], s[after]), c.turn) +
            timesStored(minusStored(m[k], m[after]), c.across) +
            ((timesStored(c.u, n[k]) + timesStored(c.w, n[before])) - timesStored(c.z, n[after])) +
            ((timesStored(c.z, h[k]) - timesStored(c.w, h[before])) - timesStored(c.u, h[after]));
    }
    return image;
}

// --- steps ---------------------------------------------------------------

// One step of a square quilt from (X, Y) into (NextX, NextY), in the cell.
inline void SquareQuiltStep(EngineState& s, const SquareValues& c) {
    const PlanePoint p = squareImage(c, s.X, s.Y);
    s.NextX.setKept(intoCell(kept(p.x)));
    s.NextY.setKept(intoCell(kept(p.y)));
}

// One step of a hexagonal quilt, in lattice coordinates, into the cell.
inline void HexQuiltStep(EngineState& s, const HexValues& c) {
    const std::array<long double, 3> image = hexImage(c, s.X, s.Y);
    s.NextX.setKept(intoCell(kept(image[0])));
    s.NextY.setKept(intoCell(kept(image[1])));
}

// A quilt's orbit with its values worked out once, for loops that take many
// steps: the map step, then the new point becomes the current one.
template <std::int32_t Mode> struct QuiltStepper {
    static_assert(Mode == SquareMode || Mode == HexMode);
    static constexpr bool Square = Mode == SquareMode;

    explicit QuiltStepper(const EngineState& s) : values(valuesOf(s)) {}
    void advance(EngineState& s) const {
        if constexpr (Square) {
            SquareQuiltStep(s, values);
        } else {
            HexQuiltStep(s, values);
        }
        s.X = s.NextX;
        s.Y = s.NextY;
    }

    static auto valuesOf(const EngineState& s) {
        if constexpr (Square) {
            return squareValues(s);
        } else {
            return hexValues(s);
        }
    }
    decltype(valuesOf(std::declval<const EngineState&>())) values;
};

} // namespace kvirla::quilts
