#pragma once

// The states the benchmarks start from, loaded by the menu commands
// themselves, and the names they are listed under.

#include "fake_surface.h"
#include "icon_patterns.h"
#include "symmetric_patterns.h"

#include <string>

namespace kvirla::bench {

template <typename Pattern, typename Load> EngineState loaded(const Pattern& p, Load load) {
    EngineState s;
    test::FakeSurface surface(s);
    LoadStartValues(s, surface);
    load(s, surface, p);
    return s;
}

inline EngineState iconState(const IconPattern& p) {
    return loaded(p, LoadIconPattern);
}

inline EngineState symmetricState(const SymmetricPattern& p) {
    return loaded(p, LoadSymmetricPattern);
}

inline EngineState stateOf(const IconPattern& p) {
    return iconState(p);
}

inline EngineState stateOf(const SymmetricPattern& p) {
    return symmetricState(p);
}

// The caption without its access key and blanks; the start-up icon has none.
inline std::string nameOf(const char* caption) {
    std::string name;
    for (const char* c = caption; *c; ++c) {
        if (*c != '&' && *c != ' ') {
            name += *c;
        }
    }
    return name.empty() ? "StartUp" : name;
}

} // namespace kvirla::bench
