#include "path.h"

#include <cstdlib>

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

Path chosenPath() {
    if (const char* forced = std::getenv("KVIRLA_LANES")) {
        const std::optional<Path> named = pathNamed(forced);
        return named && available(*named) ? *named : Path::X87;
    }
    return available(Path::Avx2) ? Path::Avx2 : Path::X87;
}

std::string_view nameOf(Path path) {
    return path == Path::Avx2 ? "avx2" : "x87";
}

std::optional<Path> pathNamed(std::string_view name) {
    for (const Path path : {Path::X87, Path::Avx2}) {
        if (name == nameOf(path)) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace kvirla::lanes
