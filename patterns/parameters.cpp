/*
 * Turns words such as `degree=6` into changes of an EngineState, in two stages. parseValueWord()
 * splits the word and parseParameter() checks the value without looking at the engine, filling a
 * ParameterSetting; applyParameter() then checks it against the state's family and stores it.
 * applyValueWord() runs both. The order of words counts, since a quilt changes the mode and with
 * it the values taken afterwards, and the caller carries the table kind from one word to the next
 * in `tableKind`.
 */
#include "parameters.h"

#include "family.h"
#include "number_text.h"
#include "quilt_map.h"
#include "start_values.h"
#include "symmetric_step.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kvirla {

namespace {

using N = ParameterName;

constexpr const char* RealRange = "a decimal, |v| < 1.7e38";

// The families that take a value, each word once, joined: "icon mode or a
// quilt".
template <typename Name>
std::string familiesTaking(ParameterName name, const char* between, Name nameOf) {
    std::vector<std::string> names;
    for (families::Family f : families::Families) {
        const std::string named = nameOf(f);
        // Families may share a wording, so a name already listed is skipped and the joined text
        // says it once.
        if (families::takes(f, name) &&
            std::find(names.begin(), names.end(), named) == names.end()) {
            names.push_back(named);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : between) + names[i];
    }
    return text;
}

// "icons and quilts", each family's name for many once.
Message ownersOf(ParameterName name) {
    std::vector<Message> names;
    for (families::Family f : families::Families) {
        Message named = families::pluralMessage(f);
        if (families::takes(f, name) && std::find(names.begin(), names.end(), named) == names.end()) {
            names.push_back(std::move(named));
        }
    }
    // Messages are joined from the last backwards: names a, b, c become Both(a, Both(b, c)).
    // back() needs a name to be there, so every parameter must be taken by at least one family.
    Message owners = names.back();
    // The index is unsigned, so it is tested before it is lowered: with three names the body sees
    // 1, then 0, and the loop ends without stepping below zero.
    for (std::size_t i = names.size() - 1; i-- > 0;) {
        owners = Message(Says::Both, names[i], owners);
    }
    return owners;
}

} // namespace

// The ranges here are only text to show. The limits themselves are in parseParameter() and
// applyParameter(), so a changed limit has to be changed in both places.
const std::array<ParameterInfo, 19> Parameters = {{
    {N::Lambda, "lambda", RealRange},
    {N::Alpha, "alpha", RealRange},
    {N::Beta, "beta", RealRange},
    {N::Gamma, "gamma", RealRange},
    {N::Omega, "omega", RealRange},
    {N::A11, "a11", RealRange},
    {N::A12, "a12", RealRange},
    {N::A21, "a21", RealRange},
    {N::A22, "a22", RealRange},
    {N::B1, "b1", RealRange},
    {N::B2, "b2", RealRange},
    {N::Degree, "degree", "1 to 255 for an icon, 1 to 100 in symmetric mode"},
    {N::Iterations, "iterations", "1 to 2147483647"},
    {N::Reflect, "reflect", "0 or 1"},
    {N::Kind, "kind", "0 or 1, the rotation tables' kind"},
    {N::Point, "point", "X,Y: two decimals, the orbit's current point"},
    {N::M, "m", "-64 to 64, the whole multiple of the point"},
    {N::V, "v", "0 or 0.5, the shift of a square quilt"},
    {N::Quilt, "quilt", "square|hex: a quilt of that lattice, from the point (0.01, 0.003)"},
}};

ParameterReach reachOf(ParameterName name) {
    switch (name) {
    case N::Lambda:
    case N::Alpha:
        return {3, 0.5L};
    case N::Beta:
    case N::Gamma:
    case N::Omega:
        return {1, 0.25L};
    case N::A11:
    case N::A12:
    case N::A21:
    case N::A22:
    case N::B1:
    case N::B2:
        return {1.5, 0.25L};
    default:
        return {};
    }
}

ParameterReach reachOf(ParameterName name, const EngineState& s) {
    const double reach = families::visitFamily(families::familyOf(s), []<families::Family F>() {
        return families::FamilyTraits<F>::valueReach;
    });
    // A family whose valueReach is 0 has no reach of its own and uses the table by name. The
    // realField() test keeps the family's reach off parameters such as degree, which get zeros
    // from that table.
    if (reach != 0 && realField(name)) {
        return {reach, 0.25L};
    }
    return reachOf(name);
}

const std::vector<ParameterName>& realsOf(const EngineState& s) {
    return realsOf(families::takesIconValues(families::familyOf(s)));
}

