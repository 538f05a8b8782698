// The icon and the symmetric step, four orbits at a time in AVX2 lanes, each
// kept value computed in doubles with fused multiply-adds and checked to be
// the one the x87 engine keeps. Where the check cannot be sure, the lane's
// step is left to the x87 engine (lane_data.h says how).
//
// Only the functions marked Avx2 are built for AVX2, and this file includes
// nothing but plain data and the intrinsics, so no inline function of a
// header is ever compiled here with instructions an older processor lacks.

#include "lane_data.h"

#include <immintrin.h>

#define Avx2 __attribute__((target("avx2,fma")))
#define Avx2Inline __attribute__((target("avx2,fma"), always_inline))

namespace kvirla::lanes {

namespace {

using V = __m256d;
using I = __m256i;

// ---------------------------------------------------------------------------
// Why a kept value on the lanes is the x87 engine's, bit for bit.
//
// The engine keeps a value S = t1 + t2 (+ t3), each term a product of two
// kept values or a kept value alone, summed left to right. Kept values have
// 40 significant bits, so a product has at most 80 and is exact in the x87
// unit before it is rounded. The x87 way computes T: every product rounded to
// 64 bits, every partial sum rounded to 64 bits; then it keeps T rounded to
// 40 bits, to nearest, ties away from zero.
//
// The lanes compute A, a double, near S with as short a chain of
// operations as they can. A product a*b is exactly p + e, with p = a*b
// rounded and e = fma(a, b, -p). Two terms: r = fma(a1, b1, +-p2), the first
// product whole and the second's rounded part, rounded once; then A = r +
// (+-e2). Three terms: the first two summed by TwoSum into s + t exactly;
// r = fma(a3, b3, s); then A = r + ((e1 + e2) + t). Let u be the unit of A's
// 53rd bit (2^-52 of A's power of two). Two roundings of the size of A are
// left: r's, at most half a unit of r, and A's own, at most u/2; r lies so
// near A that its unit is at most 2u. The small parts (e1 + e2 + t) are below
// 2^-40 |A| when no term exceeds K |A| (below), and rounding them adds below
// 2^-30 u. So
//   |A - S| <= 1.5 u + 2^-30 u.
// Each 64-bit rounding of the x87 way is off by at most 2^-64 of what it
// rounds. If no term exceeds K = 2^10 times |A| (the lanes check that; a
// larger term means the sum cancelled), then, as |A| < 2^53 u,
//   two terms:   |T - S| <= 2^-64 (|p1| + |p2| + |T|)            <= 1.0005 u
//   three terms: |T - S| <= 2^-64 (2|p1| + 2|p2| + |p3| + |T|)   <= 2.5005 u
// (the first partial sum is at most |p1| + |p2|; the second is T itself). So
// T and A lie within 2.51 u (two terms) or 4.01 u (three) of each other.
//
// Rounding to 40 bits changes its result only where a value passes a
// midpoint between two neighbouring 40-bit values. A double has 13 bits
// below the 40 kept ones, the cut bits, in units of u; A is at a midpoint
// when they read 1 0000 0000 0000, and as many units from one as the cut bits
// are from that. Where they are more than M units away, with M = 2 for two
// terms and M = 4 for three, T lies on the same side of every midpoint as A:
// the x87 way keeps what A rounds to, and since A is no tie, rounding it half
// up in the integer unit is that value. (Midpoints of a neighbouring power of
// two lie at least 2^11 u away from anything whose cut bits say it is near a
// midpoint of its own.)
//
// Where the products and the partial sums are all exact in 53 bits, they
// are exact in the x87 unit's 64 bits too, T = S = A, and rounding A half up
// is the rule's own tie away from zero: such a sum is decided however close
// it lies to a midpoint, even on one. Sums of short values, as a coefficient
// of 0.5 and a lone term make, are often that. The products are exact where
// their e is zero, the first of three partial sums where TwoSum's t is. The
// last partial sum, A = x + y rounded once, is exact where A - x gives back y
// and A - y gives back x: subtracting the larger of the two from A is exact
// (the lemma behind Fast2Sum), so a test that passes both ways has found
// A - x = y exactly.
//
// An exact sum of zero is the one value below 2^-128 the lanes may decide:
// the engine keeps it as a plain +0, whatever the signs of the terms, and
// so do the lanes, as their sum adds the error parts last and an exact zero
// error part of the fma or the TwoSum is +0, which turns a -0 into +0. An orbit
// that falls onto an axis its map keeps (the real axis of an icon with real
// coefficients) meets such a sum at every step. The step decides it only in
// its second try (advance() below), which costs the common step nothing.
//
// The remaining cases go the x87 way: A's cut bits within M of a midpoint or
// a term larger than K |A|, unless the sum is exact; and |A| outside 2^-128 ..
// 2^126, where the engine keeps zero or may overflow, unless it is that zero.
// ---------------------------------------------------------------------------

constexpr double Cancellation = 0x1p10; // K above
constexpr int TwoTermMargin = 2;
constexpr int ThreeTermMargin = 4;
static_assert(1.5 + (2 * Cancellation + 1) / 2048 + 0x1p-30 < TwoTermMargin + 1);
static_assert(1.5 + (5 * Cancellation + 1) / 2048 + 0x1p-30 < ThreeTermMargin + 1);

struct Product {
    V p, e; // the product is exactly p + e
};

Avx2 inline Product times(V a, V b) {
    const V p = _mm256_mul_pd(a, b);
    return {p, _mm256_fmsub_pd(a, b, p)};
}

Avx2 inline Product minus(Product x) {
    const V sign = _mm256_set1_pd(-0.0);
    return {_mm256_xor_pd(x.p, sign), _mm256_xor_pd(x.e, sign)};
}

Avx2 inline Product lone(V a) {
    return {a, _mm256_setzero_pd()};
}

Avx2 inline V magnitude(V a) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a);
}

