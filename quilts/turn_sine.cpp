#include "turn_sine.h"

#include "fp_errors.h"

#include <cmath>

namespace kvirla::quilts {

namespace {

// sin(pi u / 2) = u (s0 + u^2 (s1 + ...)) and cos(pi u / 2) = c0 + u^2 (c1 +
// ...) for u in [0, 1/2]: Taylor's coefficients (pi/2)^n / n!, signed,
// rounded to extended precision. The first term left out is below 2^-72 of
// the result at u = 1/2.
constexpr long double Sine[] = {
    1.5707963267948966192313217E+0L,  -6.4596409750624625365575656E-1L,
    7.9692626246167045120505549E-2L,  -4.6817541353186881006854639E-3L,
    1.6044118478735982187266087E-4L,  -3.5988432352120853404585400E-6L,
    5.6921729219679268117752553E-8L,  -6.6880351098114672324782263E-10L,
    6.0669357311061956671014457E-12L, -4.3770654673137422771842713E-14L,
};
constexpr long double Cosine[] = {
    1.0000000000000000000000000E+0L,  -1.2337005501361698273543114E+0L,
    2.5366950790104801363656337E-1L,  -2.0863480763352960873051637E-2L,
    9.1926027483942658024171622E-4L,  -2.5202042373060605481053022E-5L,
    4.7108747788181715036702773E-7L,  -6.3866030837918522410898882E-9L,
    6.5659631149794723622098140E-11L, -5.2944002007346237619278288E-13L,
    3.4377391790986070002168930E-15L,
};

template <std::size_t N> long double horner(const long double (&c)[N], long double w) {
    long double sum = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) {
        sum = sum * w + c[i];
    }
    return sum;
}

// sin(pi u / 2) and cos(pi u / 2) for u in [0, 1].
long double quarterSine(long double u);

long double quarterCosine(long double u) {
    if (u > 0.5L) {
        return quarterSine(1 - u); // exact: u is at least 1/2
    }
    return horner(Cosine, u * u);
}

// At u = 1/2 both take the cosine's polynomial, so that sin and cos of an
// eighth of a turn are one value, as the symmetries ask.
long double quarterSine(long double u) {
    if (u >= 0.5L) {
        return quarterCosine(1 - u);
    }
    return u * horner(Sine, u * u);
}

// The turn's quarter (0 to 3) and the place within it, in [0, 1): both
// exact, as a fraction of a finite number, and four times it, are.
int quarterOf(long double x, long double& within) {
    if (!std::isfinite(x)) {
        throw InvalidFloatingPointOperation();
    }
    const long double r = x - std::floor(x); // in [0, 1), exactly
    const long double four = 4 * r;
    const int quarter = four >= 3 ? 3 : four >= 2 ? 2 : four >= 1 ? 1 : 0;
    within = four - quarter;
    return quarter;
}

} // namespace

namespace {

// The sine at `within` of quarter `quarter` (counted round and round): the
// cosine is the sine a quarter on, so both take this one path.
long double sineOfQuarter(int quarter, long double within) {
    switch (quarter % 4) {
    case 0:
        return quarterSine(within);
    case 1:
        return quarterCosine(within);
    case 2:
        return -quarterSine(within);
    default:
        return -quarterCosine(within);
    }
}

} // namespace

long double sinTurn(long double x) {
    long double f = 0;
    const int quarter = quarterOf(x, f);
    return sineOfQuarter(quarter, f);
}

long double cosTurn(long double x) {
    long double f = 0;
    const int quarter = quarterOf(x, f);
    return sineOfQuarter(quarter + 1, f);
}

} // namespace kvirla::quilts
