#pragma once

// Symmetric fractals: an affine map followed by a rotation of the polygon
// (and a mirror) drawn at random, whose attractor has the polygon's
// symmetry. Their step is the engine's own, the one the main window's plot
// run makes.

#include "engine_state.h"
#include "family_id.h"
#include "family_values.h"
#include "orbit_step.h"

namespace kvirla::families {

struct SymmetricStepper {
    explicit SymmetricStepper(const EngineState&) {}
    // The engine's own pass, the one function every exact loop of this map
    // calls, which the compiler builds once with its kept values inlined.
    void advance(EngineState& s) const { AdvanceOrbitIn<false>(s); }
};

template <> struct FamilyTraits<Family::Symmetric> {
    static constexpr std::int32_t mode = 2;
    static constexpr const char* word = "symmetric";
    static constexpr const char* noun = "a symmetric pattern";
    static constexpr const char* plural = "symmetric patterns";
    static constexpr const char* where = "symmetric mode";
    static constexpr const char* nounSv = "ett symmetriskt mönster";
    static constexpr const char* pluralSv = "de symmetriska mönstren";
    static constexpr const char* modeSv = "symmetriskt läge";
    static constexpr std::array values = {
        Value::A11,    Value::A12,        Value::A21,     Value::A22,  Value::B1,    Value::B2,
        Value::Degree, Value::Iterations, Value::Reflect, Value::Kind, Value::Point, Value::Quilt};
    static constexpr double valueReach = 0;
    static constexpr QuiltCell cell = QuiltCell::None;
    static constexpr bool manyMaps = true;
    static constexpr bool inLanes = true;
    static constexpr bool random = true;
    using Stepper = SymmetricStepper;
};

} // namespace kvirla::families