// s + t == a + b exactly, whatever the sizes of a and b.
Avx2 inline void twoSum(V a, V b, V& s, V& t) {
    s = _mm256_add_pd(a, b);
    const V bPart = _mm256_sub_pd(s, a);
    const V aPart = _mm256_sub_pd(s, bPart);
    t = _mm256_add_pd(_mm256_sub_pd(a, aPart), _mm256_sub_pd(b, bPart));
}

// Whether every one of the parts is zero: the products and the partial sums
// all exact in 53 bits. (Their bits or'ed together are at most a sign bit,
// and -0 compares equal to zero.)
Avx2 inline V noneLeft(V a, V b, V c) {
    return _mm256_cmp_pd(_mm256_or_pd(_mm256_or_pd(a, b), c), _mm256_setzero_pd(), _CMP_EQ_OQ);
}

// A rounded to 40 bits; `sure` loses the lanes where that may not be the
// x87 way's value. `exact` marks the lanes where A is the sum itself and so
// is every value the x87 way computes on the way.
template <int Margin, bool ZeroKept> Avx2 inline V rounded(V sum, V largestTerm, V exact, I& sure) {
    const I bits = _mm256_castpd_si256(sum);
    const I cut = _mm256_set1_epi64x(0x1fff);
    // The cut bits moved so that those within Margin of the midpoint read
    // 0 .. 2 Margin.
    const I fromMidpoint =
        _mm256_and_si256(_mm256_sub_epi64(bits, _mm256_set1_epi64x(0x1000 - Margin)), cut);
    const I clearOfMidpoint = _mm256_cmpgt_epi64(fromMidpoint, _mm256_set1_epi64x(2 * Margin));

    const V size = magnitude(sum);
    V inRange = _mm256_and_pd(_mm256_cmp_pd(size, _mm256_set1_pd(0x1p-128), _CMP_GE_OQ),
                              _mm256_cmp_pd(size, _mm256_set1_pd(0x1p126), _CMP_LT_OQ));
    if constexpr (ZeroKept) {
        inRange = _mm256_or_pd(
            inRange, _mm256_and_pd(exact, _mm256_cmp_pd(sum, _mm256_setzero_pd(), _CMP_EQ_OQ)));
    }
    const V noCancellation =
        _mm256_cmp_pd(largestTerm, _mm256_mul_pd(size, _mm256_set1_pd(Cancellation)), _CMP_LE_OQ);
    const I decided =
        _mm256_or_si256(_mm256_and_si256(clearOfMidpoint, _mm256_castpd_si256(noCancellation)),
                        _mm256_castpd_si256(exact));
    sure = _mm256_and_si256(sure, _mm256_and_si256(decided, _mm256_castpd_si256(inRange)));

    // Half a unit of the 40th bit added to the magnitude, the cut bits
    // dropped: a carry moves into the exponent as it should.
    const I half = _mm256_set1_epi64x(0x1000);
    return _mm256_castsi256_pd(_mm256_andnot_si256(cut, _mm256_add_epi64(bits, half)));
}

