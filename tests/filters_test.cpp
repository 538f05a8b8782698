// The filters between counts and tone: kernels whose whole-number weights
// sum exactly to their power of two, hits spread where they are few and
// left where they are many, the same densities on any number of threads,
// and a quilt's filter that wraps round its cell.

#include "filters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

using namespace kvirla::poster;

namespace {

std::int64_t sumOf(const std::vector<std::int64_t>& weights) {
    return std::accumulate(weights.begin(), weights.end(), std::int64_t{0});
}

bool mirrored(const std::vector<std::int64_t>& w) {
    return std::equal(w.begin(), w.end(), w.rbegin());
}

// A grid with hits spread unevenly, dense in places and single in others,
// each with a colour coordinate; moved on by `dx` and `dy` cells round its
// edges.
HitGrid unevenGrid(int width, int height, int dx = 0, int dy = 0) {
    HitGrid grid(width, height, true);
    std::uint32_t seed = 7;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 134775813u + 1;
        const int x = int(seed >> 8) % (i % 5 == 0 ? 5 : width);
        const int y = int(seed >> 20) % (i % 5 == 0 ? 4 : height);
        grid.hit(std::size_t((y + dy) % height) * std::size_t(width) +
                     std::size_t((x + dx) % width),
                 seed >> 26);
    }
    return grid;
}

std::uint64_t totalOf(const Densities& d) {
    return std::accumulate(d.hits.begin(), d.hits.end(), std::uint64_t{0});
}

} // namespace

TEST(Filters, KernelWeightsAreWholeNumbersSummingExactlyToTheirPowerOfTwo) {
    // Rounding alone would leave these a unit over or under.
    const struct {
        std::vector<double> real;
        int bits;
        std::vector<std::int64_t> weights;
    } cases[] = {
        {{1, 1, 1}, 4, {5, 6, 5}},
        {{1, 2, 1}, 3, {2, 4, 2}},
        {{-0.1, 1, -0.1}, 6, {-8, 80, -8}},
        {{0.3}, 10, {1024}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exactWeights(c.real, c.bits), c.weights);
    }
    for (const FilterKind kind :
         {FilterKind::Box, FilterKind::Gaussian, FilterKind::Mitchell, FilterKind::Lanczos}) {
        for (const double radius : {0.25, 0.5, 1.0, 2.0, 3.0, 4.0}) {
            for (const int s : {1, 2, 3, 4}) {
                const AxisKernel k = axisKernel({kind, radius}, s, 8);
                SCOPED_TRACE(testing::Message()
                             << int(kind) << " radius " << radius << " supersample " << s);
                EXPECT_EQ(sumOf(k.weights), 256);
                EXPECT_TRUE(mirrored(k.weights));
                // Centred on the pixel's own cells.
                EXPECT_EQ(2 * k.first + int(k.weights.size()), s);
            }
        }
    }
    // A radius that reaches the middle cell alone takes it alone; one that
    // reaches no cell's centre takes the pixel's own cells.
    const AxisKernel middle = axisKernel({FilterKind::Gaussian, 0.25}, 3, 8);
    EXPECT_EQ(middle.first, 1);
    EXPECT_EQ(middle.weights, (std::vector<std::int64_t>{256}));
    EXPECT_EQ(axisKernel({FilterKind::Gaussian, 0.25}, 2, 8).weights,
              (std::vector<std::int64_t>{128, 128}));
    // A pixel's own two cells, halved; Lanczos-3 reaches below zero.
    EXPECT_EQ(axisKernel({FilterKind::Box, 0.5}, 2, 8).weights,
              (std::vector<std::int64_t>{128, 128}));
    const AxisKernel lanczos = axisKernel({FilterKind::Lanczos, 3}, 2, 8);
    EXPECT_LT(*std::min_element(lanczos.weights.begin(), lanczos.weights.end()), 0);
    // A Gaussian of one pixel, three deviations to its edge: the cells a
    // quarter and three quarters of a pixel out weigh exp(-4.5 / 16) and
    // exp(-4.5 * 9 / 16), the outer 0.1054 of the inner.
    const AxisKernel gauss = axisKernel({FilterKind::Gaussian, 1}, 2, 10);
    ASSERT_EQ(gauss.weights.size(), 4u);
    EXPECT_NEAR(double(gauss.weights[0]) / double(gauss.weights[1]), 0.1054, 0.005);
    // Lanczos-3 over 3 pixels is zero at every other whole pixel's centre,
    // and a third of a pixel out sinc(1/3) sinc(1/9) = 0.8103 of its middle
    // (the middle holds what the rounding left over).
    const AxisKernel thirds = axisKernel({FilterKind::Lanczos, 3}, 3, 10);
    const std::size_t centre = thirds.weights.size() / 2;
    EXPECT_NEAR(double(thirds.weights[centre + 1]) / double(thirds.weights[centre]), 0.8103, 0.01);
    for (std::size_t i = 0; i < thirds.weights.size(); ++i) {
        const int twice = 2 * (thirds.first + int(i)) + 1 - 3; // offset in sixths of a pixel
        if (twice % 6 == 0 && twice != 0) {
            EXPECT_EQ(thirds.weights[i], 0) << twice / 6 << " pixels out";
        }
    }

    EXPECT_EQ(estimatorKernel(0.4, 12).weights, (std::vector<std::int64_t>{4096}));
    const SquareKernel wide = estimatorKernel(2.5, 12);
    EXPECT_EQ(wide.reach, 2);
    EXPECT_EQ(sumOf(wide.weights), 4096);
    EXPECT_TRUE(mirrored(wide.weights));
    EXPECT_EQ(*std::max_element(wide.weights.begin(), wide.weights.end()), wide.weights[12]);
}

