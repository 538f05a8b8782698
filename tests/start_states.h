#pragma once

// The states the posters of the tests start from: the window's first icon,
// or Kashmir, a symmetric pattern, loaded as the window loads them.

#include "engine_state.h"
#include "fake_surface.h"
#include "icon_patterns.h"
#include "symmetric_patterns.h"

namespace kvirla::test {

inline EngineState stateAfter(bool symmetric) {
    EngineState s;
    FakeSurface surface(s);
    LoadStartValues(s, surface);
    if (symmetric) {
        LoadSymmetricPattern(s, surface, SymmetricPatterns[6]); // Kashmir
    }
    return s;
}

} // namespace kvirla::test
