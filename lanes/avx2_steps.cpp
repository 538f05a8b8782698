// The icon and the symmetric step, four orbits at a time in AVX2 lanes, each
// kept value computed in doubles with fused multiply-adds and checked to be
// the one the x87 engine keeps. Where the check cannot be sure, the lane's
// step is left to the x87 engine (lane_data.h says how).
//
// Only the functions marked Avx2 are built for AVX2, and this file includes
// nothing but plain data and the intrinsics, so no inline function of a
// header is ever compiled here with instructions an older processor lacks.

#include "avx2_kept.h"
#include "avx2_quilt_steps.h"
#include "lane_data.h"

namespace kvirla::lanes {

namespace {

using namespace avx2;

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
// 53rd bit: u = 2^-52 P, where P is A's power of two (P <= |A| < 2P).
//
// How far A may lie from T. Let W be the terms' sizes as the x87 way's
// roundings meet them: W = |p1| + |p2| + |A| for two terms and W = 2|p1| +
// 2|p2| + |p3| + |A| for three (the first partial sum is at most |p1| +
// |p2|; the last is T, within 2^-39 |A| of A wherever W < 2^24 |A|). Each
// 64-bit rounding of the x87 way is off by at most 2^-64 of what it rounds,
// so
//   |T - S| <= 2^-64 W (1 + 2^-38).
// Two roundings of the size of A are left on the lanes: r's, at most half a
// unit of r, and A's own, at most u/2. The small parts added last are at
// most 2^-52 W, and while W < 2^24 |A| (below) r lies within 2^-28 |A| of A,
// so r's unit is at most 2u; rounding the small parts adds at most 2^-100 W.
// So
//   |A - T| <= 1.5 u + 2^-64 W (1 + 2^-35).
//
// Rounding to 40 bits changes its result only where a value passes a
// midpoint between two neighbouring 40-bit values. A double has 13 bits
// below the 40 kept ones, the cut bits c, in units of u; the midpoint of A's
// own two 40-bit neighbours is where they read 4096, the next ones of A's
// power of two lie 8192 units apart, those of the power below are at least
// 2048 units below P and those of the power above far more above 2P. So A
// lies at least d = min(|c - 4096|, 2048) units from every midpoint, and T
// lies on A's side of each of them wherever |A - T| < d u, which the bound
// above gives where
//   (d - 1.5) P > 2^-12 W (1 + 2^-18).
// The lanes test exactly that: d - 1.5 and its product with P are exact, and
// the factor 2^-18 covers the roundings of adding up W and of the product
// (2^-52 each, a few times). A term far larger than the sum, a cancellation,
// makes W large and asks for a d to match; a sum that cancels by more than
// 23 bits cannot pass, since d u is at most 2^-41 |A|: so W < 2^24 |A|
// wherever the test passes, as the bound needs. Then the x87 way keeps
// what A rounds to, and since A is no tie, rounding it half up in the
// integer unit is that value.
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
// The remaining cases go the x87 way: A nearer a midpoint than the bound
// allows, unless the sum is exact; and |A| outside 2^-128 .. 2^126, where the
// engine keeps zero or may overflow, unless it is that zero.
// ---------------------------------------------------------------------------

// 2^-12 (1 + 2^-18), the right-hand side's factor above.
constexpr double BoundFactor = 0x1p-12 * (1 + 0x1p-18);

// The first try's margins: with no term above K |A|, W is at most (2K + 1)
// |A| for two terms and (5K + 1) |A| for three, and |A| < 2P, so a d of
// M + 1 passes the test above for every such sum.
constexpr double Cancellation = 0x1p10; // K
constexpr int TwoTermMargin = 2;
constexpr int ThreeTermMargin = 4;
static_assert(TwoTermMargin + 1 - 1.5 > 2 * BoundFactor * (2 * Cancellation + 1) * (1 + 0x1p-50));
static_assert(ThreeTermMargin + 1 - 1.5 > 2 * BoundFactor * (5 * Cancellation + 1) * (1 + 0x1p-50));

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

// Whether every one of the parts is zero: the products and the partial sums
// all exact in 53 bits. (Their bits or'ed together are at most a sign bit,
// and -0 compares equal to zero.)
Avx2 inline V noneLeft(V a, V b, V c) {
    return _mm256_cmp_pd(_mm256_or_pd(_mm256_or_pd(a, b), c), _mm256_setzero_pd(), _CMP_EQ_OQ);
}

// A rounded to 40 bits; `sure` loses the lanes where that may not be the
// x87 way's value. `exact` marks the lanes where A is the sum itself and so
// is every value the x87 way computes on the way.
//
// The first try of a step asks for the margin M of a sum without
// cancellation: a few cheap operations. The second (Thorough), taken only
// where a lane of the first is undecided, tests each lane's own bound, with
// `terms` W without |A| (the products' sizes as the x87 way's roundings meet
// them), and keeps exact zeros; the first passes `terms` as the largest
// term instead.
template <int Margin, bool Thorough> Avx2 inline V rounded(V sum, V terms, V exact, I& sure) {
    const V size = magnitude(sum);
    V clearOfMidpoints;
    if constexpr (Thorough) {
        clearOfMidpoints = _mm256_cmp_pd(
            _mm256_mul_pd(_mm256_sub_pd(unitsFromMidpoint(sum), _mm256_set1_pd(1.5)), powerOf(sum)),
            _mm256_mul_pd(_mm256_add_pd(terms, size), _mm256_set1_pd(BoundFactor)), _CMP_GT_OQ);
    } else {
        // The cut bits moved so that those within Margin of the midpoint
        // read 0 .. 2 Margin.
        const I fromMidpoint = _mm256_and_si256(
            _mm256_sub_epi64(_mm256_castpd_si256(sum), _mm256_set1_epi64x(0x1000 - Margin)),
            cutBits());
        const I clear = _mm256_cmpgt_epi64(fromMidpoint, _mm256_set1_epi64x(2 * Margin));
        const V noCancellation =
            _mm256_cmp_pd(terms, _mm256_mul_pd(size, _mm256_set1_pd(Cancellation)), _CMP_LE_OQ);
        clearOfMidpoints = _mm256_and_pd(_mm256_castsi256_pd(clear), noCancellation);
    }

    V inRange = inKeptRange(size);
    if constexpr (Thorough) {
        inRange = _mm256_or_pd(
            inRange, _mm256_and_pd(exact, _mm256_cmp_pd(sum, _mm256_setzero_pd(), _CMP_EQ_OQ)));
    }
    const I decided = _mm256_castpd_si256(_mm256_or_pd(clearOfMidpoints, exact));
    sure = _mm256_and_si256(sure, _mm256_and_si256(decided, _mm256_castpd_si256(inRange)));
    return halfUp40(sum);
}

// a1*b1 + a2*b2, or a1*b1 - a2*b2 when Minus. The value takes one product,
// one fused multiply-add and one sum; the rest only decides whether it can
// be trusted.
template <bool Thorough, bool Minus> Avx2 inline V keepTwo(V a1, V b1, V a2, V b2, I& sure) {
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
    const V terms = Thorough ? _mm256_add_pd(magnitude(first.p), magnitude(p2))
                             : _mm256_max_pd(magnitude(first.p), magnitude(p2));
    // Exact where both products are, and their sum: with the products exact
    // the sum is p1 + q2 rounded once, and subtracting either term from it
    // gives back the other only if nothing was lost (the subtraction from
    // the larger term is exact, as in Fast2Sum).
    const V exact =
        _mm256_and_pd(noneLeft(first.e, e2, _mm256_setzero_pd()), exactSum(sum, first.p, q2));
    return rounded<TwoTermMargin, Thorough>(sum, terms, exact, sure);
}

// t1 + t2 + a3*b3, or t1 + t2 - a3*b3 when Minus, in the engine's order:
// the first two terms by TwoSum, the third by a fused multiply-add, which
// takes the third product whole; the first two's error parts are added last
// (as +0 where they are zero).
template <bool Thorough, bool Minus>
Avx2 inline V keepThree(Product t1, Product t2, V a3, V b3, I& sure) {
    V s, t;
    twoSum(t1.p, t2.p, s, t);
    const V first = Minus ? _mm256_fnmadd_pd(a3, b3, s) : _mm256_fmadd_pd(a3, b3, s);
    const V sum = _mm256_add_pd(first, _mm256_add_pd(_mm256_add_pd(t1.e, t2.e), t));

    const Product third = times(a3, b3);
    const V q3 = Minus ? _mm256_xor_pd(third.p, _mm256_set1_pd(-0.0)) : third.p;
    // The first two count twice: once as products, once in their partial sum.
    const V terms =
        Thorough
            ? _mm256_fmadd_pd(_mm256_set1_pd(2.0), _mm256_add_pd(magnitude(t1.p), magnitude(t2.p)),
                              magnitude(third.p))
            : _mm256_max_pd(_mm256_max_pd(magnitude(t1.p), magnitude(t2.p)), magnitude(third.p));
    // Exact where the products are, the first partial sum (t) and the
    // second, tested as keepTwo() tests its sum.
    const V exact =
        _mm256_and_pd(noneLeft(t1.e, t2.e, _mm256_or_pd(third.e, t)), exactSum(sum, s, q3));
    return rounded<ThreeTermMargin, Thorough>(sum, terms, exact, sure);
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
template <bool Thorough>
Avx2Inline inline void iconStep(const Pattern& c, V x, V y, V& nextX, V& nextY, I& sure) {
    const V modulus = keepTwo<Thorough, false>(x, x, y, y, sure);
    V u = x;
    V v = y;
    for (int pass = 0; pass < c.passes; ++pass) {
        const V nextU = keepTwo<Thorough, true>(x, u, y, v, sure);
        const V nextV = keepTwo<Thorough, false>(x, v, y, u, sure);
        u = nextU;
        v = nextV;
    }
    const V power = keepTwo<Thorough, true>(x, u, y, v, sure);
    const V multiplier =
        keepThree<Thorough, false>(lone(c.lambda), times(c.alpha, modulus), c.beta, power, sure);
    nextX = keepThree<Thorough, true>(times(multiplier, x), times(c.gamma, u), c.omega, y, sure);
    nextY = keepThree<Thorough, false>(times(multiplier, y), minus(times(c.gamma, v)), c.omega, x,
                                       sure);
}

// The engine's generator on each lane's 32-bit seed.
Avx2 inline I nextSeed(I seed) {
    const I advanced = _mm256_add_epi64(_mm256_mul_epu32(seed, _mm256_set1_epi64x(134775813)),
                                        _mm256_set1_epi64x(1));
    return _mm256_and_si256(advanced, _mm256_set1_epi64x(0xffffffff));
}

// The engine's symmetric step, term for term, with its draws.
template <bool Thorough>
Avx2Inline inline void symmetricStep(const Pattern& c, V x, V y, I& seed, V& nextX, V& nextY,
                                     I& sure) {
    const V one = _mm256_set1_pd(1.0); // a lone term as a product
    const V oldX = keepThree<Thorough, false>(times(c.a11, x), times(c.a12, y), c.b1, one, sure);
    const V oldY = keepThree<Thorough, false>(times(c.a21, x), times(c.a22, y), c.b2, one, sure);

    seed = nextSeed(seed);
    const I k = _mm256_srli_epi64(_mm256_mul_epu32(seed, c.count), 32);
    // An entry past the tables reads as zero.
    const V inTable = _mm256_castsi256_pd(_mm256_cmpgt_epi64(_mm256_set1_epi64x(TableEntries), k));
    const V zero = _mm256_setzero_pd();
    const V cosine = _mm256_mask_i64gather_pd(zero, c.cosTable, k, inTable, 8);
    const V sine = _mm256_mask_i64gather_pd(zero, c.sinTable, k, inTable, 8);

    nextX = c.rotateX ? keepTwo<Thorough, true>(oldX, cosine, oldY, sine, sure) : oldX;
    nextY = c.rotateY ? keepTwo<Thorough, true>(oldX, sine, oldY, cosine, sure) : oldY;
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

struct CountedCells {
    Cells cells;
    Tally* tally;

    Avx2 void write(int j, V x, V y) const {
        cells.write(j, x, y);
        // A dozen steps ahead: enough to cover a trip to memory at the
        // quickest step. Fetching farther ahead (128 cells, as the grid's
        // own batches do) was slower on a grid larger than the caches.
        constexpr int Ahead = 48;
        Tally& t = *tally;
        int k = t.done;
        const int end = k + Width < t.n ? k + Width : t.n;
        for (; k < end; ++k) {
            if (k + Ahead < t.n) {
                const std::int64_t ahead = t.cells[k + Ahead];
                __builtin_prefetch(&t.counts[ahead < 0 ? 0 : ahead], 1);
            }
            const std::int64_t cell = t.cells[k];
            if (cell >= 0 && ++t.counts[cell] == 0) [[unlikely]] {
                t.wrapped[t.wraps++] = cell;
            }
        }
        t.done = k;
    }
};

struct CountedColouredCells {
    Cells cells;
    Points points;
    ColouredTally* tally;

    Avx2Inline void write(int j, V x, V y) const {
        cells.write(j, x, y);
        points.write(j, x, y);
        // As CountedCells counts: a lane step's worth of the last block's
        // hits at each step, fetched a dozen steps ahead.
        constexpr int Ahead = 48;
        ColouredTally& t = *tally;
        int k = t.done;
        const int end = k + Width < t.n ? k + Width : t.n;
        for (; k < end; ++k) {
            if (k + Ahead < t.n) {
                const std::int64_t ahead = t.cells[k + Ahead];
                __builtin_prefetch(&t.packed[ahead < 0 ? 0 : ahead], 1);
            }
            const std::int64_t cell = t.cells[k];
            if (cell < 0) {
                continue;
            }
            const std::uint32_t both = t.packed[cell];
            const std::uint32_t count = (both & 0xffff) + 1;
            const std::uint32_t sum = (both >> 16) + t.coordinates[k];
            t.packed[cell] = sum << 16 | (count & 0xffff);
            if (count > 0xffff) [[unlikely]] {
                t.countWraps[t.countWrapCount++] = cell;
            }
            if (sum > 0xffff) [[unlikely]] {
                t.sumWraps[t.sumWrapCount++] = cell;
            }
        }
        t.done = k;
    }
};

template <LaneMap Map, typename Out>
Avx2 LaneStop advance(LaneData& d, int from, int to, const Out& out) {
    constexpr bool Quilt = Map == LaneMap::SquareQuilt || Map == LaneMap::HexQuilt;
    const Pattern c = patternOf(d);
    const SquareQuilt square{_mm256_load_pd(d.lambda.data()), _mm256_load_pd(d.alpha.data()),
                             _mm256_load_pd(d.beta.data()),   _mm256_load_pd(d.gamma.data()),
                             _mm256_load_pd(d.omega.data()),  _mm256_load_pd(d.v.data()),
                             _mm256_load_pd(d.m.data())};
    const HexQuilt hex{_mm256_load_pd(d.own.data()),  _mm256_load_pd(d.other.data()),
                       _mm256_load_pd(d.turn.data()), _mm256_load_pd(d.across.data()),
                       _mm256_load_pd(d.u.data()),    _mm256_load_pd(d.w.data()),
                       _mm256_load_pd(d.z.data()),    _mm256_load_pd(d.m.data())};
    V x = _mm256_load_pd(d.x.data());
    V y = _mm256_load_pd(d.y.data());
    I seed = _mm256_load_si256(reinterpret_cast<const I*>(d.seed.data()));
    LaneStop stop{to, 0};
    // The step with the fixed margins, and again thoroughly (each sum
    // against its own bound, exact zeros kept) where a lane of the first is
    // undecided: that costs the common step nothing, and a cancelling sum or
    // an orbit that sits on an axis takes its steps on the lanes.
    auto step = [&]<bool Thorough>(I& nextSeedOf, V& nextX, V& nextY) Avx2Inline {
        I sure = _mm256_set1_epi64x(-1);
        if constexpr (Map == LaneMap::Icon) {
            iconStep<Thorough>(c, x, y, nextX, nextY, sure);
        } else if constexpr (Map == LaneMap::SquareQuilt) {
            squareQuiltStep(square, *d.turnTable, x, y, nextX, nextY, sure);
        } else if constexpr (Map == LaneMap::HexQuilt) {
            hexQuiltStep(hex, *d.turnTable, x, y, nextX, nextY, sure);
        } else {
            symmetricStep<Thorough>(c, x, y, nextSeedOf, nextX, nextY, sure);
        }
        return sure;
    };
    for (int j = from; j < to; ++j) {
        I nextSeedOf = seed;
        V nextX, nextY;
        I sure = step.template operator()<false>(nextSeedOf, nextX, nextY);
        unsigned undecided =
            ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(sure))) & d.liveMask & 0xfu;
        // A quilt's bounds are each value's own from the start.
        if (!Quilt && undecided != 0) [[unlikely]] {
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

template <typename Out> Avx2 LaneStop advanceMap(LaneData& d, int from, int to, const Out& out) {
    return families::visitFamily(d.map, [&]<LaneMap Map>()
                                            Avx2 { return advance<Map>(d, from, to, out); });
}

} // namespace

Avx2 LaneStop advanceAvx2(LaneData& d, int from, int to, double* x, double* y) {
    return advanceMap(d, from, to, Points{x, y});
}

Avx2 LaneStop advanceAvx2(LaneData& d, int from, int to, const CellMap& map, std::int64_t* cells,
                          Tally& tally) {
    return advanceMap(d, from, to, CountedCells{Cells::of(map, cells), &tally});
}

Avx2 LaneStop advanceAvx2(LaneData& d, int from, int to, const CellMap& map, std::int64_t* cells,
                          double* x, double* y, ColouredTally& tally) {
    return advanceMap(d, from, to,
                      CountedColouredCells{Cells::of(map, cells), Points{x, y}, &tally});
}

namespace {

template <bool Thorough> Avx2 KeptOnLanes keptSum(const double (&f)[6], bool three) {
    I sure = _mm256_set1_epi64x(-1);
    const Product first = times(_mm256_set1_pd(f[0]), _mm256_set1_pd(f[1]));
    const Product second = times(_mm256_set1_pd(f[2]), _mm256_set1_pd(f[3]));
    const V kept = three
                       ? keepThree<Thorough, false>(first, second, _mm256_set1_pd(f[4]),
                                                    _mm256_set1_pd(f[5]), sure)
                       : keepTwo<Thorough, false>(_mm256_set1_pd(f[0]), _mm256_set1_pd(f[1]),
                                                  _mm256_set1_pd(f[2]), _mm256_set1_pd(f[3]), sure);
    return {_mm256_cvtsd_f64(kept), (_mm256_movemask_pd(_mm256_castsi256_pd(sure)) & 1) != 0};
}

} // namespace

Avx2 KeptOnLanes keptSumAvx2(const double (&f)[6], bool three, bool thorough) {
    return thorough ? keptSum<true>(f, three) : keptSum<false>(f, three);
}

Avx2 KeptOnLanes keptValueAvx2(double a, double bound, bool exact) {
    I sure = _mm256_set1_epi64x(-1);
    const V kept = keptValue(_mm256_set1_pd(a), _mm256_set1_pd(bound),
                             _mm256_castsi256_pd(_mm256_set1_epi64x(exact ? -1 : 0)), sure);
    return {_mm256_cvtsd_f64(kept), (_mm256_movemask_pd(_mm256_castsi256_pd(sure)) & 1) != 0};
}

} // namespace kvirla::lanes