// a1*b1 + a2*b2, or a1*b1 - a2*b2 when Minus. The value takes one product,
// one fused multiply-add and one sum; the rest only decides whether it can
// be trusted.
template <bool ZeroKept, bool Minus> Avx2 inline V keepTwo(V a1, V b1, V a2, V b2, I& sure) {
    // The second product is p2 + e2, exactly; the error part is added last
    // (as +0 where it is zero, which makes a zero sum +0).
    const V p2 = _mm256_mul_pd(a2, b2);
    V sum, e2;
    V q2; // the second term as added: +-p2
    if constexpr (Minus) {
        e2 = _mm256_fnmadd_pd(a2, b2, p2); // p2 - a2*b2
        sum = _mm256_add_pd(_mm256_fmsub_pd(a1, b1, p2), e2);
        q2 = _mm256_xor_pd(p2, _mm256_set1_pd(-0.0));
    } else {
        e2 = _mm256_fmsub_pd(a2, b2, p2); // a2*b2 - p2
        sum = _mm256_add_pd(_mm256_fmadd_pd(a1, b1, p2), e2);
        q2 = p2;
    }
    const Product first = times(a1, b1);
    const V largest = _mm256_max_pd(magnitude(first.p), magnitude(p2));
    // Exact where both products are, and their sum: with the products exact
    // the sum is p1 + q2 rounded once, and subtracting either term from it
    // gives back the other only if nothing was lost (the subtraction from
    // the larger term is exact, as in Fast2Sum).
    const V exact =
        _mm256_and_pd(noneLeft(first.e, e2, _mm256_setzero_pd()),
                      _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(sum, first.p), q2, _CMP_EQ_OQ),
                                    _mm256_cmp_pd(_mm256_sub_pd(sum, q2), first.p, _CMP_EQ_OQ)));
    return rounded<TwoTermMargin, ZeroKept>(sum, largest, exact, sure);
}

// t1 + t2 + a3*b3, or t1 + t2 - a3*b3 when Minus, in the engine's order:
// the first two terms by TwoSum, the third by a fused multiply-add, which
// takes the third product whole; the first two's error parts are added last
// (as +0 where they are zero).
template <bool ZeroKept, bool Minus>
Avx2 inline V keepThree(Product t1, Product t2, V a3, V b3, I& sure) {
    V s, t;
    twoSum(t1.p, t2.p, s, t);
    const V first = Minus ? _mm256_fnmadd_pd(a3, b3, s) : _mm256_fmadd_pd(a3, b3, s);
    const V sum = _mm256_add_pd(first, _mm256_add_pd(_mm256_add_pd(t1.e, t2.e), t));

    const Product third = times(a3, b3);
    const V q3 = Minus ? _mm256_xor_pd(third.p, _mm256_set1_pd(-0.0)) : third.p;
    const V largest =
        _mm256_max_pd(_mm256_max_pd(magnitude(t1.p), magnitude(t2.p)), magnitude(third.p));
    // Exact where the products are, the first partial sum (t) and the
    // second, tested as keepTwo() tests its sum.
    const V exact =
        _mm256_and_pd(noneLeft(t1.e, t2.e, _mm256_or_pd(third.e, t)),
                      _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(sum, s), q3, _CMP_EQ_OQ),
                                    _mm256_cmp_pd(_mm256_sub_pd(sum, q3), s, _CMP_EQ_OQ)));
    return rounded<ThreeTermMargin, ZeroKept>(sum, largest, exact, sure);
}

struct Pattern {
    V lambda, alpha, beta, gamma, omega;
    int passes; // the powers of z after z itself
    V a11, a12, a21, a22, b1, b2;
    I count; // the generator's range, the degree as an unsigned number
    const double* cosTable;
    const double* sinTable;
    bool reflect, rotateX, rotateY;
};

Avx2Inline inline Pattern patternOf(const LaneData& d) {
    return {_mm256_load_pd(d.lambda.data()),
            _mm256_load_pd(d.alpha.data()),
            _mm256_load_pd(d.beta.data()),
            _mm256_load_pd(d.gamma.data()),
            _mm256_load_pd(d.omega.data()),
            d.degree >= 2 ? d.degree - 1 : 0,
            _mm256_load_pd(d.a11.data()),
            _mm256_load_pd(d.a12.data()),
            _mm256_load_pd(d.a21.data()),
            _mm256_load_pd(d.a22.data()),
            _mm256_load_pd(d.b1.data()),
            _mm256_load_pd(d.b2.data()),
            _mm256_set1_epi64x(std::int64_t(std::uint32_t(d.degree))),
            d.cosTable.data(),
            d.sinTable.data(),
            d.reflect,
            !d.skipRotateX,
            !d.skipRotateY};
}

