#pragma once

// The quilts' steps, four orbits at a time in AVX2 lanes, for avx2_steps.cpp
// alone: the engine's square and hexagonal maps (families/quilt/quilt_map.h), every
// kept value computed in doubles and checked to be the one the x87 engine
// keeps, or the lane's step left to the engine.
//
// ---------------------------------------------------------------------------
// Why a kept value of a quilt on the lanes is the engine's.
//
// Every kept value is a function of earlier kept values, which both ways
// hold alike, through sums and products: the engine in extended precision,
// each operation rounded to 64 bits, the lanes in doubles, with fused
// multiply-adds. S is the exact value of the expression, T the engine's
// before it keeps it, A the lanes'. Where A lies farther from every
// midpoint between two 40-bit values than |A - T| may be, T rounds to A's
// 40-bit value, which halfUp40() finds (A is then no tie); unitsFromMidpoint()
// gives that distance as d units of A's 53rd bit, u = 2^-52 P, P A's power
// of two. So a kept value is sure where
//   d u > |A - T|,
// and the engine keeps something nonzero and in range there (inKeptRange).
//
// Sums and products. Each rounding of the lanes is off by at most 2^-53 of
// its result, each of the engine's by at most 2^-64 of its own. In these
// maps a product has at most one factor that is not a kept value itself, so
// an error in that factor reaches the result multiplied by the kept one's
// size, and an error in a term of a sum reaches it as it is. So
//   |A - S| <= 2^-53 W  and  |T - S| <= 2^-64 W (1 + 2^-40),
// where W is the sum over every operation of the size of its result times
// the sizes of the kept factors it is multiplied by on its way to the end;
// the engine's operations are the lanes' with each fused multiply-add
// counted as its product and its sum, and a result of the engine's is within
// 2^-52 W' of the lanes' (W' its own expression's W), which the factor
// 1 + 2^-40 covers. The lanes carry W beside each value (Tracked below),
// computed in doubles of its own, each rounding a part in 2^53 of it. Then
// d u > |A - T| wherever
//   d P > K W,  K = 1/2 + 2^-11,
// since (2^-53 + 2^-64 (1 + 2^-40)) W (1 + 2^-48) < 2^-52 K W. Where every
// operation is exact in doubles, it is exact in 64 bits too, T = S = A, and
// A is decided wherever it lies: on a midpoint halfUp40() goes away from
// zero as the engine's rule does, and an exact zero the engine keeps as +0,
// as the lanes do, which turn -0 into +0.
//
// Sines. The engine's sine of a turn is within 2^-61 |sin| of the true one
// (families/quilt/turn_sine.h; within 2^-62 absolutely, and relatively where the
// sine is below 1/2). The lanes reduce the argument as the engine does, t =
// 256 x exactly, N its nearest whole number (ties to even), r = (t - N)/64
// exactly, |r| <= 1/128, and take the place's pair (s_N, c_N) from the table,
// each the double nearest the engine's, so within 2^-53 (1 + 2^-10) of the
// true value relatively. The polynomials, on w = r^2 rounded, have c =
// cos(pi r/2) within 2^-53 (1 + 2^-11) (c lies within 2^-13 of 1, and the
// error before the last addition is below 2^-64), and s = sin(pi r/2) within
// 3 * 2^-53 of itself relatively (the coefficient pi/2, the last addition
// and the product by r; the rest below 2^-60 of it). Then
//   sin = fma(s_N, c, c_N * s),  cos = fma(c_N, c, -(s_N * s)),
// each a product rounded and a fused multiply-add rounded: adding up,
//   |A - sin| <= 2^-53 (|A| + 2.002 |s_N| + 5.02 |s|)
// for the sine (c_N and s exchanged for the cosine's |c_N|), and the
// engine's 2^-61 |sin| is below 2^-60 |A| + 2^-100. So d u > |A - T| wherever
//   d P > |A| + 1.1 |s_N| + 2.6 |s|,
// with room for the roundings of the bound itself. Where that bound is zero,
// the argument is a whole or half turn, s_N = s = 0 and the sine exactly 0.
//
// Into the cell. A kept K gives r = K - floor(K), then kept, and 0 where
// that is 1. The lanes compute r by TwoSum and are sure where it is exact (it
// is, unless K is a small negative number, and then it is exact for the
// engine too); an exact r rounds to 40 bits as the engine's rule does, a tie
// away from zero. |K| below 2^31 - 1 leaves the engine's whole part in range.
// ---------------------------------------------------------------------------

#include "avx2_kept.h"
#include "lane_data.h"

