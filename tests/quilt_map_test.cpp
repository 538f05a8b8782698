// The quilts' maps: their symmetries exact in the plane before the new point
// is kept, their pictures symmetric after it, and the reduction to the cell.

#include "family.h"
#include "fp_errors.h"
#include "quilt_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace kvirla;
using namespace kvirla::quilts;

namespace {

// Multiples of 2^-36 in [-4, 4): the sums and small multiples the maps form
// of them are exact, as the symmetries' exactness needs.
long double planeValue(std::mt19937_64& random) {
    return std::ldexp(static_cast<long double>(static_cast<std::int64_t>(random() % (1ull << 39)) -
                                               (std::int64_t(1) << 38)),
                      -36);
}

EngineState quilt(std::int32_t mode, double lambda, double alpha, double beta, double gamma,
                  double omega, std::int32_t m, double v) {
    EngineState s;
    s.Mode = mode;
    s.Lambda = lambda;
    s.Alpha = alpha;
    s.Beta = beta;
    s.Gamma = gamma;
    s.Omega = omega;
    s.QuiltM = m;
    s.QuiltV = v;
    s.X = 0.01;
    s.Y = 0.003;
    return s;
}

} // namespace

TEST(QuiltMap, TheSquareMapCommutesExactlyWithItsGroupsGenerators) {
    std::mt19937_64 random(3);
    // Sicilian Tile's and Flowers with Ribbons' values without their shift:
    // p4m, then p4 (omega is not 0).
    const SquareValues mirrored = squareValues(quilt(SquareMode, -0.2, -0.1, 0.1, -0.25, 0, 2, 0));
    const SquareValues turning =
        squareValues(quilt(SquareMode, -0.11, -0.26, 0.19, -0.059, 0.07, 2, 0));
    for (int i = 0; i < 20'000; ++i) {
        const long double x = planeValue(random), y = planeValue(random);
        const PlanePoint p = squareImage(mirrored, x, y);
        const PlanePoint mirror = squareImage(mirrored, -x, y);
        ASSERT_EQ(mirror.x, -p.x);
        ASSERT_EQ(mirror.y, p.y);
        const PlanePoint swapped = squareImage(mirrored, y, x);
        ASSERT_EQ(swapped.x, p.y);
        ASSERT_EQ(swapped.y, p.x);
        for (const SquareValues* values : {&mirrored, &turning}) {
            const PlanePoint q = squareImage(*values, x, y);
            const PlanePoint turned = squareImage(*values, -y, x);
            ASSERT_EQ(turned.x, -q.y);
            ASSERT_EQ(turned.y, q.x);
        }
    }
    // With omega the mirror is broken, not merely rounded differently.
    const PlanePoint p = squareImage(turning, 0.3L, 0.1L);
    EXPECT_GT(std::fabs(squareImage(turning, -0.3L, 0.1L).y - p.y), 1e-3L);
}

TEST(QuiltMap, TheHexagonalMapCommutesExactlyWithTheSixthTurn) {
    std::mt19937_64 random(4);
    for (const EngineState& s : {quilt(HexMode, 0.2, 0.04, 0.1, 0.1, 0, 1, 0),
                                 quilt(HexMode, 0.057, -0.01, 0.14, 0.035, 0.14, 0, 0)}) {
        const HexValues values = hexValues(s);
        for (int i = 0; i < 20'000; ++i) {
            const long double b1 = planeValue(random), b2 = planeValue(random);
            // The sixth turn takes the lattice coordinates (b1, b2, b3) to
            // (-b2, -b3, -b1).
            const std::array<long double, 3> image = hexImage(values, b1, b2);
            const std::array<long double, 3> turned = hexImage(values, -b2, b1 + b2);
            ASSERT_EQ(turned[0], -image[1]);
            ASSERT_EQ(turned[1], -image[2]);
            ASSERT_EQ(turned[2], -image[0]);
        }
    }
}