// The engine's icon step, term for term.
template <bool ZeroKept>
Avx2Inline inline void iconStep(const Pattern& c, V x, V y, V& nextX, V& nextY, I& sure) {
    const V modulus = keepTwo<ZeroKept, false>(x, x, y, y, sure);
    V u = x;
    V v = y;
    for (int pass = 0; pass < c.passes; ++pass) {
        const V nextU = keepTwo<ZeroKept, true>(x, u, y, v, sure);
        const V nextV = keepTwo<ZeroKept, false>(x, v, y, u, sure);
        u = nextU;
        v = nextV;
    }
    const V power = keepTwo<ZeroKept, true>(x, u, y, v, sure);
    const V multiplier =
        keepThree<ZeroKept, false>(lone(c.lambda), times(c.alpha, modulus), c.beta, power, sure);
    nextX = keepThree<ZeroKept, true>(times(multiplier, x), times(c.gamma, u), c.omega, y, sure);
    nextY = keepThree<ZeroKept, false>(times(multiplier, y), minus(times(c.gamma, v)), c.omega, x,
                                       sure);
}

// The engine's generator on each lane's 32-bit seed.
Avx2 inline I nextSeed(I seed) {
    const I advanced = _mm256_add_epi64(_mm256_mul_epu32(seed, _mm256_set1_epi64x(134775813)),
                                        _mm256_set1_epi64x(1));
    return _mm256_and_si256(advanced, _mm256_set1_epi64x(0xffffffff));
}

// The engine's symmetric step, term for term, with its draws.
template <bool ZeroKept>
Avx2Inline inline void symmetricStep(const Pattern& c, V x, V y, I& seed, V& nextX, V& nextY,
                                     I& sure) {
    const V one = _mm256_set1_pd(1.0); // a lone term as a product
    const V oldX = keepThree<ZeroKept, false>(times(c.a11, x), times(c.a12, y), c.b1, one, sure);
    const V oldY = keepThree<ZeroKept, false>(times(c.a21, x), times(c.a22, y), c.b2, one, sure);

    seed = nextSeed(seed);
    const I k = _mm256_srli_epi64(_mm256_mul_epu32(seed, c.count), 32);
    // An entry past the tables reads as zero.
    const V inTable = _mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_set1_epi64x(TableEntries), k));
    const V zero = _mm256_setzero_pd();
    const V cosine = _mm256_mask_i64gather_pd(zero, c.cosTable, k, inTable, 8);
    const V sine = _mm256_mask_i64gather_pd(zero, c.sinTable, k, inTable, 8);

    nextX = c.rotateX ? keepTwo<ZeroKept, true>(oldX, cosine, oldY, sine, sure) : oldX;
    nextY = c.rotateY ? keepTwo<ZeroKept, true>(oldX, sine, oldY, cosine, sure) : oldY;
    if (c.reflect) {
        seed = nextSeed(seed);
        // A draw of 2 is the seed's top bit, moved here to the lane's sign.
        const V mirrored = _mm256_castsi256_pd(_mm256_slli_epi64(seed, 32));
        nextY = _mm256_blendv_pd(nextY, _mm256_sub_pd(zero, nextY), mirrored);
    }
}

// Where the steps' points go: as they are, or as cells of a grid.
struct Points {
    double* xs;
    double* ys;

    Avx2 void write(int j, V x, V y) const {
        _mm256_storeu_pd(xs + j * Width, x);
        _mm256_storeu_pd(ys + j * Width, y);
    }
};

struct Cells {
    V ax, bx, ay, by, width, height;
    I columns; // the width as a 64-bit integer
    std::int64_t* cells;

    Avx2 static Cells of(const CellMap& m, std::int64_t* cells) {
        return {_mm256_set1_pd(m.ax),        _mm256_set1_pd(m.bx),
                _mm256_set1_pd(m.ay),        _mm256_set1_pd(m.by),
                _mm256_set1_pd(m.width),     _mm256_set1_pd(m.height),
                _mm256_set1_epi64x(m.width), cells};
    }