namespace kvirla::lanes::avx2 {

// 1/2 + 2^-11, the factor of W above.
constexpr double SumBound = 0.5 + 0x1p-11;

// A value of the lanes with the W of its expression (the sizes of its
// operations' results, each times the kept factors after it), and where it
// is exact: every operation on its way exact in doubles, and so in the
// engine's 64 bits too. An exact value is decided however near a midpoint it
// lies, even on one, where the engine's rule goes away from zero as
// halfUp40() does; and it matters, since an orbit on a line its map keeps
// meets the same sum at every step (a square quilt's on y = 0 its
// multiplier lambda + alpha).
struct Tracked {
    V a, w, exact;
};

Avx2Inline inline V isZero(V a) {
    return _mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_EQ_OQ);
}

// `a` kept, where `bound` (in units of 2^-52 of a's power, as the sines'
// bound and K W above) leaves it sure; `exact` where a is the engine's value
// before it keeps it.
Avx2Inline inline V keptValue(V a, V bound, V exact, I& sure) {
    a = _mm256_add_pd(a, _mm256_setzero_pd()); // -0 becomes +0
    const V clear =
        _mm256_cmp_pd(_mm256_mul_pd(unitsFromMidpoint(a), powerOf(a)), bound, _CMP_GT_OQ);
    const V decided =
        _mm256_or_pd(_mm256_and_pd(_mm256_or_pd(clear, exact), inKeptRange(magnitude(a))),
                     _mm256_and_pd(exact, isZero(a)));
    sure = _mm256_and_si256(sure, _mm256_castpd_si256(decided));
    return halfUp40(a);
}

Avx2Inline inline V kept(Tracked t, I& sure) {
    return keptValue(t.a, _mm256_mul_pd(t.w, _mm256_set1_pd(SumBound)), t.exact, sure);
}

// --- the arithmetic, with W carried ---------------------------------------

Avx2Inline inline Tracked exactly(V a) {
    return {a, _mm256_setzero_pd(), _mm256_castsi256_pd(_mm256_set1_epi64x(-1))};
}

// The W of a result r of operations whose W so far is w: w + |r|.
Avx2Inline inline V grown(V w, V r) {
    return _mm256_add_pd(w, magnitude(r));
}

// t times a kept k.
Avx2Inline inline Tracked times(Tracked t, V k) {
    const V r = _mm256_mul_pd(t.a, k);
    const V productExact = isZero(_mm256_fmsub_pd(t.a, k, r));
    return {r, grown(_mm256_mul_pd(t.w, magnitude(k)), r), _mm256_and_pd(t.exact, productExact)};
}

// t + a*k or t - a*k (Minus), k kept: the engine's product rounded, then
// its sum; the lanes' fused. Exact where the product is exact in a double,
// and then the fused sum is the rounded sum of t and the product.
template <bool Minus> Avx2Inline inline Tracked plusTimes(Tracked t, Tracked a, V k) {
    const V r = Minus ? _mm256_fnmadd_pd(a.a, k, t.a) : _mm256_fmadd_pd(a.a, k, t.a);
    const V p = _mm256_mul_pd(a.a, k);
    const V productExact = isZero(_mm256_fmsub_pd(a.a, k, p));
    const V q = Minus ? _mm256_xor_pd(p, _mm256_set1_pd(-0.0)) : p;
    const V exact = _mm256_and_pd(_mm256_and_pd(t.exact, a.exact),
                                  _mm256_and_pd(productExact, exactSum(r, t.a, q)));
    return {r, grown(_mm256_add_pd(_mm256_fmadd_pd(a.w, magnitude(k), t.w), magnitude(p)), r),
            exact};
}

Avx2Inline inline Tracked plus(Tracked a, Tracked b) {
    const V r = _mm256_add_pd(a.a, b.a);
    const V exact = _mm256_and_pd(_mm256_and_pd(a.exact, b.exact), exactSum(r, a.a, b.a));
    return {r, grown(_mm256_add_pd(a.w, b.w), r), exact};
}

Avx2Inline inline Tracked minus(Tracked a, Tracked b) {
    return plus(a, {_mm256_xor_pd(b.a, _mm256_set1_pd(-0.0)), b.w, b.exact});
}

// a1*b1 + a2*b2 of kept values, kept: the engine's two products, then
// their sum.
Avx2Inline inline V keptSumOfProducts(V a1, V b1, V a2, V b2, I& sure) {
    return kept(plusTimes<false>(times(exactly(a2), b2), exactly(a1), b1), sure);
}

// --- sines of a turn -------------------------------------------------------

struct KeptTurn {
    V sin, cos;
};

