#include "values.h"

#include "family.h"
#include "quilt_map.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kvirla::film {

namespace {

std::uint32_t mixColour(std::uint32_t a, std::uint32_t b, long double t) {
    std::uint32_t rgb = 0xff000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const long double ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        rgb |= std::uint32_t(std::lround(double(ca + (cb - ca) * t))) << shift;
    }
    return rgb;
}

} // namespace

Values valuesOf(const EngineState& s) {
    Values v;
    for (const ParameterName name : realsOf(s)) {
        v.names.push_back(name);
        v.reals.push_back((s.*realField(name)).value());
    }
    return v;
}

Values between(const Values& a, const Values& b, long double t) {
    if (t == 0) {
        return a;
    }
    Values v = a;
    for (std::size_t i = 0; i < v.reals.size() && i < b.reals.size(); ++i) {
        v.reals[i] = Real6::keep(a.reals[i] + (b.reals[i] - a.reals[i]) * t).value();
    }
    v.gamma = double(a.gamma + (b.gamma - a.gamma) * t);
    v.brightness = double(a.brightness + (b.brightness - a.brightness) * t);
    v.background = mixColour(a.background, b.background, t);
    v.colour = mixColour(a.colour, b.colour, t);
    if (a.framedByView && b.framedByView) {
        // The width changes by one factor a frame; the centre moves in step
        // with the width, not with time: the share of the way gone is the
        // share of the width lost. The view then shrinks or grows about one
        // fixed point of the picture, so that a zoom's target, seen in the
        // first frame, stays in every frame.
        const double w0 = a.view.width, w1 = b.view.width;
        v.view.width = double(w0 * std::pow(w1 / w0, double(t)));
        const long double s = w0 == w1 ? t : (w0 - v.view.width) / (w0 - w1);
        v.view.centreX = double(a.view.centreX + (b.view.centreX - a.view.centreX) * s);
        v.view.centreY = double(a.view.centreY + (b.view.centreY - a.view.centreY) * s);
    }
    return v;
}

std::string exactDecimal(Real6 kept) {
    char text[64];
    int digits = 1;
    for (; digits <= 21; ++digits) {
        std::snprintf(text, sizeof text, "%.*Lg", digits, kept.value());
        const std::optional<Real6> back = parseReal(text);
        if (back && back->value() == kept.value()) {
            break;
        }
    }
    // The same digits written out where a user would write them so (10,
    // not 1e+01); beyond 1e15 a kept value's integer digits would not all be
    // the ones typed, and the exponent stays.
    const long double magnitude = std::fabs(kept.value());
    if (std::strchr(text, 'e') && magnitude >= 1e-5L && magnitude < 1e15L) {
        const int exponent = int(std::floor(std::log10(magnitude)));
        char plain[64];
        std::snprintf(plain, sizeof plain, "%.*Lf", std::max(0, digits - 1 - exponent),
                      kept.value());
        const std::optional<Real6> back = parseReal(plain);
        if (back && back->value() == kept.value()) {
            return plain;
        }
    }
    return text;
}

std::vector<std::string> valueWords(const Values& v) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < v.names.size(); ++i) {
        words.push_back(std::string(wordOf(v.names[i])) + "=" +
                        exactDecimal(Real6::keep(v.reals[i])));
    }
    return words;
}

Message disagreement(const EngineState& a, const EngineState& b) {
    if (families::familyOf(a) != families::familyOf(b)) {
        return Message(Says::DiffMode);
    }
    if (families::onTorus(a)) {
        // A quilt's whole multiple and its shift are no values to go between.
        if (a.QuiltM != b.QuiltM) {
            return Message(Says::DiffM, a.QuiltM, b.QuiltM);
        }
        if (a.QuiltV.value() != b.QuiltV.value()) {
            return Message(Says::DiffShift);
        }
        return {};
    }
    if (a.Degree != b.Degree) {
        return Message(Says::DiffDegree, a.Degree, b.Degree);
    }
    if (families::familyOf(a) == families::Family::Symmetric) {
        if (a.SinTable != b.SinTable || a.CosTable != b.CosTable) {
            return Message(Says::DiffTables);
        }
        if (a.Reflect != b.Reflect) {
            return Message(Says::DiffMirror);
        }
    }
    return {};
}

} // namespace kvirla::film