    // cellOf() on the lanes: the same products and sums, never fused.
    Avx2 void write(int j, V x, V y) const {
        const V column = _mm256_add_pd(_mm256_mul_pd(x, ax), bx);
        const V row = _mm256_add_pd(_mm256_mul_pd(y, ay), by);
        const V zero = _mm256_setzero_pd();
        const V inside = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(column, zero, _CMP_GE_OQ),
                                                     _mm256_cmp_pd(column, width, _CMP_LT_OQ)),
                                       _mm256_and_pd(_mm256_cmp_pd(row, zero, _CMP_GE_OQ),
                                                     _mm256_cmp_pd(row, height, _CMP_LT_OQ)));
        const I c = _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(column));
        const I r = _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(row));
        const I cell = _mm256_add_epi64(_mm256_mul_epu32(r, columns), c);
        const I outside = _mm256_set1_epi64x(-1);
        _mm256_storeu_si256(reinterpret_cast<I*>(cells + j * Width),
                            _mm256_blendv_epi8(outside, cell, _mm256_castpd_si256(inside)));
    }
};

template <bool Icon, typename Out>
Avx2 LaneStop advance(LaneData& d, int from, int to, const Out& out) {
    const Pattern c = patternOf(d);
    V x = _mm256_load_pd(d.x.data());
    V y = _mm256_load_pd(d.y.data());
    I seed = _mm256_load_si256(reinterpret_cast<const I*>(d.seed.data()));
    LaneStop stop{to, 0};
    // The step as written, and again with exact zeros kept, where a lane of
    // the first is undecided: that costs the common step nothing, and an
    // orbit that sits on an axis takes its steps on the lanes.
    auto step = [&]<bool ZeroKept>(I& nextSeedOf, V& nextX, V& nextY) Avx2Inline {
        I sure = _mm256_set1_epi64x(-1);
        if constexpr (Icon) {
            iconStep<ZeroKept>(c, x, y, nextX, nextY, sure);
        } else {
            symmetricStep<ZeroKept>(c, x, y, nextSeedOf, nextX, nextY, sure);
        }
        return sure;
    };
    for (int j = from; j < to; ++j) {
        I nextSeedOf = seed;
        V nextX, nextY;
        I sure = step.template operator()<false>(nextSeedOf, nextX, nextY);
        unsigned undecided =
            ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(sure))) & d.liveMask & 0xfu;
        if (undecided != 0) [[unlikely]] {
            nextSeedOf = seed;
            sure = step.template operator()<true>(nextSeedOf, nextX, nextY);
            undecided =
                ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(sure))) & d.liveMask & 0xfu;
        }
        if (undecided != 0) [[unlikely]] {
            // The sure lanes take the step; the others stand before it.
            x = _mm256_blendv_pd(x, nextX, _mm256_castsi256_pd(sure));
            y = _mm256_blendv_pd(y, nextY, _mm256_castsi256_pd(sure));
            seed = _mm256_blendv_epi8(seed, nextSeedOf, sure);
            out.write(j, x, y);
            stop = {j, undecided};
            break;
        }
        x = nextX;
        y = nextY;
        seed = nextSeedOf;
        out.write(j, x, y);
    }
    _mm256_store_pd(d.x.data(), x);
    _mm256_store_pd(d.y.data(), y);
    _mm256_store_si256(reinterpret_cast<I*>(d.seed.data()), seed);
    return stop;
}

} // namespace

Avx2 LaneStop advanceAvx2(LaneData& d, int from, int to, double* x, double* y) {
    const Points out{x, y};
    return d.icon ? advance<true>(d, from, to, out) : advance<false>(d, from, to, out);
}

Avx2 LaneStop advanceAvx2(LaneData& d, int from, int to, const CellMap& map, std::int64_t* cells) {
    const Cells out = Cells::of(map, cells);
    return d.icon ? advance<true>(d, from, to, out) : advance<false>(d, from, to, out);
}

Avx2 KeptOnLanes keptSumAvx2(const double (&f)[6], bool three) {
    I sure = _mm256_set1_epi64x(-1);
    const Product first = times(_mm256_set1_pd(f[0]), _mm256_set1_pd(f[1]));
    const Product second = times(_mm256_set1_pd(f[2]), _mm256_set1_pd(f[3]));
    const V kept = three ? keepThree<true, false>(first, second, _mm256_set1_pd(f[4]),
                                                  _mm256_set1_pd(f[5]), sure)
                         : keepTwo<true, false>(_mm256_set1_pd(f[0]), _mm256_set1_pd(f[1]),
                                                _mm256_set1_pd(f[2]), _mm256_set1_pd(f[3]), sure);
    return {_mm256_cvtsd_f64(kept), (_mm256_movemask_pd(_mm256_castsi256_pd(sure)) & 1) != 0};
}

} // namespace kvirla::lanes
