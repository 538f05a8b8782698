// The lanes' colour coordinates in AVX2, a step of four orbits at a time.
// Like avx2_steps.cpp, this file includes nothing but plain data and the
// intrinsics, and only its functions marked Avx2 use AVX2: they run only
// where the lanes do. Each operation is the one the engine path's
// OrbitColour does, in its order, on each lane: no multiply-add is fused
// here, unlike the steps' own.

#include "colour_lanes.h"

#include <immintrin.h>

#define Avx2 __attribute__((target("avx2")))
#define Avx2Inline __attribute__((target("avx2"), always_inline))

namespace kvirla::lanes {

namespace {

using V = __m256d;

// 256 steps of [0, 1]: c * 256, then the processor's maximum with 0 (which
// turns a NaN into 0) and its minimum with 255, cut to whole numbers. Four
// bytes, lane 0 lowest, written at `to`.
Avx2Inline inline void storeQuantised(V c, std::uint8_t* to) {
    V v = _mm256_mul_pd(c, _mm256_set1_pd(256.0));
    v = _mm256_max_pd(v, _mm256_setzero_pd());
    v = _mm256_min_pd(v, _mm256_set1_pd(255.0));
    const __m128i whole = _mm256_cvttpd_epi32(v);
    const __m128i bytes = _mm_shuffle_epi8(
        whole, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    const int four = _mm_cvtsi128_si32(bytes);
    __builtin_memcpy(to, &four, 4);
}

// The generator moved on, each lane's seed * 134775813 + 1 modulo 2^32.
Avx2Inline inline __m128i advanced(__m128i seeds) {
    return _mm_add_epi32(_mm_mullo_epi32(seeds, _mm_set1_epi32(134775813)), _mm_set1_epi32(1));
}

// A draw of 0 to n - 1 from each lane's seed: (seed * n) >> 32, as a double.
Avx2Inline inline V drawn(__m128i seeds, std::uint32_t n) {
    const __m256i products =
        _mm256_mul_epu32(_mm256_cvtepu32_epi64(seeds), _mm256_set1_epi64x(std::int64_t(n)));
    const __m256i high = _mm256_srli_epi64(products, 32);
    // The four results, each below n, gathered into four 32-bit integers.
    const __m256i gathered =
        _mm256_permutevar8x32_epi32(high, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0));
    return _mm256_cvtepi32_pd(_mm256_castsi256_si128(gathered));
}

// For each set of lanes that count in a step (a bit a lane, lane 0 the
// lowest): the lanes in order, then nothing. As the 32-bit halves of four
// 64-bit cells, and as the bytes of four coordinates (0x80: a zero byte).
struct Compaction {
    alignas(32) std::int32_t halves[16][8];
    alignas(16) std::int8_t bytes[16][16];
    std::int8_t count[16];
};

constexpr Compaction compaction() {
    Compaction c{};
    for (int mask = 0; mask < 16; ++mask) {
        int n = 0;
        for (int lane = 0; lane < 4; ++lane) {
            if (mask & (1 << lane)) {
                c.halves[mask][2 * n] = 2 * lane;
                c.halves[mask][2 * n + 1] = 2 * lane + 1;
                c.bytes[mask][n] = std::int8_t(lane);
                ++n;
            }
        }
        for (int k = n; k < 16; ++k) {
            c.bytes[mask][k] = std::int8_t(0x80);
        }
        c.count[mask] = std::int8_t(n);
    }
    return c;
}

constexpr Compaction Compactions = compaction();

} // namespace

Avx2 int keepCountedAvx2(const std::int64_t* cells, const std::uint8_t* coordinates, int steps,
                         const std::array<std::uint64_t, Width>& counting, std::int64_t* hits,
                         std::uint8_t* kept) {
    // Cut to the steps, which are below 2^31: the counts then compare as
    // signed numbers.
    std::int64_t limit[Width];
    for (int lane = 0; lane < Width; ++lane) {
        const std::uint64_t c = counting[std::size_t(lane)];
        limit[lane] = std::int64_t(c < std::uint64_t(steps) ? c : std::uint64_t(steps));
    }
    const __m256i limits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(limit));
    const __m256i none = _mm256_set1_epi64x(-1);
    int n = 0;
    for (int step = 0; step < steps; ++step) {
        const __m256i four =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + std::size_t(step) * Width));
        const __m256i counts = _mm256_and_si256(
            _mm256_cmpgt_epi64(limits, _mm256_set1_epi64x(step)), _mm256_cmpgt_epi64(four, none));
        const int mask = _mm256_movemask_pd(_mm256_castsi256_pd(counts));
        const __m256i order =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(Compactions.halves[mask]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(hits + n),
                            _mm256_permutevar8x32_epi32(four, order));
        std::int32_t bytes;
        __builtin_memcpy(&bytes, coordinates + std::size_t(step) * Width, 4);
        const __m128i shuffled = _mm_shuffle_epi8(
            _mm_cvtsi32_si128(bytes),
            _mm_load_si128(reinterpret_cast<const __m128i*>(Compactions.bytes[mask])));
        bytes = _mm_cvtsi128_si32(shuffled);
        __builtin_memcpy(kept + n, &bytes, 4);
        n += Compactions.count[mask];
    }
    return n;
}