// The kept sine and cosine of x turns, as the engine keeps them.
Avx2Inline inline KeptTurn keptTurn(const TurnTable& table, V x, I& sure) {
    const V t = _mm256_mul_pd(x, _mm256_set1_pd(256.0)); // exact
    // The whole number of places must fit the 32-bit indices; a quilt's
    // arguments lie within two turns.
    sure = _mm256_and_si256(
        sure, _mm256_castpd_si256(_mm256_cmp_pd(magnitude(t), _mm256_set1_pd(0x1p30), _CMP_LT_OQ)));
    const V n = _mm256_round_pd(t, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const V r = _mm256_mul_pd(_mm256_sub_pd(t, n), _mm256_set1_pd(0x1p-6)); // exact
    const __m128i place = _mm_and_si128(_mm256_cvtpd_epi32(n), _mm_set1_epi32(255));
    const __m128i at = _mm_add_epi32(place, place);
    // The masked gather, with every lane taken: the plain one starts from an
    // undefined register, which the compiler warns of.
    const V zero = _mm256_setzero_pd();
    const V every = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const V sinPlace = _mm256_mask_i32gather_pd(zero, table.places.data(), at, every, 8);
    const V cosPlace = _mm256_mask_i32gather_pd(zero, table.places.data() + 1, at, every, 8);

    const V w = _mm256_mul_pd(r, r);
    const auto& cc = table.cosine;
    const auto& sc = table.sine;
    V c = _mm256_fmadd_pd(_mm256_set1_pd(cc[4]), w, _mm256_set1_pd(cc[3]));
    c = _mm256_fmadd_pd(c, w, _mm256_set1_pd(cc[2]));
    c = _mm256_fmadd_pd(c, w, _mm256_set1_pd(cc[1]));
    c = _mm256_fmadd_pd(c, w, _mm256_set1_pd(cc[0]));
    V s = _mm256_fmadd_pd(_mm256_set1_pd(sc[3]), w, _mm256_set1_pd(sc[2]));
    s = _mm256_fmadd_pd(s, w, _mm256_set1_pd(sc[1]));
    s = _mm256_fmadd_pd(s, w, _mm256_set1_pd(sc[0]));
    s = _mm256_mul_pd(s, r);

    const V sine = _mm256_fmadd_pd(sinPlace, c, _mm256_mul_pd(cosPlace, s));
    const V cosine = _mm256_fmsub_pd(cosPlace, c, _mm256_mul_pd(sinPlace, s));
    const V rest = _mm256_mul_pd(magnitude(s), _mm256_set1_pd(2.6));
    const V sineBound = _mm256_add_pd(
        _mm256_fmadd_pd(magnitude(sinPlace), _mm256_set1_pd(1.1), rest), magnitude(sine));
    const V cosineBound = _mm256_add_pd(
        _mm256_fmadd_pd(magnitude(cosPlace), _mm256_set1_pd(1.1), rest), magnitude(cosine));
    return {keptValue(sine, sineBound, isZero(sineBound), sure),
            keptValue(cosine, cosineBound, isZero(cosineBound), sure)};
}

// The sines and cosines of 2 pi t, 4 pi t and 6 pi t, as the engine's
// multiplesOf() keeps them.
struct KeptMultiples {
    KeptTurn one;
    V sin2, cos2, sin3, cos3;
};

Avx2Inline inline KeptMultiples keptMultiples(const TurnTable& table, V t, I& sure) {
    const KeptTurn one = keptTurn(table, t, sure);
    const V s = one.sin, c = one.cos;
    const V twoS = _mm256_add_pd(s, s);
    const V fourS = _mm256_add_pd(twoS, twoS);
    const V fourC = _mm256_mul_pd(c, _mm256_set1_pd(4.0));
    // 2 s c; 1 - 2 s^2; (3 - 4 s^2) s; (4 c^2 - 3) c.
    const Tracked sin2 = times(exactly(twoS), c);
    const Tracked cos2 = plusTimes<true>(exactly(_mm256_set1_pd(1.0)), exactly(twoS), s);
    const Tracked sin3 = times(plusTimes<true>(exactly(_mm256_set1_pd(3.0)), exactly(fourS), s), s);
    const Tracked cos3 =
        times(plusTimes<false>(exactly(_mm256_set1_pd(-3.0)), exactly(fourC), c), c);
    return {one, kept(sin2, sure), kept(cos2, sure), kept(sin3, sure), kept(cos3, sure)};
}

// --- into the cell -----------------------------------------------------------

Avx2Inline inline V intoCell(V k, I& sure) {
    // r = k - floor(k), and what that lost.
    V r, lost;
    twoSum(k, _mm256_sub_pd(_mm256_setzero_pd(), _mm256_floor_pd(k)), r, lost);
    const V inWholeRange = _mm256_cmp_pd(magnitude(k), _mm256_set1_pd(2147483647.0), _CMP_LT_OQ);
    sure = _mm256_and_si256(sure, _mm256_castpd_si256(_mm256_and_pd(inWholeRange, isZero(lost))));
    const V one = _mm256_set1_pd(1.0);
    const V inCell =
        keptValue(r, _mm256_setzero_pd(), _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), sure);
    return _mm256_andnot_pd(_mm256_cmp_pd(inCell, one, _CMP_EQ_OQ), inCell);
}