TEST(QuiltMap, TheReductionToTheCell) {
    struct Case {
        long double value, cell;
    };
    const Case cases[] = {
        {0.0L, 0},       {-0.0L, 0},     {1, 0},
        {3, 0},          {-2, 0},        {2.25L, 0.25L},
        {-0.25L, 0.75L}, {-0x1p-60L, 0}, {-0x1p-20L, 1 - 0x1p-20L},
        {0.5L, 0.5L},    {-7.5L, 0.5L},
    };
    for (const Case& c : cases) {
        const long double cell = intoCell(c.value);
        EXPECT_EQ(cell, c.cell) << static_cast<double>(c.value);
        EXPECT_FALSE(std::signbit(cell)) << static_cast<double>(c.value);
    }
    EXPECT_THROW(intoCell(0x1p40L), InvalidFloatingPointOperation);
    EXPECT_THROW(intoCell(-0x1p40L), InvalidFloatingPointOperation);
}

namespace {

// An orbit's hits on an n x n grid of the cell, by whole-number binning.
std::vector<int> cellHistogram(EngineState s, int n, int points) {
    std::vector<int> counts(std::size_t(n * n));
    for (int i = 0; i < points; ++i) {
        families::advanceAny(s);
        const auto column = std::int64_t(s.X.value() * n);
        const auto row = std::int64_t(s.Y.value() * n);
        ++counts[std::size_t(row * n + column)];
    }
    return counts;
}

// How far a picture is from its image under a permutation of its cells:
// the share of all hits that do not match.
template <typename Move> double mismatch(const std::vector<int>& counts, int n, Move move) {
    double differ = 0, total = 0;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const auto [r, c] = move(row, column);
            differ +=
                std::abs(counts[std::size_t(row * n + column)] - counts[std::size_t(r * n + c)]);
            total += counts[std::size_t(row * n + column)];
        }
    }
    return differ / (2 * total);
}

} // namespace

TEST(QuiltMap, TheAttractorsPicturesHaveTheirSymmetryAfterTheRounding) {
    const int n = 32;
    // On the torus, -t is the cell's 1 - t: column c goes to n - 1 - c.
    const auto flip = [n](int i) { return n - 1 - i; };
    const auto quarterTurn = [&](int r, int c) { return std::pair{c, flip(r)}; };
    const auto mirror = [&](int r, int c) { return std::pair{r, flip(c)}; };
    const auto diagonal = [](int r, int c) { return std::pair{c, r}; };

    // Emerald Mosaic, p4m.
    const std::vector<int> emerald =
        cellHistogram(quilt(SquareMode, -0.59, 0.2, 0.1, -0.33, 0, 2, 0), n, 2'000'000);
    EXPECT_LT(mismatch(emerald, n, quarterTurn), 0.03);
    EXPECT_LT(mismatch(emerald, n, mirror), 0.03);
    EXPECT_LT(mismatch(emerald, n, diagonal), 0.03);
    // Flowers with Ribbons turns but has no mirror.
    const std::vector<int> flowers =
        cellHistogram(quilt(SquareMode, -0.11, -0.26, 0.19, -0.059, 0.07, 2, 0.5), n, 2'000'000);
    EXPECT_LT(mismatch(flowers, n, quarterTurn), 0.03);
    EXPECT_GT(mismatch(flowers, n, mirror), 0.1);
}

namespace {

constexpr long double TwoPi = 6.28318530717958647692528676655900577L;

long double sin2pi(long double t) {
    return std::sin(TwoPi * t);
}

} // namespace

