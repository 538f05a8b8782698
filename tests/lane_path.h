#pragma once

#include "path.h"

namespace kvirla::test {

// Runs `work` with the orbits on `path` (the x87 path where the processor
// lacks it), and puts the path back as it was.
template <typename Work> auto onPath(lanes::Path path, Work work) {
    const lanes::Path before = lanes::chosenPath();
    lanes::choosePath(path);
    auto result = work();
    lanes::choosePath(before);
    return result;
}

} // namespace kvirla::test
