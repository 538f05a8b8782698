#pragma once

#include "engine_state.h"

#include <cstdint>

namespace kvirla {

// One step of the icon map z' = (Lambda + Alpha|z|^2 + Beta Re(z^(d+1)) + i Omega) z
// + Gamma conj(z)^d, with d = Degree, from (X, Y) into (NextX, NextY). The
// squared modulus, each power, the power term and the multiplier are kept as
// 6-byte reals exactly where they are named; everything else stays extended.
//
// Defined here so that the loops that call it for every point (the plot run,
// the poster) keep the point in registers from one step to the next.
[[gnu::always_inline]] inline void IconStep(EngineState& s) {
    // Each kept value is computed as a Twofold: the point's coordinates and
    // the coefficients carry the 2^24-fold, the powers of z do not.
    const Factor x = factor(s.X);
    const Factor y = factor(s.Y);

    // The first sum takes its fold from the registers rather than waiting for
    // the folds above to reach memory.
    const long double xv = x.value;
    const long double yv = y.value;
    const long double modulus =
        Real6::storeRule(Twofold{xv * xv + yv * yv, (xv * 0x1p24L) * xv + (yv * 0x1p24L) * yv});

    // u + iv runs from z to z^Degree; a Degree below 2 leaves it at z.
    long double u = xv;
    long double v = yv;
    if (s.Degree >= 2) {
        const std::int32_t passes = s.Degree - 1;
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            const long double nextU = Real6::storeRule(x * u - y * v);
            const long double nextV = Real6::storeRule(x * v + y * u);
            u = nextU;
            v = nextV;
        }
        s.LoopCounter = passes;
    }

    const long double powerTerm = Real6::storeRule(x * u - y * v); // Re(z^(Degree+1))
    const long double multiplier = Real6::storeRule((factor(s.Lambda) + factor(s.Alpha) * modulus) +
                                                    factor(s.Beta) * powerTerm);

    s.NextX = (multiplier * x + factor(s.Gamma) * u) - factor(s.Omega) * yv;
    s.NextY = (multiplier * y - factor(s.Gamma) * v) + factor(s.Omega) * xv;
}

} // namespace kvirla