Avx2 void mapCoordinatesAvx2(MapChains& chains, const MapDraws& draws, int steps,
                             const std::array<std::uint64_t, Width>& until,
                             std::uint8_t* coordinates) {
    __m128i seeds = _mm_load_si128(reinterpret_cast<const __m128i*>(chains.seeds.data()));
    V blend = _mm256_load_pd(chains.blends.data());
    const V speed = _mm256_set1_pd(draws.speed);
    const V degree = _mm256_set1_pd(double(draws.degree));
    const V scale = _mm256_set1_pd(draws.mapScale);
    const V half = _mm256_set1_pd(0.5);
    const __m256i ends = _mm256_setr_epi64x(std::int64_t(until[0]), std::int64_t(until[1]),
                                            std::int64_t(until[2]), std::int64_t(until[3]));
    for (int step = 0; step < steps; ++step) {
        // The lanes that take this step; the others keep their chains.
        const __m256i taking = _mm256_cmpgt_epi64(ends, _mm256_set1_epi64x(step));
        const __m128i taking32 = _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(taking, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0)));
        __m128i next = advanced(seeds);
        const V k = drawn(next, draws.degree);
        V r = _mm256_setzero_pd();
        if (draws.reflect) {
            next = advanced(next);
            r = drawn(next, 2);
        }
        const V m = draws.mapScale > 0
                        ? _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(r, degree), k), scale)
                        : half;
        const V moved = _mm256_add_pd(blend, _mm256_mul_pd(speed, _mm256_sub_pd(m, blend)));
        blend = _mm256_blendv_pd(blend, moved, _mm256_castsi256_pd(taking));
        seeds = _mm_blendv_epi8(seeds, next, taking32);
        storeQuantised(moved, coordinates + std::size_t(step) * Width);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(chains.seeds.data()), seeds);
    _mm256_store_pd(chains.blends.data(), blend);
}

Avx2 void pointCoordinatesAvx2(PointColour mode, double spread, const double* x, const double* y,
                               const std::array<double, Width>& fromX,
                               const std::array<double, Width>& fromY, int steps,
                               std::uint8_t* coordinates) {
    const V signBit = _mm256_set1_pd(-0.0);
    const V zero = _mm256_setzero_pd();
    const V one = _mm256_set1_pd(1.0);
    const V two = _mm256_set1_pd(2.0);
    const V four = _mm256_set1_pd(4.0);
    const V spreadV = _mm256_set1_pd(spread);
    const V twiceSpread = _mm256_set1_pd(2 * spread);
    V lastX = _mm256_loadu_pd(fromX.data());
    V lastY = _mm256_loadu_pd(fromY.data());
    for (int step = 0; step < steps; ++step) {
        const V px = _mm256_loadu_pd(x + std::size_t(step) * Width);
        const V py = _mm256_loadu_pd(y + std::size_t(step) * Width);
        V c;
        if (mode == PointColour::Radius) {
            c = _mm256_div_pd(
                _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(px, px), _mm256_mul_pd(py, py))),
                spreadV);
        } else {
            const V dx = _mm256_sub_pd(px, lastX), dy = _mm256_sub_pd(py, lastY);
            if (mode == PointColour::Speed) {
                c = _mm256_div_pd(
                    _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy))),
                    twiceSpread);
            } else {
                // The pseudo-angle: p = dy / (|dx| + |dy|), -1 where that is
                // no positive number; a step with dx's sign bit set (-0
                // included) turns to p + (2 - 2p).
                const V size =
                    _mm256_add_pd(_mm256_andnot_pd(signBit, dx), _mm256_andnot_pd(signBit, dy));
                const V positive = _mm256_cmp_pd(size, zero, _CMP_GT_OQ);
                const V p = _mm256_blendv_pd(
                    _mm256_set1_pd(-1.0), _mm256_div_pd(dy, _mm256_blendv_pd(one, size, positive)),
                    positive);
                const V left = _mm256_and_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(
                                                 _mm256_setzero_si256(), _mm256_castpd_si256(dx))),
                                             one);
                const V turn = _mm256_add_pd(
                    p, _mm256_mul_pd(left, _mm256_sub_pd(two, _mm256_mul_pd(two, p))));
                c = _mm256_div_pd(_mm256_add_pd(turn, one), four);
            }
        }
        storeQuantised(c, coordinates + std::size_t(step) * Width);
        lastX = px;
        lastY = py;
    }
}

} // namespace kvirla::lanes
