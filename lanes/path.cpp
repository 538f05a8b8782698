/*
 * Decides once per process which Path is taken and keeps the answer in one atomic. The first call
 * of chosenPath() or choosePath() reads the environment through pathFor(), and later calls only
 * load or replace the stored value. A path the processor lacks is turned into X87 before it is
 * stored.
 */
#include "path.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kvirla::lanes {

bool available(Path path) {
    switch (path) {
    case Path::X87:
        return true;
    case Path::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }
    return false;
}

Path pathFor(const char* forced, std::string* warning) {
    const Path fastest = available(Path::Avx2) ? Path::Avx2 : Path::X87;
    if (forced == nullptr || *forced == '\0') {
        return fastest;
    }
    if (const std::optional<Path> named = pathNamed(forced)) {
        // A valid name the processor cannot take falls back without filling `warning`; only a
        // value that names no path does that.
        return available(*named) ? *named : Path::X87;
    }
    if (warning) {
        *warning = "KVIRLA_LANES=\"" + std::string(forced).substr(0, 40) +
                   "\" names no path (x87 or avx2); the fastest, " + std::string(nameOf(fastest)) +
                   ", is taken";
    }
    return fastest;
}

namespace {

std::atomic<Path>& chosen() {
    // The environment is read once: a process takes one path unless a test
    // chooses another, and says once why it ignores a value that names none.
    static std::atomic<Path> path{[] {
        std::string warning;
        const Path named = pathFor(std::getenv("KVIRLA_LANES"), &warning);
        if (!warning.empty()) {
            std::fprintf(stderr, "kvirla: %s\n", warning.c_str());
        }
        return named;
    }()};
    return path;
}

} // namespace

Path chosenPath() {
    return chosen().load(std::memory_order_relaxed);
}

void choosePath(Path path) {
    // Even when this is the first call, chosen() reads the environment before the store replaces
    // its result.
    chosen().store(available(path) ? path : Path::X87, std::memory_order_relaxed);
}

std::string_view nameOf(Path path) {
    return path == Path::Avx2 ? "avx2" : "x87";
}

std::optional<Path> pathNamed(std::string_view name) {
    for (const Path path : {Path::X87, Path::Avx2}) {
        const std::string_view known = nameOf(path);
        // Comparing sizes first keeps std::equal within `known`, and keeps "avx" from matching
        // "avx2".
        if (name.size() == known.size() &&
            std::equal(name.begin(), name.end(), known.begin(), [](char a, char b) {
                // Only `a` is folded, as the known names are lower case; the cast matters because
                // std::tolower is undefined for negative values.
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace kvirla::lanes
