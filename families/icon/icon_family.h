#pragma once

// Icons: maps of the plane that commute with the rotations of a regular
// polygon (and, with Omega zero, its mirrors). Their step is the engine's
// own, the one the main window's plot run makes.

#include "engine_state.h"
#include "family_id.h"
#include "family_values.h"
#include "orbit_step.h"

namespace kvirla::families {

struct IconStepper {
    explicit IconStepper(const EngineState&) {}
    // The engine's own pass, the one function every exact loop of this map
    // calls, which the compiler builds once with its kept values inlined.
    void advance(EngineState& s) const { AdvanceOrbitIn<true>(s); }
};

template <> struct FamilyTraits<Family::Icon> {
    static constexpr std::int32_t mode = 1;
    static constexpr const char* word = "icon";
    static constexpr const char* noun = "an icon";
    static constexpr const char* plural = "icons";
    static constexpr const char* where = "icon mode";
    static constexpr const char* nounSv = "en ikon";
    static constexpr const char* pluralSv = "ikonerna";
    static constexpr const char* modeSv = "ikonläge";
    static constexpr std::array values = {Value::Lambda,     Value::Alpha, Value::Beta,
                                          Value::Gamma,      Value::Omega, Value::Degree,
                                          Value::Iterations, Value::Point, Value::Quilt};
    static constexpr double valueReach = 0;
    static constexpr QuiltCell cell = QuiltCell::None;
    static constexpr bool manyMaps = false;
    static constexpr bool inLanes = true;
    static constexpr bool random = false;
    using Stepper = IconStepper;
};

} // namespace kvirla::families
