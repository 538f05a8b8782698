#pragma once

// The values a state is set by, one at a time (`lambda=-2.5`, `degree=6`,
// `point=0.1,-0.01`), as every family draws from them: each family's traits
// list those it takes.

#include <algorithm>
#include <array>

namespace kvirla::families {

enum class Value {
    Lambda,
    Alpha,
    Beta,
    Gamma,
    Omega,
    A11,
    A12,
    A21,
    A22,
    B1,
    B2,
    Degree,
    Iterations,
    Reflect,
    Kind,
    Point,
    M,     // a quilt's whole multiple of its point
    V,     // a quilt's shift, 0 or 1/2
    Quilt, // a quilt of either lattice: its map, its start point
};

template <std::size_t N> constexpr bool contains(const std::array<Value, N>& values, Value v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

} // namespace kvirla::families