const std::vector<ParameterName>& realsOf(bool iconMode) {
    // Static, so the references handed out stay valid after the call.
    static const std::vector<ParameterName> icon = {N::Lambda, N::Alpha, N::Beta, N::Gamma,
                                                    N::Omega};
    static const std::vector<ParameterName> symmetric = {N::A11, N::A12, N::A21,
                                                         N::A22, N::B1,  N::B2};
    return iconMode ? icon : symmetric;
}

// Gives a pointer to member, not to a value, so one result serves any state as `s.*field`. It must
// be tested for null first, as point, degree and v, among others, have none here.
Real6 EngineState::*realField(ParameterName name) {
    switch (name) {
    case N::Lambda:
        return &EngineState::Lambda;
    case N::Alpha:
        return &EngineState::Alpha;
    case N::Beta:
        return &EngineState::Beta;
    case N::Gamma:
        return &EngineState::Gamma;
    case N::Omega:
        return &EngineState::Omega;
    case N::A11:
        return &EngineState::A11;
    case N::A12:
        return &EngineState::A12;
    case N::A21:
        return &EngineState::A21;
    case N::A22:
        return &EngineState::A22;
    case N::B1:
        return &EngineState::B1;
    case N::B2:
        return &EngineState::B2;
    default:
        return nullptr;
    }
}

const char* wordOf(ParameterName name) {
    for (const ParameterInfo& p : Parameters) {
        if (p.name == name) {
            return p.word;
        }
    }
    return "";
}

const ParameterInfo* findParameter(std::string_view word) {
    const auto found = std::find_if(Parameters.begin(), Parameters.end(),
                                    [&](const ParameterInfo& p) { return word == p.word; });
    return found == Parameters.end() ? nullptr : &*found;
}

ValueWord parseValueWord(std::string_view word, ParameterSetting& setting) {
    const std::size_t equals = word.find('=');
    // The first "=" splits the word: "lambda=-2.5" gives the name "lambda" and the value "-2.5".
    // Without an "=", or with an unknown name, `setting` is left as it was and `named` is false;
    // `why` is then empty too, so a caller has to look at `named` before taking an empty `why` as
    // success.
    const ParameterInfo* info =
        equals == std::string_view::npos ? nullptr : findParameter(word.substr(0, equals));
    if (!info) {
        return {};
    }
    return {true, parseParameter(*info, word.substr(equals + 1), setting)};
}

std::optional<Real6> parseReal(std::string_view text) {
    const std::optional<long double> value = parseDecimalNumber<long double>(text);
    if (!value) {
        return std::nullopt;
    }
    try {
        // keep() throws when the value is too large for the format; that is caught here, so
        // callers see one kind of refusal for bad text and for overflow alike.
        return Real6::keep(*value);
    } catch (const FloatingPointError&) {
        return std::nullopt; // 2^127 or beyond
    }
}

Message parseParameter(const ParameterInfo& info, std::string_view value,
                       ParameterSetting& setting) {
    // Cleared first, so that a setting used again keeps nothing from the word before. It holds a
    // pointer to `info`, which must outlive it, as the entries of Parameters do. After a refusal
    // its values are not to be used.
    setting = ParameterSetting{};
    setting.info = &info;
    // Compares in 64 bits before anything is narrowed: 2147483648 for iterations is read as a
    // number and then refused as outside, instead of wrapping to a negative one.
    auto whole = [&](std::int64_t low, std::int64_t high) -> Message {
        const std::optional<std::int64_t> number = parseWholeNumber(value);
        if (!number) {
            return Message(Says::NotWhole, given(value));
        }
        if (*number < low || *number > high) {
            return Message(Says::Outside, *number, low, high);
        }
        setting.whole = *number;
        return {};
    };
    auto real = [&](std::string_view text, Real6& into) -> Message {
        const std::optional<Real6> number = parseReal(text);
        if (!number) {
            return Message(Says::NotEngineDecimal, given(text));
        }
        into = *number;
        return {};
    };
    switch (info.name) {
    case N::Degree:
        // The mode is not known here, so the wider icon limit is used; applyParameter() applies
        // the symmetric one.
        return whole(1, MaxIconDegree);
    case N::Iterations:
        return whole(1, 2147483647);
    case N::Reflect:
    case N::Kind:
        return whole(0, 1);
    case N::M:
        return whole(-quilts::MaxM, quilts::MaxM);
    case N::V: {
        const std::optional<Real6> number = parseReal(value);
        // Both 0 and 0.5 are exact in binary, so plain comparison is enough; 0.25 is refused.
        if (!number || (number->value() != 0 && number->value() != 0.5L)) {
            return Message(Says::NotAShift, given(value));
        }
        setting.value = *number;
        return {};
    }
    case N::Quilt:
        if (value == "square") {
            // `whole` carries the family's mode number, which applyParameter() writes to s.Mode.
            setting.whole = families::FamilyTraits<families::Family::SquareQuilt>::mode;
        } else if (value == "hex") {
            setting.whole = families::FamilyTraits<families::Family::HexQuilt>::mode;
        } else {
            return Message(Says::NotALattice, given(value));
        }
        return {};
    case N::Point: {
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos) {
            return Message(Says::PointIsXY);
        }
        Message error = real(value.substr(0, comma), setting.value);
        // For "0.1,-0.01" the comma is at index 3, giving "0.1" and "-0.01". The second is read
        // only if the first is accepted, so the error told is the first one met.
        return error ? error : real(value.substr(comma + 1), setting.y);
    }
    default:
        return real(value, setting.value);
    }
}

