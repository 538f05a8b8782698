#pragma once

// Quilts: maps of the torus whose attractor is one cell of a pattern with
// the symmetry of a wallpaper group, on the square lattice or the hexagonal
// one. Their maps are in quilt_map.h.

#include "family_id.h"
#include "family_values.h"
#include "quilt_map.h"

namespace kvirla::families {

// What the two lattices share.
struct QuiltTraits {
    static constexpr const char* word = "quilt";
    static constexpr const char* noun = "a quilt";
    static constexpr const char* plural = "quilts";
    static constexpr const char* where = "a quilt";
    static constexpr const char* nounSv = "ett lapptäcke";
    static constexpr const char* pluralSv = "lapptäckena";
    static constexpr const char* modeSv = "lapptäckesläge";
    static constexpr std::array values = {Value::Lambda, Value::Alpha, Value::Beta,
                                          Value::Gamma,  Value::Omega, Value::Point,
                                          Value::M,      Value::V,     Value::Quilt};
    // Narrower than an icon's.
    static constexpr double valueReach = 1;
    static constexpr bool manyMaps = false;
    static constexpr bool inLanes = true;
    static constexpr bool random = false;
};

template <> struct FamilyTraits<Family::SquareQuilt> : QuiltTraits {
    static constexpr std::int32_t mode = quilts::SquareMode;
    static constexpr QuiltCell cell = QuiltCell::Square;
    using Stepper = quilts::QuiltStepper<quilts::SquareMode>;
};

template <> struct FamilyTraits<Family::HexQuilt> : QuiltTraits {
    static constexpr std::int32_t mode = quilts::HexMode;
    static constexpr QuiltCell cell = QuiltCell::Hex;
    using Stepper = quilts::QuiltStepper<quilts::HexMode>;
};

} // namespace kvirla::families
