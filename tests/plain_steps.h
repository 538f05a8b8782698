/*
 * Computes one step of each map from an EngineState, reading X and Y and leaving the result in
 * NextX and NextY. The point itself is not moved, so the caller has to do that between steps.
 * Intermediate values pass through kept at fixed places, and those places are part of the result.
 */
#pragma once

// The two maps written plainly, every kept value through the store rule
// written out on the bits: slow, and plainly the maps. The engine's steps,
// with their shortcuts, are checked against these.

#include "engine_state.h"
#include "store_rule_reference.h"

namespace kvirla::test {

inline long double kept(long double x) {
    return storeRuleReference(x);
}

inline void plainIconStep(EngineState& s) {
    const long double x = s.X;
    const long double y = s.Y;
    const long double modulus = kept(x * x + y * y);
    long double u = x;
    long double v = y;
    if (s.Degree >= 2) {
        // Each pass multiplies u + iv by x + iy. With Degree 3, two passes give the square and
        // then the cube, and powerTerm is the real part of the fourth power.
        for (std::int32_t pass = 0; pass < s.Degree - 1; ++pass) {
            const long double nextU = kept(x * u - y * v);
            const long double nextV = kept(x * v + y * u);
            u = nextU;
            v = nextV;
        }
        s.LoopCounter = s.Degree - 1;
    }
    const long double powerTerm = kept(x * u - y * v);
    const long double multiplier = kept((s.Lambda + s.Alpha * modulus) + s.Beta * powerTerm);
    s.NextX.setKept(kept((multiplier * x + s.Gamma * u) - s.Omega * y));
    s.NextY.setKept(kept((multiplier * y - s.Gamma * v) + s.Omega * x));
}

inline void plainSymmetricStep(EngineState& s) {
    s.NextX.setKept(kept(s.A11 * s.X + s.A12 * s.Y + s.B1));
    s.NextY.setKept(kept(s.A21 * s.X + s.A22 * s.Y + s.B2));
    // This draw comes first and is always made; the one for the mirror follows only when Reflect
    // is 1. Another order would change the random sequence.
    const std::uint32_t k = Random(s, s.Degree);
    const long double c = k < RotationTableSize ? s.CosTable[k] : Real6();
    const long double sn = k < RotationTableSize ? s.SinTable[k] : Real6();
    const long double oldX = s.NextX;
    const long double oldY = s.NextY;
    if (s.SkipRotateX == 0) {
        s.NextX.setKept(kept(oldX * c - oldY * sn));
    }
    if (s.SkipRotateY == 0) {
        s.NextY.setKept(kept(oldX * sn - oldY * c));
    }
    if (s.Reflect == 1 && Random(s, 2) == 1) {
        s.NextY.setKept(0.0L - s.NextY);
    }
}

} // namespace kvirla::test
