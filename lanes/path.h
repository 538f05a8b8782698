#pragma once

#include <optional>
#include <string_view>

namespace kvirla::lanes {

// How a poster's orbits are followed: one at a time in the x87 unit (the
// reference, and what every lane falls back to), or four at a time in AVX2
// lanes with fused multiply-adds. Both give the same points, bit for bit.
enum class Path { X87, Avx2 };

// Whether this processor can take the path.
bool available(Path path);

// The fastest path the processor has, unless the environment variable
// KVIRLA_LANES names one ("x87" or "avx2"): tests and benchmarks force a
// path that way. A named path the processor lacks, or a name that is not
// one, gives the x87 path, which every processor has.
Path chosenPath();

std::string_view nameOf(Path path);
std::optional<Path> pathNamed(std::string_view name);

} // namespace kvirla::lanes
