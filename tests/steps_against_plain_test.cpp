// The engine's steps against the same maps written plainly, from many random
// states. The values are drawn with few significant bits and from a narrow
// range of exponents, so that sums land exactly on ties, on powers of two and
// on the ends of the range far more often than in the catalogue's pictures.

#include "icon_step.h"
#include "plain_steps.h"
#include "symmetric_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace kvirla;

namespace {

class Draw {
public:
    explicit Draw(std::uint64_t seed) : random_(seed) {}

    // A few significant bits, a sign and an exponent near one; now and then
    // a full 40-bit value, zero, or a value near the ends of the range.
    Real6 real() {
        const int kind = int(random_() % 16);
        if (kind == 0) {
            return Real6();
        }
        if (kind == 1) {
            return Real6::keep(
                std::ldexp(1.0L + uniform(random_), int(random_() % 2) ? 120 : -120));
        }
        const int bits = kind < 8 ? 1 + int(random_() % 6) : 40;
        const std::int64_t numerator = std::int64_t(random_() >> (64 - bits)) | 1;
        const int exponent = int(random_() % 7) - 3 - bits;
        const long double value = std::ldexp(static_cast<long double>(numerator), exponent);
        return Real6::keep(random_() & 1 ? -value : value);
    }

    int below(int n) { return int(random_() % std::uint64_t(n)); }

private:
    std::mt19937_64 random_;
    std::uniform_real_distribution<long double> uniform{0.0L, 1.0L};
};

// Both steps end the same way, and leave the same state.
template <typename Step, typename Plain>
::testing::AssertionResult sameStep(EngineState fast, EngineState plain, Step step,
                                    Plain plainStep) {
    bool fastThrew = false, plainThrew = false;
    try {
        step(fast);
    } catch (const FloatingPointOverflow&) {
        fastThrew = true;
    }
    try {
        plainStep(plain);
    } catch (const FloatingPointOverflow&) {
        plainThrew = true;
    }
    if (fastThrew != plainThrew || !(fast.NextX == plain.NextX) || !(fast.NextY == plain.NextY) ||
        fast.LoopCounter != plain.LoopCounter || fast.RandSeed != plain.RandSeed) {
        return ::testing::AssertionFailure()
               << std::hexfloat << "from (" << fast.X.value() << ", " << fast.Y.value()
               << "): fast " << (fastThrew ? "threw " : "") << fast.NextX.value() << ", "
               << fast.NextY.value() << "; plain " << (plainThrew ? "threw " : "")
               << plain.NextX.value() << ", " << plain.NextY.value();
    }
    return ::testing::AssertionSuccess();
}

// Runs each random state a few steps; a step that overflows ends that state.
template <typename Setup, typename Step, typename Plain>
void compareFromRandomStates(std::uint64_t seed, Setup setup, Step step, Plain plainStep) {
    Draw draw(seed);
    int failures = 0;
    for (int state = 0; state < 20'000 && failures < 5; ++state) {
        EngineState s;
        setup(s, draw);
        for (int n = 0; n < 8; ++n) {
            const auto result = sameStep(s, s, step, plainStep);
            if (!result) {
                ADD_FAILURE() << result.message();
                ++failures;
                break;
            }
            try {
                step(s);
            } catch (const FloatingPointOverflow&) {
                break;
            }
            s.X = s.NextX;
            s.Y = s.NextY;
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(StepsAgainstPlainMaps, IconStep) {
    compareFromRandomStates(
        20261217,
        [](EngineState& s, Draw& d) {
            s.Lambda = d.real();
            s.Alpha = d.real();
            s.Beta = d.real();
            s.Gamma = d.real();
            s.Omega = d.real();
            s.X = d.real();
            s.Y = d.real();
            s.Degree = d.below(12) - 1;
        },
        IconStep, test::plainIconStep);
}

TEST(StepsAgainstPlainMaps, SymmetricStep) {
    compareFromRandomStates(
        20261218,
        [](EngineState& s, Draw& d) {
            s.A11 = d.real();
            s.A12 = d.real();
            s.A21 = d.real();
            s.A22 = d.real();
            s.B1 = d.real();
            s.B2 = d.real();
            s.X = d.real();
            s.Y = d.real();
            s.Degree = 1 + d.below(12);
            s.PiValue = Real6::keep(3.14159265358979323846L);
            BuildRotationTables(s, s.Degree, d.below(2));
            s.SkipRotateX = d.below(4) == 0;
            s.SkipRotateY = d.below(4) == 0;
            s.Reflect = d.below(2);
            s.RandSeed = std::uint32_t(d.below(1 << 30));
        },
        SymmetricStep, test::plainSymmetricStep);
}

} // namespace
