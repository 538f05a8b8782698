#pragma once

#include <algorithm>
#include <thread>

#include <sched.h>

namespace kvirla::poster {

// The cores this process may run on: its affinity, which a container, a
// batch system or taskset narrows below the machine's count. Threads beyond
// it only take turns.
inline int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace kvirla::poster