TEST(Filters, OnlyTheBoxOfAPixelsOwnCellsLeavesTheCountsUnfiltered) {
    const struct {
        SpatialFilter filter;
        Estimator estimator;
        bool filters;
    } cases[] = {
        {{}, {}, false},
        {{FilterKind::Box, 1.5}, {}, true},
        {{FilterKind::Gaussian, 1}, {}, true},
        {{FilterKind::Lanczos, 1}, {}, true},
        {{}, {4, 0, 0.4}, true},
    };
    const HitGrid grid = unevenGrid(24, 18);
    Look plain;
    const Densities unfiltered = filteredDensities(grid, plain, false);
    for (const auto& c : cases) {
        Look look;
        look.filter = c.filter;
        look.estimator = c.estimator;
        SCOPED_TRACE(testing::Message() << int(c.filter.kind) << " " << c.filter.radius);
        EXPECT_EQ(filters(look), c.filters);
        // The same densities in proportion, or other ones. The radii are
        // wide enough to tell: half a pixel of a Gaussian weighs a pixel's
        // two cells alike, as the box does, and an estimator of one pixel
        // leaves this grid's pixels (some 37 hits each) unspread.
        const Densities d = filteredDensities(grid, look, false);
        bool proportional = true;
        for (std::size_t i = 0; i < d.hits.size(); ++i) {
            proportional =
                proportional && d.hits[i] * unfiltered.hits[0] == unfiltered.hits[i] * d.hits[0];
        }
        EXPECT_EQ(proportional, !c.filters);
    }
}

TEST(Filters, ALoneHitThroughAGaussianLandsWhereItsWeightsSayWorkedOutByHand) {
    // A Gaussian of one pixel over 2 cells a pixel: taps a quarter and three
    // quarters of a pixel either side, exp(-4.5 / 16) = 0.7548 and
    // exp(-4.5 * 9 / 16) = 0.0796, which in 1,024ths are 463 and 49 (their
    // sum 1.6688 to 1,024: 463.2 and 48.8, and nothing left over).
    HitGrid grid(8, 8);
    grid.hit(2 * 8 + 2); // the first cell of pixel (1, 1)
    Look look;
    look.filter = {FilterKind::Gaussian, 1};
    const Densities d = filteredDensities(grid, look, false);
    ASSERT_EQ(d.width, 4);
    const auto at = [&](int x, int y) { return d.hits[std::size_t(y * 4 + x)]; };
    EXPECT_EQ(at(1, 1), 463u * 463u);
    EXPECT_EQ(at(0, 1), 49u * 463u);
    EXPECT_EQ(at(1, 0), 463u * 49u);
    EXPECT_EQ(at(0, 0), 49u * 49u);
    EXPECT_EQ(at(2, 1), 0u); // its centre 1.25 pixels away, past the radius
    // Each pixel takes 1,024ths of its cells, two cells a pixel: a hit
    // gives half of 1,024 along each axis.
    EXPECT_EQ(totalOf(d), 512u * 512u);
}

