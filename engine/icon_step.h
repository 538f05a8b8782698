#pragma once

#include "engine_state.h"

namespace kvirla {

// One step of the icon map z' = (Lambda + Alpha|z|^2 + Beta Re(z^(d+1)) + i Omega) z
// + Gamma conj(z)^d, with d = Degree, from (X, Y) into (NextX, NextY). The
// squared modulus, each power, the power term and the multiplier are kept as
// 6-byte reals exactly where they are named; everything else stays extended.
void IconStep(EngineState& s);

} // namespace kvirla
