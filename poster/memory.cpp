#include "memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <malloc.h>
#include <sys/resource.h>

namespace kvirla::poster {

namespace {

// A number from a one-line file such as a control group's memory.max
// ("max" when there is no limit).
bool readNumber(const char* path, std::uint64_t& value) {
    std::ifstream in(path);
    std::string text;
    if (!(in >> text) || text == "max") {
        return false;
    }
    std::istringstream number(text);
    return bool(number >> value);
}

// MemAvailable: what the kernel can give new work without swapping.
bool kernelAvailable(std::uint64_t& bytes) {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (in >> key >> kilobytes) {
        std::getline(in, unit);
        if (key == "MemAvailable:") {
            bytes = kilobytes * 1024;
            return true;
        }
    }
    return false;
}

// What the address-space and data limits leave, given what is in use.
bool processLimit(std::uint64_t& bytes) {
    std::uint64_t used = 0;
    {
        std::ifstream status("/proc/self/statm");
        std::uint64_t pages = 0;
        if (status >> pages) {
            used = pages * 4096;
        }
    }
    bool limited = false;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            const std::uint64_t left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
            bytes = limited ? std::min(bytes, left) : left;
            limited = true;
        }
    }
    return limited;
}

// The control group's limit less its use (cgroup v2, as systemd and
// containers set it).
bool groupLimit(std::uint64_t& bytes) {
    std::uint64_t max = 0, current = 0;
    if (!readNumber("/sys/fs/cgroup/memory.max", max) ||
        !readNumber("/sys/fs/cgroup/memory.current", current)) {
        return false;
    }
    bytes = max > current ? max - current : 0;
    return true;
}

} // namespace

std::uint64_t availableMemory() {
    std::uint64_t least = 0;
    bool known = false;
    for (bool (*figure)(std::uint64_t&) : {kernelAvailable, processLimit, groupLimit}) {
        std::uint64_t bytes = 0;
        if (figure(bytes)) {
            least = known ? std::min(least, bytes) : bytes;
            known = true;
        }
    }
    return known ? std::max<std::uint64_t>(least, 1) : 0;
}

void returnLargeBlocksWhenFreed() {
    // A bound the user gave the C library is theirs to keep.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_MMAP_THRESHOLD_") ||
        (tunables && std::strstr(tunables, "mmap_threshold"))) {
        return;
    }
    mallopt(M_MMAP_THRESHOLD, 1 << 20); // a fixed bound, no longer raised
}

std::string memoryText(std::uint64_t bytes) {
    char text[32];
    if (bytes >= (std::uint64_t{1} << 30)) {
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / double(1 << 30));
    } else {
        std::snprintf(text, sizeof text, "%.0f MB", double(bytes) / double(1 << 20));
    }
    return text;
}

} // namespace kvirla::poster