Message applyParameter(EngineState& s, std::int32_t& tableKind, const ParameterSetting& setting) {
    // `info` is null in a setting that was never parsed, so only a setting parseParameter()
    // accepted may come here.
    const ParameterInfo& info = *setting.info;
    const families::Family family = families::familyOf(s);
    // Tested before any store, which is what lets a refused setting leave the state alone.
    if (!families::takes(family, info.name)) {
        return Message(Says::ParameterOfOthers, info.word, ownersOf(info.name),
                       families::modeMessage(family));
    }
    const auto whole = static_cast<std::int32_t>(setting.whole);
    switch (info.name) {
    case N::Lambda:
        s.Lambda = setting.value;
        break;
    case N::Alpha:
        s.Alpha = setting.value;
        break;
    case N::Beta:
        s.Beta = setting.value;
        break;
    case N::Gamma:
        s.Gamma = setting.value;
        break;
    case N::Omega:
        s.Omega = setting.value;
        break;
    case N::A11:
        s.A11 = setting.value;
        break;
    case N::A12:
        s.A12 = setting.value;
        break;
    case N::A21:
        s.A21 = setting.value;
        break;
    case N::A22:
        s.A22 = setting.value;
        break;
    case N::B1:
        s.B1 = setting.value;
        break;
    case N::B2:
        s.B2 = setting.value;
        break;
    case N::Degree:
        if (families::familyOf(s) == families::Family::Icon) {
            s.Degree = whole;
        } else {
            // The limit is tested before s.Degree is written, since the tables must be rebuilt for
            // each degree stored here. An icon's degree is stored without a rebuild.
            if (whole > MaxSymmetricDegree) {
                return Message(Says::DegreeBeyondTables, whole, MaxSymmetricDegree);
            }
            s.Degree = whole;
            BuildRotationTables(s, s.Degree, tableKind);
        }
        break;
    case N::Iterations:
        s.Iterations = whole;
        break;
    case N::Reflect:
        s.Reflect = whole;
        break;
    case N::Kind:
        // The new kind is kept for the caller as well as used: after kind=1, a later degree=6
        // rebuilds the tables with kind 1 again.
        tableKind = whole;
        BuildRotationTables(s, s.Degree, tableKind);
        break;
    case N::Point:
        s.X = setting.value;
        s.Y = setting.y;
        break;
    case N::M:
        s.QuiltM = whole;
        break;
    case N::V:
        // The hexagonal lattice's map has no shift: a v it would ignore is
        // refused rather than kept in a recipe that does nothing with it.
        if (families::familyOf(s) == families::Family::HexQuilt && setting.value.value() != 0) {
            return Message(Says::HexHasNoShift);
        }
        s.QuiltV = setting.value;
        break;
    case N::Quilt:
        // A quilt starts where an icon does, at (0.01, 0.003).
        s.Mode = whole;
        s.X = IconStartX();
        s.Y = IconStartY();
        break;
    }
    return {};
}

std::string takenWhere(ParameterName name) {
    // A value of both plane maps needs no prefix, even if quilts take it too.
    if (families::takes(families::Family::Icon, name) &&
        families::takes(families::Family::Symmetric, name)) {
        return "";
    }
    return familiesTaking(name, " or ",
                          [](families::Family f) {
                              return families::visitFamily(f, []<families::Family F>() {
                                  return families::FamilyTraits<F>::where;
                              });
                          }) +
           ": ";
}

ValueWord applyValueWord(EngineState& s, std::int32_t& tableKind, std::string_view word) {
    ParameterSetting setting;
    ValueWord read = parseValueWord(word, setting);
    // A refused value leaves `setting` incomplete, and an unknown name leaves its `info` null, so
    // neither may reach applyParameter().
    if (read.named && !read.why) {
        read.why = applyParameter(s, tableKind, setting);
    }
    return read;
}

} // namespace kvirla
