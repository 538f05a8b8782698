#pragma once

// Sine and cosine of a turn, sin(2 pi x) and cos(2 pi x), the same bits on
// every machine. The processor's and the C library's sines differ between
// processors and library versions, and a quilt's map takes several at every
// step: its orbit, and so its picture, would differ with them. Here the
// argument's magnitude is reduced exactly to the turn's fraction and folded
// into an eighth of a turn, which is split exactly into one of 17 places
// and a rest of at most 1/256 of a turn. The places' sines and cosines are
// a table; the rest's are short fixed polynomials. All of it is evaluated
// in extended precision with additions and multiplications alone, in a
// fixed order.
//
// Error: within 2^-62 of the true value (a little over two units in the
// last place of an extended number of 1/2 to 1), and, where the true value
// is below 1/2, within 2^-61 of it relative to it. The polynomials' own
// truncation is below 2^-66; the rest is the rounding of the table, of the
// coefficients, of Horner's steps and of the sum of the two products. A
// test checks the bound at a million places against quadruple precision.
//
// Exact by construction, as the quilts' symmetries need: sinTurn(-x) =
// -sinTurn(x) and cosTurn(-x) = cosTurn(x) everywhere, and sinTurn(x + k) =
// sinTurn(x) for a whole k, sinTurn(1/2 - x) = sinTurn(x) and cosTurn(x) =
// sinTurn(x + 1/4) wherever those arguments are themselves exact.
//
// Inline: a quilt's step takes up to twelve, and the call would cost as
// much as the reduction.

#include "fp_errors.h"

#include <cmath>
#include <cstddef>

