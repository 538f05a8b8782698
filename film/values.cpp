#include "values.h"

#include <cmath>
#include <cstdio>

namespace kvirla::film {

namespace {

using N = ParameterName;

// The reals a film moves, mode by mode, with where the engine keeps them.
struct Real {
    ParameterName name;
    Real6 EngineState::*field;
};
constexpr Real IconReals[] = {{N::Lambda, &EngineState::Lambda},
                              {N::Alpha, &EngineState::Alpha},
                              {N::Beta, &EngineState::Beta},
                              {N::Gamma, &EngineState::Gamma},
                              {N::Omega, &EngineState::Omega}};
constexpr Real SymmetricReals[] = {{N::A11, &EngineState::A11}, {N::A12, &EngineState::A12},
                                   {N::A21, &EngineState::A21}, {N::A22, &EngineState::A22},
                                   {N::B1, &EngineState::B1},   {N::B2, &EngineState::B2}};

const char* wordOf(ParameterName name) {
    for (const ParameterInfo& p : Parameters) {
        if (p.name == name) {
            return p.word;
        }
    }
    return "";
}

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
    auto take = [&](const auto& reals) {
        for (const Real& r : reals) {
            v.names.push_back(r.name);
            v.reals.push_back((s.*r.field).value());
        }
    };
    if (s.Mode == 1) {
        take(IconReals);
    } else {
        take(SymmetricReals);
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
        v.view.centreX = double(a.view.centreX + (b.view.centreX - a.view.centreX) * t);
        v.view.centreY = double(a.view.centreY + (b.view.centreY - a.view.centreY) * t);
        v.view.width = double(a.view.width * std::pow(b.view.width / a.view.width, double(t)));
    }
    return v;
}

std::string exactDecimal(Real6 kept) {
    char text[48];
    for (int digits = 1; digits <= 21; ++digits) {
        std::snprintf(text, sizeof text, "%.*Lg", digits, kept.value());
        const std::optional<Real6> back = parseReal(text);
        if (back && back->value() == kept.value()) {
            break;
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

std::string disagreement(const EngineState& a, const EngineState& b) {
    if (a.Mode != b.Mode) {
        return "the mode (icon or symmetric)";
    }
    if (a.Degree != b.Degree) {
        return "the degree (" + std::to_string(a.Degree) + " and " + std::to_string(b.Degree) + ")";
    }
    if (a.Mode != 1) {
        if (a.SinTable != b.SinTable || a.CosTable != b.CosTable) {
            return "the rotation tables' kind";
        }
        if (a.Reflect != b.Reflect) {
            return "the mirror (reflect)";
        }
    }
    return {};
}

} // namespace kvirla::film
