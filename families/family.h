#pragma once

// Every family's traits, and what the shared machinery asks of a state's
// family. Every loop that steps many points asks visitFamily once, outside
// the loop, for the family's own stepper: the loop is compiled for that
// family and asks nothing at each step.

#include "engine_state.h"
#include "family_id.h"
#include "message.h"
#include "icon/icon_family.h"
#include "quilt/quilt_family.h"
#include "symmetric/symmetric_family.h"

namespace kvirla::families {

// The family a state's Mode selects. Any Mode that names no other family
// selects the symmetric map, as the main window's plot run dispatches.
inline Family familyOf(const EngineState& s) {
    for (Family f : Families) {
        if (visitFamily(f, []<Family F>() { return FamilyTraits<F>::mode; }) == s.Mode) {
            return f;
        }
    }
    return Family::Symmetric;
}

template <Family F> using StepperOf = typename FamilyTraits<F>::Stepper;

inline QuiltCell cellOf(Family f) {
    return visitFamily(f, []<Family F>() { return FamilyTraits<F>::cell; });
}

inline bool onTorus(Family f) {
    return cellOf(f) != QuiltCell::None;
}

inline bool onTorus(const EngineState& s) {
    return onTorus(familyOf(s));
}

inline const char* wordOf(Family f) {
    return visitFamily(f, []<Family F>() { return FamilyTraits<F>::word; });
}

inline const char* nounOf(Family f) {
    return visitFamily(f, []<Family F>() { return FamilyTraits<F>::noun; });
}

// The family named in a message, in the language the message is said in.
inline Message nounMessage(Family f) {
    return visitFamily(f, []<Family F>() {
        return Message::either(FamilyTraits<F>::noun, FamilyTraits<F>::nounSv);
    });
}

inline Message pluralMessage(Family f) {
    return visitFamily(f, []<Family F>() {
        return Message::either(FamilyTraits<F>::plural, FamilyTraits<F>::pluralSv);
    });
}

inline Message modeMessage(Family f) {
    return visitFamily(f, []<Family F>() {
        return Message::either(std::string(FamilyTraits<F>::word) + " mode",
                               FamilyTraits<F>::modeSv);
    });
}

inline bool takes(Family f, Value v) {
    return visitFamily(f, [v]<Family F>() { return contains(FamilyTraits<F>::values, v); });
}

// Whether its real values are the icon map's five, lambda to omega, rather
// than the affine map's six, a11 to b2.
inline bool takesIconValues(Family f) {
    return takes(f, Value::Lambda);
}

inline bool hasManyMaps(Family f) {
    return visitFamily(f, []<Family F>() { return FamilyTraits<F>::manyMaps; });
}

inline bool stepsInLanes(Family f) {
    return visitFamily(f, []<Family F>() { return FamilyTraits<F>::inLanes; });
}

// One step of the state's family, for the callers that step an orbit now
// and then: its values are worked out anew each time.
inline void advanceAny(EngineState& s) {
    visitFamily(familyOf(s), [&]<Family F>() { StepperOf<F>(s).advance(s); });
}

} // namespace kvirla::families
