#pragma once

// Sine and cosine of a turn, sin(2 pi x) and cos(2 pi x), the same bits on
// every machine. The processor's and the C library's sines differ between
// processors and library versions, and a quilt's map takes several at every
// step: its orbit, and so its picture, would differ with them.
//
// Here 256 x is rounded to the nearest whole number N, which leaves an
// exact rest r = 256 x - N of at most a half: x is N/256 of a turn and r/256
// more. The sine and cosine of N/256 of a turn come from a table, those of
// the rest from short fixed polynomials, and the two are put together by
// the sine and cosine of a sum, in extended precision with additions and
// multiplications alone, in a fixed order. No step depends on which quarter
// of the turn x lies in, so none needs a branch: chaotic orbits land in
// every quarter, and a processor would mispredict such branches every other
// time.
//
// Error: within 2^-62 of the true value (a little over two units in the
// last place of an extended number of 1/2 to 1), and, where the true value
// is below 1/2, within 2^-61 of it relative to it. The polynomials' own
// truncation is below 2^-66; the rest is the rounding of the table, of the
// coefficients, of Horner's steps and of the sum of the two products. A
// test checks the bound at a million places against quadruple precision.
//
// Exact by construction, as the quilts' symmetries need: sinTurn(-x) =
// -sinTurn(x), cosTurn(-x) = cosTurn(x), sinTurn(x + k) = sinTurn(x) for a
// whole k, sinTurn(1/2 - x) = sinTurn(x) and cosTurn(x) = sinTurn(x + 1/4),
// wherever those arguments are themselves exact: the table is built from
// its first eighth by those very symmetries, the rounding of 256 x is
// symmetric about zero and about every half, and the polynomials are odd
// and even.

#include "fp_errors.h"

#include <array>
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

struct Place {
    long double sin, cos;
};

// sin and cos of k/256 of a turn, k = 0 to 32, rounded to extended precision
// from quadruple; at k = 32 the two are one value.
inline constexpr Place FirstEighth[] = {
    {0.000000000000000000000000e+00L, 1.000000000000000000000000e+00L},
    {2.454122852291228803212346e-02L, 9.996988186962042200974822e-01L},
    {4.906767432741801425355086e-02L, 9.987954562051723927007703e-01L},
    {7.356456359966742352969171e-02L, 9.972904566786902161323360e-01L},
    {9.801714032956060199569840e-02L, 9.951847266721968862310255e-01L},
    {1.224106751992161984957325e-01L, 9.924795345987099981803145e-01L},
    {1.467304744553617516588480e-01L, 9.891765099647809734561416e-01L},
    {1.709618887603012263602578e-01L, 9.852776423889412447660978e-01L},
    {1.950903220161282678433729e-01L, 9.807852804032304491190994e-01L},
    {2.191012401568697972269574e-01L, 9.757021300385285444457806e-01L},
    {2.429801799032638899447731e-01L, 9.700312531945439926159107e-01L},
    {2.667127574748983863362709e-01L, 9.637760657954398666770468e-01L},
    {2.902846772544623676448432e-01L, 9.569403357322088649310893e-01L},
    {3.136817403988914766514457e-01L, 9.495281805930366672151462e-01L},
    {3.368898533922200507026868e-01L, 9.415440651830207783906830e-01L},
    {3.598950365349881487856114e-01L, 9.329927988347388877372890e-01L},
    {3.826834323650897717232575e-01L, 9.238795325112867561014214e-01L},
    {4.052413140049898709177910e-01L, 9.142097557035306546304246e-01L},
    {4.275550934302820943152309e-01L, 9.039892931234433315823215e-01L},
    {4.496113296546066000420119e-01L, 8.932243011955153203385721e-01L},
    {4.713967368259976485449225e-01L, 8.819212643483550297151055e-01L},
    {4.928981922297840368688178e-01L, 8.700869911087114186363893e-01L},
    {5.141027441932217266072798e-01L, 8.577286100002720698929314e-01L},
    {5.349976198870972106782021e-01L, 8.448535652497070732517941e-01L},
    {5.555702330196022247573058e-01L, 8.314696123025452370808655e-01L},
    {5.758081914178453007626020e-01L, 8.175848131515836964802908e-01L},
    {5.956993044924333434615715e-01L, 8.032075314806449097991201e-01L},
    {6.152315905806268454911884e-01L, 7.883464276266062620355905e-01L},
    {6.343932841636454982026105e-01L, 7.730104533627369607965384e-01L},
    {6.531728429537767640798360e-01L, 7.572088465064845475894530e-01L},
    {6.715589548470184006194635e-01L, 7.409511253549590911932944e-01L},
    {6.895405447370669246224921e-01L, 7.242470829514669209618465e-01L},
    {7.071067811865475243818940e-01L, 7.071067811865475243818940e-01L},
};

// The whole turn in 256 places from the first eighth: the second eighth is
// its mirror (sin and cos exchanged), and each quarter after the first is
// the one before turned on, (sin, cos) -> (cos, -sin).
inline constexpr auto Places = [] {
    std::array<Place, 256> places{};
    for (int k = 0; k < 64; ++k) {
        Place p =
            k <= 32 ? FirstEighth[k] : Place{FirstEighth[64 - k].cos, FirstEighth[64 - k].sin};
        for (int quarter = 0; quarter < 4; ++quarter) {
            places[std::size_t(k + 64 * quarter)] = p;
            p = {p.cos, -p.sin};
        }
    }
    return places;
}();

// Both polynomials at w = r^2 by Horner's rule, side by side so that their
// steps overlap: the cosine's, and the sine's before its factor r.
[[gnu::always_inline]] inline void polynomials(long double w, long double& c, long double& s) {
    c = (((Cosine4 * w + Cosine3) * w + Cosine2) * w + Cosine1) * w + Cosine0;
    s = ((Sine3 * w + Sine2) * w + Sine1) * w + Sine0;
}

// 256 x rounded to nearest, ties to even, which is symmetric about zero and
// about every half: the place's number and the rest, both exact.
[[gnu::always_inline]] inline long double nearestPlace(long double turns, long long& place) {
    asm("fistpll %0" : "=m"(place) : "t"(turns) : "st");
    return turns - static_cast<long double>(place);
}

} // namespace turn_detail

// Both of a finite x at once, from one reduction; not a number or an
// infinity raises the engine's invalid operation.
[[gnu::always_inline]] inline void sinCosTurn(long double x, long double& sine,
                                              long double& cosine) {
    using namespace turn_detail;
    if (!std::isfinite(x)) {
        throw InvalidFloatingPointOperation();
    }
    long double turns = 256 * x; // exact
    if (!(std::fabs(turns) < 0x1p62L)) [[unlikely]] {
        // The remainder of a division by a whole turn is exact.
        turns = std::fmod(turns, 256.0L);
    }
    long long place;
    const long double rest = nearestPlace(turns, place) * 0x1p-6L; // in quarters, |rest| <= 1/128
    long double restCos, restSine;
    polynomials(rest * rest, restCos, restSine);
    restSine *= rest;
    const Place& p = Places[std::size_t(place & 255)];
    sine = p.sin * restCos + p.cos * restSine;
    cosine = p.cos * restCos - p.sin * restSine;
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