TEST(QuiltMap, EachMapIsTheFormulaAsPublishedWrittenOutInThePlane) {
    // The maps' own values, before the new point is kept, against their
    // formulas evaluated directly with the C library's sines: the kept
    // sines differ from those by a few parts in 2^40, the sums by no more.
    std::mt19937_64 random(9);
    std::uniform_real_distribution<double> cell(0, 1);
    const struct {
        double lambda, alpha, beta, gamma, omega;
        int m;
        double v;
    } square[] = {{-0.59, 0.2, 0.1, -0.33, 0, 2, 0}, {-0.11, -0.26, 0.19, -0.059, 0.07, 2, 0.5}};
    for (const auto& q : square) {
        const SquareValues values =
            squareValues(quilt(SquareMode, q.lambda, q.alpha, q.beta, q.gamma, q.omega, q.m, q.v));
        for (int i = 0; i < 1000; ++i) {
            const long double x = cell(random), y = cell(random);
            const long double nx = q.m * x + q.v +
                                   (q.lambda + q.alpha * std::cos(TwoPi * y)) * sin2pi(x) -
                                   q.omega * sin2pi(y) + q.beta * sin2pi(2 * x) +
                                   q.gamma * sin2pi(3 * x) * std::cos(TwoPi * 2 * y);
            const long double ny = q.m * y + q.v +
                                   (q.lambda + q.alpha * std::cos(TwoPi * x)) * sin2pi(y) +
                                   q.omega * sin2pi(x) + q.beta * sin2pi(2 * y) +
                                   q.gamma * sin2pi(3 * y) * std::cos(TwoPi * 2 * x);
            const PlanePoint p = squareImage(values, x, y);
            ASSERT_NEAR(double(p.x), double(nx), 1e-9);
            ASSERT_NEAR(double(p.y), double(ny), 1e-9);
        }
    }

    // The hexagonal map in the plane, with the lattice's dual vectors, and
    // its image taken back to lattice coordinates: b2 = 2y/sqrt 3, b1 = x -
    // b2/2.
    struct V {
        long double x, y;
    };
    const auto add = [](V a, V b) { return V{a.x + b.x, a.y + b.y}; };
    const auto scale = [](long double k, V a) { return V{k * a.x, k * a.y}; };
    const auto dot = [](V a, V b) { return a.x * b.x + a.y * b.y; };
    const auto turned = [](V a) { // by 120 degrees
        const long double c = -0.5L, s = std::sqrt(3.0L) / 2;
        return V{c * a.x - s * a.y, s * a.x + c * a.y};
    };
    const long double root3 = std::sqrt(3.0L);
    const V e[3] = {{1, -1 / root3}, {0, 2 / root3}, {-1, -1 / root3}};
    const struct {
        double lambda, alpha, beta, gamma, omega;
        int m;
    } hex[] = {{0.2, 0.04, 0.1, 0.1, 0, 1}, {0.057, -0.01, 0.14, 0.035, 0.14, 0}};
    for (const auto& q : hex) {
        const HexValues values =
            hexValues(quilt(HexMode, q.lambda, q.alpha, q.beta, q.gamma, q.omega, q.m, 0));
        V a[3] = {{q.beta, q.gamma}}, ah[3] = {{q.beta, -q.gamma}};
        for (int j = 1; j < 3; ++j) {
            a[j] = turned(a[j - 1]);
            ah[j] = turned(ah[j - 1]);
        }
        for (int i = 0; i < 1000; ++i) {
            const long double b1 = cell(random), b2 = cell(random);
            const V X{b1 + b2 / 2, b2 * root3 / 2};
            V S{0, 0}, rest{0, 0};
            for (int j = 0; j < 3; ++j) {
                const V next = e[(j + 1) % 3];
                const V M = add(scale(2, e[j]), next);
                const V N = add(scale(3, e[j]), scale(2, next));
                const V Nh = add(scale(3, e[j]), next);
                S = add(S, scale(sin2pi(dot(e[j], X)), e[j]));
                rest = add(rest, scale(q.alpha * sin2pi(dot(M, X)), M));
                rest = add(rest, scale(sin2pi(dot(N, X)), a[j]));
                rest = add(rest, scale(sin2pi(dot(Nh, X)), ah[j]));
            }
            const V image = add(
                add(add(scale(q.m, X), scale(q.lambda, S)), scale(q.omega, V{-S.y, S.x})), rest);
            const long double c2 = 2 * image.y / root3, c1 = image.x - c2 / 2;
            const std::array<long double, 3> ours = hexImage(values, b1, b2);
            ASSERT_NEAR(double(ours[0]), double(c1), 1e-9);
            ASSERT_NEAR(double(ours[1]), double(c2), 1e-9);
            ASSERT_NEAR(double(ours[2]), double(-c1 - c2), 1e-9);
        }
    }
}
