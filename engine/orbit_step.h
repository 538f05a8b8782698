#pragma once

#include "engine_state.h"
#include "icon_step.h"
#include "symmetric_step.h"

namespace kvirla {

// One pass of an orbit as the plot run makes it: the map step of the mode,
// then the new point becomes the current one (copied as stored). Loops that
// know the mode for their whole run take the first form.
template <bool Icon> inline void AdvanceOrbitIn(EngineState& s) {
    if constexpr (Icon) {
        IconStep(s);
    } else {
        SymmetricStep(s);
    }
    s.X = s.NextX;
    s.Y = s.NextY;
}

// Any Mode other than 1 selects the symmetric step.
inline void AdvanceOrbit(EngineState& s) {
    if (s.Mode == 1) {
        AdvanceOrbitIn<true>(s);
    } else {
        AdvanceOrbitIn<false>(s);
    }
}

} // namespace kvirla
