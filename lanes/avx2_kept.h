#pragma once

// The pieces of keeping a value on the lanes that every step shares: a
// double's distance from the midpoints of 40-bit values, the range the
// engine keeps, and the rounding itself. For the files built for AVX2
// alone: every function here is marked for it, and this header includes
// nothing but the intrinsics.

#include <immintrin.h>

#define Avx2 __attribute__((target("avx2,fma")))
#define Avx2Inline __attribute__((target("avx2,fma"), always_inline))

namespace kvirla::lanes::avx2 {

using V = __m256d;
using I = __m256i;

Avx2Inline inline V magnitude(V a) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a);
}

// s + t == a + b exactly, whatever the sizes of a and b.
Avx2Inline inline void twoSum(V a, V b, V& s, V& t) {
    s = _mm256_add_pd(a, b);
    const V bPart = _mm256_sub_pd(s, a);
    const V aPart = _mm256_sub_pd(s, bPart);
    t = _mm256_add_pd(_mm256_sub_pd(a, aPart), _mm256_sub_pd(b, bPart));
}

// Whether r, the rounded sum of x and y, is their sum exactly: subtracting
// the larger of the two from r is exact (the lemma behind Fast2Sum), so a
// test that gives back each from the other has found r - x = y exactly.
Avx2Inline inline V exactSum(V r, V x, V y) {
    return _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(r, x), y, _CMP_EQ_OQ),
                         _mm256_cmp_pd(_mm256_sub_pd(r, y), x, _CMP_EQ_OQ));
}

// The 13 bits of a double below the 40 a kept value has.
Avx2Inline inline I cutBits() {
    return _mm256_set1_epi64x(0x1fff);
}

// How far a double A lies from every midpoint between two 40-bit values, in
// units u of its 53rd bit: d = min(|c - 4096|, 2048), c its cut bits. The
// midpoint of A's own two 40-bit neighbours is where the cut bits read 4096,
// the next ones of A's power of two lie 8192 units apart, those of the power
// below are at least 2048 units below it and those of the power above far
// more above. Worked out in each lane's low 32 bits (the high ones stay
// zero), then made a double by the bits of 2^52 + d.
Avx2Inline inline V unitsFromMidpoint(V a) {
    const I bits = _mm256_castpd_si256(a);
    const I fromMidpoint =
        _mm256_min_epi32(_mm256_abs_epi32(_mm256_sub_epi32(_mm256_and_si256(bits, cutBits()),
                                                           _mm256_set1_epi64x(0x1000))),
                         _mm256_set1_epi64x(2048));
    const V twoTo52 = _mm256_set1_pd(0x1p52);
    return _mm256_sub_pd(
        _mm256_castsi256_pd(_mm256_or_si256(fromMidpoint, _mm256_castpd_si256(twoTo52))), twoTo52);
}

// A's power of two P, P <= |A| < 2P; a unit u is 2^-52 P.
Avx2Inline inline V powerOf(V a) {
    return _mm256_and_pd(a, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7ff0000000000000)));
}

// Where the engine keeps a value as it is rounded: from 2^-128 (below it
// keeps zero) to 2^126 (short of where it may overflow).
Avx2Inline inline V inKeptRange(V size) {
    return _mm256_and_pd(_mm256_cmp_pd(size, _mm256_set1_pd(0x1p-128), _CMP_GE_OQ),
                         _mm256_cmp_pd(size, _mm256_set1_pd(0x1p126), _CMP_LT_OQ));
}

// A rounded to 40 bits, half up in magnitude: half a unit of the 40th bit
// added, the cut bits dropped, and a carry moves into the exponent as it
// should. On a value that is no tie this is rounding to nearest; on a tie
// it goes away from zero, as the engine's rule does.
Avx2Inline inline V halfUp40(V a) {
    const I bits = _mm256_castpd_si256(a);
    return _mm256_castsi256_pd(
        _mm256_andnot_si256(cutBits(), _mm256_add_epi64(bits, _mm256_set1_epi64x(0x1000))));
}

} // namespace kvirla::lanes::avx2