namespace kvirla::quilts {

// The whole number below a non-negative y under 2^62, and its value: the
// processor's rounding to nearest, moved down where it went up.
[[gnu::always_inline]] inline long double wholeBelow(long double y, long long& whole) {
    long long n;
    asm("fistpll %0" : "=m"(n) : "t"(y) : "st");
    const long double nearest = static_cast<long double>(n);
    const bool up = nearest > y;
    whole = n - (up ? 1 : 0);
    return up ? nearest - 1 : nearest;
}

namespace turn_detail {

// sin(pi r / 2) = r (s0 + r^2 (s1 + ...)) and cos(pi r / 2) = c0 + r^2 (c1 +
// ...) for |r| <= 1/64: Taylor's coefficients (pi/2)^n / n!, signed. The
// first terms left out are below 2^-66 and 2^-75. Where r^2 is at most
// 2^-12, a coefficient from the third on adds less than 2^-24 of the
// result, and the double nearest it errs by less than 2^-77: those are
// doubles, which load several times faster than extended numbers do.
inline constexpr long double Sine0 = 1.5707963267948966192313217E+0L;
inline constexpr long double Sine1 = -6.4596409750624625365575656E-1L;
inline constexpr double Sine2 = 7.9692626246167045120505549E-2;
inline constexpr double Sine3 = -4.6817541353186881006854639E-3;
inline constexpr double Cosine0 = 1;
inline constexpr long double Cosine1 = -1.2337005501361698273543114E+0L;
inline constexpr double Cosine2 = 2.5366950790104801363656337E-1;
inline constexpr double Cosine3 = -2.0863480763352960873051637E-2;
inline constexpr double Cosine4 = 9.1926027483942658024171622E-4;

// sin and cos of k/64 of a half turn, k = 0 to 16, rounded to extended
// precision from quadruple; the last two are one value.
struct Place {
    long double sin, cos;
};
inline constexpr Place Places[] = {
    {0.000000000000000000000000e+00L, 1.000000000000000000000000e+00L},
    {4.906767432741801425355086e-02L, 9.987954562051723927007703e-01L},
    {9.801714032956060199569840e-02L, 9.951847266721968862310255e-01L},
    {1.467304744553617516588480e-01L, 9.891765099647809734561416e-01L},
    {1.950903220161282678433729e-01L, 9.807852804032304491190994e-01L},
    {2.429801799032638899447731e-01L, 9.700312531945439926159107e-01L},
    {2.902846772544623676448432e-01L, 9.569403357322088649310893e-01L},
    {3.368898533922200507026868e-01L, 9.415440651830207783906830e-01L},
    {3.826834323650897717232575e-01L, 9.238795325112867561014214e-01L},
    {4.275550934302820943152309e-01L, 9.039892931234433315823215e-01L},
    {4.713967368259976485449225e-01L, 8.819212643483550297151055e-01L},
    {5.141027441932217266072798e-01L, 8.577286100002720698929314e-01L},
    {5.555702330196022247573058e-01L, 8.314696123025452370808655e-01L},
    {5.956993044924333434615715e-01L, 8.032075314806449097991201e-01L},
    {6.343932841636454982026105e-01L, 7.730104533627369607965384e-01L},
    {6.715589548470184006194635e-01L, 7.409511253549590911932944e-01L},
    {7.071067811865475243818940e-01L, 7.071067811865475243818940e-01L},
};

// Both polynomials at w = r^2 by Horner's rule, side by side so that their
// steps overlap: the cosine's, and the sine's before its factor r.
[[gnu::always_inline]] inline void polynomials(long double w, long double& c, long double& s) {
    c = (((Cosine4 * w + Cosine3) * w + Cosine2) * w + Cosine1) * w + Cosine0;
    s = ((Sine3 * w + Sine2) * w + Sine1) * w + Sine0;
}

// sin and cos of a turn x >= 0. Four times x and its fraction are exact, so
// the quarter and the place within it are; so is 1 - f for f in [1/2, 1].
// At f = 1/2 both take the cosine's polynomial, so that sin and cos of an
// eighth of a turn are one value. Chaotic orbits land in any quarter, so
// the quarter picks by selections, not by branches the processor would
// mispredict every other time.
[[gnu::always_inline]] inline void ofMagnitude(long double x, long double& sine,
                                               long double& cosine) {
    const long double four = 4 * x;
    long long quarter;
    long double below;
    if (four < 0x1p62L) [[likely]] {
        below = wholeBelow(four, quarter);
    } else {
        below = std::floor(four);
        quarter = static_cast<long long>(std::fmod(below, 4.0L));
    }
    const long double within = four - below; // in [0, 1)
    const bool folded = within >= 0.5L;
    const long double u = folded ? 1 - within : within;
    // u = k/32 + r/32 with |r| <= 1/2, both exact; the angle's sine and
    // cosine from those of k/32 and of the small rest.
    long long k;
    asm("fistpll %0" : "=m"(k) : "t"(32 * u) : "st");
    const long double r = (32 * u - static_cast<long double>(k)) * 0x1p-5L;
    long double restCos, restSine;
    polynomials(r * r, restCos, restSine);
    restSine *= r;
    const Place& place = Places[k];
    const long double c = place.cos * restCos - place.sin * restSine;
    const long double s = within == 0.5L ? c : place.sin * restCos + place.cos * restSine;
    // sin(pi within / 2) and cos(pi within / 2)
    const long double qs = folded ? c : s;
    const long double qc = folded ? s : c;
    const bool odd = (quarter & 1) != 0;
    const bool upper = (quarter & 2) != 0;
    const long double a = odd ? qc : qs;
    const long double b = odd ? qs : qc;
    sine = upper ? -a : a;
    cosine = odd != upper ? -b : b;
}

} // namespace turn_detail

// Both of a finite x at once, from one reduction; not a number or an
// infinity raises the engine's invalid operation.
[[gnu::always_inline]] inline void sinCosTurn(long double x, long double& sine,
                                              long double& cosine) {
    if (!std::isfinite(x)) {
        throw InvalidFloatingPointOperation();
    }
    turn_detail::ofMagnitude(std::fabs(x), sine, cosine);
    if (std::signbit(x)) {
        sine = -sine;
    }
}

[[gnu::always_inline]] inline long double sinTurn(long double x) {
    long double s, c;
    sinCosTurn(x, s, c);
    return s;
}

[[gnu::always_inline]] inline long double cosTurn(long double x) {
    long double s, c;
    sinCosTurn(x, s, c);
    return c;
}

} // namespace kvirla::quilts
