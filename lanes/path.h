#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvirla::lanes {

// How a poster's orbits are followed: one at a time in the x87 unit (the
// reference, and what every lane falls back to), or four at a time in AVX2
// lanes with fused multiply-adds. Both give the same points, bit for bit.
enum class Path { X87, Avx2 };

// Whether this processor can take the path.
bool available(Path path);

// The fastest path the processor has, unless the environment variable
// KVIRLA_LANES names one ("x87" or "avx2", in any case): tests and
// benchmarks force a path that way. A named path the processor lacks gives
// the x87 path, which every processor has; a value that names no path is
// told about once, on standard error, and the fastest path is taken.
Path chosenPath();

// The path chosenPath() gives from now on, whatever the environment said
// (one the processor lacks gives the x87 path): for tests that draw the same
// thing on each path within one process.
void choosePath(Path path);

// The path for a value of KVIRLA_LANES (null or empty: unset), with what to
// tell about a value that names none.
Path pathFor(const char* forced, std::string* warning);

std::string_view nameOf(Path path);
// The path of a name, in any case.
std::optional<Path> pathNamed(std::string_view name);

} // namespace kvirla::lanes
