#pragma once

#include "engine_state.h"
#include "family.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvirla {

// The values a pattern command sets, one at a time: `lambda=-2.5`,
// `degree=6`, `point=0.1,-0.01`. They let a user try a parameter set of his
// own or from a book on top of any pattern, and replay in order with the
// other actions.
using ParameterName = families::Value;

struct ParameterInfo {
    ParameterName name;
    const char* word;  // as written before "=", in lower case
    const char* range; // for the list of actions
};

extern const std::array<ParameterInfo, 19> Parameters;

// The real values of a mode, in order: the icon map's five, or the
// symmetric map's six.
const std::vector<ParameterName>& realsOf(bool iconMode);
// The real values of the state's map: a quilt takes the icon map's five.
const std::vector<ParameterName>& realsOf(const EngineState& s);
// Where the engine keeps a real value (lambda ... b2); null for the others.
Real6 EngineState::*realField(ParameterName name);
// The word of a parameter ("lambda").
const char* wordOf(ParameterName name);

// How far a real value reaches where it makes pictures, either side of
// zero: the explorer's sliders end there, and a variation moves a value by
// at most twice that. And how far a chaos map reaches either side of the
// value it is drawn around. Zero for a parameter that is not a real.
struct ParameterReach {
    double values = 0;
    long double map = 0;
};
ParameterReach reachOf(ParameterName name);
// The same for the map of a state: a quilt's values reach less far.
ParameterReach reachOf(ParameterName name, const EngineState& s);
inline double parameterReach(ParameterName name) {
    return reachOf(name).values;
}

// A quilt's reals make pictures within this reach of zero, narrower than
// an icon's.
inline constexpr double QuiltReach =
    families::FamilyTraits<families::Family::SquareQuilt>::valueReach;

// Where a value belongs, for the list of actions: "icon mode or a quilt: ",
// or "" for a value of both maps of the plane.
std::string takenWhere(ParameterName name);

// Finds a parameter by its word, given in lower case.
const ParameterInfo* findParameter(std::string_view word);

// A parameter action understood but not yet done.
struct ParameterSetting {
    const ParameterInfo* info = nullptr;
    Real6 value;            // a coefficient, or the x of point=
    Real6 y;                // the y of point=
    std::int64_t whole = 0; // degree, iterations, reflect, kind, m; the quilt's mode
};

// The largest Degree of each mode: an icon's power loop is bounded here, and
// the symmetric map draws its linear maps from tables of RotationTableSize.
inline constexpr std::int32_t MaxIconDegree = 255;
inline constexpr std::int32_t MaxSymmetricDegree = RotationTableSize;

// A decimal kept as a catalogue constant is: the extended value nearest to
// it, kept by the store rule. Nothing for a text that is not a decimal, not
// finite, or beyond what a 6-byte real holds. A value too small for the
// format keeps zero, as any store does.
std::optional<Real6> parseReal(std::string_view text);

// Reads the value of a parameter action; returns why it is refused, or no
// message.
Message parseParameter(const ParameterInfo& info, std::string_view value,
                       ParameterSetting& setting);

// A value word, NAME=VALUE with the name in lower case, read into the
// setting it makes: the one reading of such a word for the actions, a
// poster's shots, the search's finds and a film's frames. `named` tells that
// NAME is one of the engine's values (and the word has its "="); `why`, that
// its value is refused, or is no message.
struct ValueWord {
    bool named = false;
    Message why;
};
ValueWord parseValueWord(std::string_view word, ParameterSetting& setting);

// Stores a setting into the engine, as a pattern command stores its values:
// Degree and the table kind in symmetric mode rebuild the rotation tables.
// `tableKind` is the kind the tables were last built with. Returns why the
// setting cannot be done in the engine's present mode, or no message; a
// refused setting changes nothing.
Message applyParameter(EngineState& s, std::int32_t& tableKind, const ParameterSetting& setting);

// A value word read and stored into the engine: what a recipe's values, a
// search's find and a film's frame lay over their pattern, word by word.
// `why` is the reading's refusal or the engine's.
ValueWord applyValueWord(EngineState& s, std::int32_t& tableKind, std::string_view word);

} // namespace kvirla
