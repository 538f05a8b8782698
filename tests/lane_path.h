#pragma once

#include "path.h"

#include <cstdlib>
#include <string>

namespace kvirla::test {

// Runs `work` with the orbits on `path`, as KVIRLA_LANES chooses it, and
// puts the variable back as it was.
template <typename Work> auto onPath(lanes::Path path, Work work) {
    const char* before = std::getenv("KVIRLA_LANES");
    const std::string kept = before ? before : "";
    setenv("KVIRLA_LANES", std::string(lanes::nameOf(path)).c_str(), 1);
    auto result = work();
    if (before) {
        setenv("KVIRLA_LANES", kept.c_str(), 1);
    } else {
        unsetenv("KVIRLA_LANES");
    }
    return result;
}

} // namespace kvirla::test
