#pragma once

// Quilts: maps of the torus whose attractor is one cell of a pattern with
// the symmetry of a wallpaper group, on the square lattice or the hexagonal
// one. Their maps are in quilt_map.h.

#include "family_id.h"
#include "family_values.h"
#include "quilt_map.h"

namespace kvirla::families {

template <> struct FamilyTraits<Family::SquareQuilt> {
    static constexpr std::int32_t mode = quilts::SquareMode;
    static constexpr const char* word = "quilt";
    static constexpr const char* noun = "a quilt";
    static constexpr const char* plural = "quilts";
    static constexpr const char* where = "a quilt";
    static constexpr std::array values = {Value::Lambda, Value::Alpha, Value::Beta,
                                          Value::Gamma,  Value::Omega, Value::Point,
                                          Value::M,      Value::V,     Value::Quilt};
    // Narrower than an icon's.
    static constexpr double valueReach = 1;
    static constexpr QuiltCell cell = QuiltCell::Square;
    static constexpr bool iconValues = true;
    static constexpr bool manyMaps = false;
    static constexpr bool inLanes = true;
    static constexpr bool random = false;
    using Stepper = quilts::QuiltStepper<quilts::SquareMode>;
};

template <> struct FamilyTraits<Family::HexQuilt> {
    static constexpr std::int32_t mode = quilts::HexMode;
    static constexpr const char* word = "quilt";
    static constexpr const char* noun = "a quilt";
    static constexpr const char* plural = "quilts";
    static constexpr const char* where = "a quilt";
    static constexpr std::array values = {Value::Lambda, Value::Alpha, Value::Beta,
                                          Value::Gamma,  Value::Omega, Value::Point,
                                          Value::M,      Value::V,     Value::Quilt};
    // Narrower than an icon's.
    static constexpr double valueReach = 1;
    static constexpr QuiltCell cell = QuiltCell::Hex;
    static constexpr bool iconValues = true;
    static constexpr bool manyMaps = false;
    static constexpr bool inLanes = true;
    static constexpr bool random = false;
    using Stepper = quilts::QuiltStepper<quilts::HexMode>;
};

} // namespace kvirla::families
