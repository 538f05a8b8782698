#pragma once

#include "engine_state.h"

namespace kvirla {

// Fills entries 0 .. n-1 of CosTable and SinTable with the cosine and sine of
// the rotation angles 2*PiValue*k/n (the sine of 2*PiValue*k*n unless
// tableKind is 1). A count below 1 changes nothing.
//
// The tables hold 100 entries. A larger count still uses n in the angles and
// still leaves LoopCounter at n, but only the 100 entries that exist are
// written: nothing is ever stored outside the tables.
void BuildRotationTables(EngineState& s, std::int32_t n, std::int32_t tableKind);

// One step of the symmetric map: the affine map into (NextX, NextY), then one
// of Degree linear maps drawn at random, then, when Reflect is 1, a random
// mirror y -> -y.
//
// A Degree above 100 (or a negative one, which the draw takes as a huge
// unsigned count) can draw an index past the tables; such an entry reads as
// zero, the value of an entry that was never built.
//
// Defined here, like IconStep, so that the loops over many points inline it.
[[gnu::always_inline]] inline void SymmetricStep(EngineState& s) {
    // Every value is kept into the state where it is made, and the step goes
    // on with the extended copy still in the registers. The coefficients and
    // the table entries carry the 2^24-fold for the store rule.
    const long double x = s.X;
    const long double y = s.Y;
    const long double oldX = Real6::storeRule(factor(s.A11) * x + factor(s.A12) * y + factor(s.B1));
    s.NextX.setKept(oldX);
    const long double oldY = Real6::storeRule(factor(s.A21) * x + factor(s.A22) * y + factor(s.B2));
    s.NextY.setKept(oldY);

    const std::uint32_t k = Random(s, s.Degree);
    const bool inTable = k < std::uint32_t(RotationTableSize);
    const Factor c = factor(inTable ? s.CosTable[k] : Real6());
    const Factor sn = factor(inTable ? s.SinTable[k] : Real6());

    long double nextY = oldY;
    if (s.SkipRotateX == 0) {
        s.NextX = oldX * c - oldY * sn;
    }
    if (s.SkipRotateY == 0) {
        // A difference, not a rotation's sum: the patterns rest on it.
        nextY = Real6::storeRule(oldX * sn - oldY * c);
        s.NextY.setKept(nextY);
    }
    if (s.Reflect == 1 && Random(s, 2) == 1) {
        // The mirror image is exact; 0 - y keeps zero a plain +0.
        s.NextY.setKept(0.0L - nextY);
    }
}

} // namespace kvirla
