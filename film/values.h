#pragma once

#include "engine_state.h"
#include "message.h"
#include "options.h"
#include "parameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::film {

// What a film moves between keyframes: the map's real coefficients (the
// icon's five in icon mode, the symmetric map's six in symmetric mode) and
// the look of the poster (gamma, brightness, the background, the colour).
struct Values {
    std::vector<ParameterName> names; // the reals of the keyframe's mode, in order
    std::vector<long double> reals;   // as kept, one a name
    double gamma = 2.2;
    double brightness = 1;
    std::uint32_t background = 0xff000000;
    std::uint32_t colour = 0xffffffff;
    // A poster framed by a view moves its view too: the width by the same
    // factor each frame, so that a zoom looks even, and the centre on a
    // straight line in step with the width, so that what the zoom goes to
    // stays in frame.
    bool framedByView = false;
    poster::View view;
};

// The reals of a state's mode, as they stand in it.
Values valuesOf(const EngineState& s);

// The values a share `t` of the way from `a` to `b` (both of one mode): each
// real and each colour channel on the straight line between, the reals kept
// as any value is. At t = 0 exactly `a`.
Values between(const Values& a, const Values& b, long double t);

// The shortest decimal that reads back as exactly this kept value, the way
// `lambda=...` reads it.
std::string exactDecimal(Real6 kept);

// The action words that set the reals: "lambda=-2.5" and so on.
std::vector<std::string> valueWords(const Values& v);

// What cannot move between two keyframes but must agree: the mode, the
// degree, the rotation tables (their kind) and the mirror. Returns the first
// that differs ("degree 4 and 5"), or an empty string.
Message disagreement(const EngineState& a, const EngineState& b);

} // namespace kvirla::film