TEST(Filters, TheEstimatorSpreadsALoneHitAndLeavesACellOfManySharp) {
    Look look;
    look.supersample = 2;
    look.estimator = {2, 0, 0.4};
    // The radius falls as the pixel's hits rise, between the bounds.
    EXPECT_EQ(estimatorRadius(look.estimator, 2, 1), 4.0);
    EXPECT_LT(estimatorRadius(look.estimator, 2, 100), estimatorRadius(look.estimator, 2, 10));
    EXPECT_EQ(estimatorRadius({2, 0.5, 0.4}, 2, 1'000'000), 1.0);

    for (const std::uint32_t hits : {1u, 1000u}) {
        HitGrid grid(40, 40);
        for (std::uint32_t i = 0; i < hits; ++i) {
            grid.hit(20 * 40 + 20);
        }
        const Densities d = filteredDensities(grid, look, false);
        ASSERT_EQ(d.width, 20);
        const auto lit = std::count_if(d.hits.begin(), d.hits.end(), [](auto h) { return h > 0; });
        SCOPED_TRACE(testing::Message() << hits << " hits");
        if (hits == 1) {
            EXPECT_GE(lit, 9); // over the pixels round it, 2 pixels each way
        } else {
            EXPECT_EQ(lit, 1);
        }
        // Nothing lost or made: the hits, in the same fraction of a hit.
        Look plain;
        HitGrid one(40, 40);
        one.hit(20 * 40 + 20);
        plain.estimator = look.estimator;
        EXPECT_EQ(totalOf(d), std::uint64_t(hits) * totalOf(filteredDensities(one, plain, false)));
    }
}

TEST(Filters, AreTheSameOnAnyNumberOfThreadsAndWrapRoundAQuiltsCell) {
    const HitGrid grid = unevenGrid(48, 36);
    // The same hits moved on by 5 pixels across and 2 down.
    const HitGrid moved = unevenGrid(48, 36, 10, 4);
    const struct {
        SpatialFilter filter;
        Estimator estimator;
    } looks[] = {
        {{FilterKind::Gaussian, 1}, {}},
        {{FilterKind::Lanczos, 3}, {}},
        {{FilterKind::Box, 0.5}, {3, 0.25, 0.6}},
        {{FilterKind::Mitchell, 2}, {2, 0, 0.4}},
    };
    for (const auto& l : looks) {
        Look look;
        look.colourBy = ColourBy::Speed;
        look.filter = l.filter;
        look.estimator = l.estimator;
        SCOPED_TRACE(testing::Message() << int(l.filter.kind) << " " << l.estimator.maxRadius);
        const Densities one = filteredDensities(grid, look, true, 1);
        const Densities three = filteredDensities(grid, look, true, 3);
        EXPECT_EQ(one.hits, three.hits);
        EXPECT_EQ(one.sums, three.sums);
        // Wrapped, the filter sees no edge: the moved grid's densities are
        // the grid's moved, all the way to the border pixels. Clipped, they
        // are not.
        const Densities after = filteredDensities(moved, look, true, 2);
        const Densities clipped = filteredDensities(moved, look, false, 2);
        bool clippedDiffers = false;
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 24; ++x) {
                const std::size_t at = std::size_t(y) * 24 + std::size_t(x);
                const std::size_t to = std::size_t((y + 2) % 18) * 24 + std::size_t((x + 5) % 24);
                ASSERT_EQ(after.hits[to], one.hits[at]) << x << "," << y;
                ASSERT_EQ(after.sums[to], one.sums[at]) << x << "," << y;
                clippedDiffers = clippedDiffers || clipped.hits[to] != one.hits[at];
            }
        }
        EXPECT_TRUE(clippedDiffers);
    }
}

TEST(Filters, FineDensitiesAreTonedToTwelveSignificantBits) {
    // Near 2^20 a twelfth significant bit is 2^9: 2^20 and 2^20 + 511 are
    // one density to the tone map, 2^20 + 512 the next.
    constexpr std::uint64_t M = std::uint64_t{1} << 20;
    Densities d{4, 1, {1, M, M + 511, M + 512}, {}, true};
    Options o;
    o.width = 4;
    o.height = 1;
    const std::vector<std::uint64_t> pixels = toneMap16(d, o);
    EXPECT_EQ(pixels[1], pixels[2]);
    EXPECT_NE(pixels[2], pixels[3]);
    // Read whole, each is its own.
    d.fine = false;
    const std::vector<std::uint64_t> whole = toneMap16(d, o);
    EXPECT_NE(whole[1], whole[2]);
}