// --- the maps ----------------------------------------------------------------

struct SquareQuilt {
    V lambda, alpha, beta, gamma, omega, v, m;
};

struct HexQuilt {
    V own, other, turn, across, u, w, z, m;
};

// The engine's square quilt step, term for term.
Avx2Inline inline void squareQuiltStep(const SquareQuilt& c, const TurnTable& table, V x, V y,
                                       V& nextX, V& nextY, I& sure) {
    const KeptMultiples ax = keptMultiples(table, x, sure);
    const KeptMultiples ay = keptMultiples(table, y, sure);
    const V multiplierX =
        kept(plusTimes<false>(exactly(c.lambda), exactly(c.alpha), ay.one.cos), sure);
    const V multiplierY =
        kept(plusTimes<false>(exactly(c.lambda), exactly(c.alpha), ax.one.cos), sure);
    // m x + v: m is whole and at most 64, so m x is exact both ways.
    const auto image = [&](V p, const KeptMultiples& here, const KeptMultiples& there, V multiplier,
                           bool minusOmega) Avx2Inline {
        Tracked sum = plus(exactly(_mm256_mul_pd(p, c.m)), exactly(c.v));
        sum = plusTimes<false>(sum, exactly(multiplier), here.one.sin);
        sum = minusOmega ? plusTimes<true>(sum, exactly(c.omega), there.one.sin)
                         : plusTimes<false>(sum, exactly(c.omega), there.one.sin);
        sum = plusTimes<false>(sum, exactly(c.beta), here.sin2);
        sum = plusTimes<false>(sum, times(exactly(c.gamma), here.sin3), there.cos2);
        return intoCell(kept(sum, sure), sure);
    };
    nextX = image(x, ax, ay, multiplierX, true);
    nextY = image(y, ay, ax, multiplierY, false);
}

// The engine's hexagonal quilt step in lattice coordinates, term for term.
Avx2Inline inline void hexQuiltStep(const HexQuilt& c, const TurnTable& table, V b1, V b2,
                                    V& nextB1, V& nextB2, I& sure) {
    // b3 = -b1 - b2 as the engine rounds it, where that is exact.
    const V zero = _mm256_setzero_pd();
    V b3, lost;
    twoSum(_mm256_sub_pd(zero, b1), _mm256_sub_pd(zero, b2), b3, lost);
    sure = _mm256_and_si256(sure, _mm256_castpd_si256(isZero(lost)));

    const V b[3] = {b1, b2, b3};
    KeptMultiples t[3];
    for (int k = 0; k < 3; ++k) {
        t[k] = keptMultiples(table, b[k], sure);
    }
    V s[3], m[3], n[3], h[3];
    for (int k = 0; k < 3; ++k) {
        const KeptMultiples& here = t[k];
        const KeptMultiples& next = t[(k + 1) % 3];
        s[k] = here.one.sin;
        m[k] = keptSumOfProducts(here.sin2, next.one.cos, here.cos2, next.one.sin, sure);
        n[k] = keptSumOfProducts(here.sin3, next.cos2, here.cos3, next.sin2, sure);
        h[k] = keptSumOfProducts(here.sin3, next.one.cos, here.cos3, next.one.sin, sure);
    }
    V image[2];
    for (int k = 0; k < 2; ++k) {
        const int after = (k + 1) % 3, before = (k + 2) % 3;
        // The engine's order: b_k m, then (own s_k + (s_after + s_before)
        // other), then the turn's, the across's and the two sums of three.
        // b_k m is exact both ways (b_k is a kept value, m whole and small).
        const Tracked first = plusTimes<false>(
            times(plus(exactly(s[after]), exactly(s[before])), c.other), exactly(c.own), s[k]);
        Tracked sum = plus(exactly(_mm256_mul_pd(b[k], c.m)), first);
        sum = plusTimes<false>(sum, minus(exactly(s[before]), exactly(s[after])), c.turn);
        sum = plusTimes<false>(sum, minus(exactly(m[k]), exactly(m[after])), c.across);
        const Tracked fourth =
            plusTimes<true>(plusTimes<false>(times(exactly(c.w), n[before]), exactly(c.u), n[k]),
                            exactly(c.z), n[after]);
        sum = plus(sum, fourth);
        const Tracked fifth =
            plusTimes<true>(plusTimes<true>(times(exactly(c.z), h[k]), exactly(c.w), h[before]),
                            exactly(c.u), h[after]);
        sum = plus(sum, fifth);
        image[k] = intoCell(kept(sum, sure), sure);
    }
    nextB1 = image[0];
    nextB2 = image[1];
}

} // namespace kvirla::lanes::avx2
