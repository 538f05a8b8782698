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
void SymmetricStep(EngineState& s);

} // namespace kvirla
