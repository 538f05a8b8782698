#include "candidate.h"

#include "draws.h"
#include "family.h"
#include "icon_patterns.h"
#include "parameters.h"
#include "picture_surface.h"
#include "symmetric_patterns.h"

#include <stdexcept>

namespace kvirla::discover {

namespace {

// The commands the candidates start from: each leaves both rotations of the
// symmetric step in use (variant A), so the drawn values alone decide the map.
const IconPattern& iconBase() {
    return IconPatterns[0]; // Citrus
}
const SymmetricPattern& symmetricBase() {
    return SymmetricPatterns[1]; // Blixtarna
}

// A coefficient in thousandths, from low to high.
struct Range {
    const char* word;
    int low, high;
};

// Ranges that hold the published icons with room around them.
constexpr Range IconRanges[] = {
    {"lambda", -2800, 2800}, {"alpha", -3000, 5000}, {"beta", -2000, 2000}, {"gamma", -1000, 1000}};
constexpr Range OmegaRange = {"omega", -500, 500};
constexpr int IconDegreeLow = 2, IconDegreeHigh = 11; // 3- to 12-fold

// The linear part of a symmetric candidate is drawn near a similarity, a
// rotation with a scale: [[p + q, s - t], [s + t, p - q]] with the rotation
// (p, t) of scale at most 0.65 and the shear (q, s) small. Matrices drawn
// freely mostly squash the plane along one direction, and their pictures are
// streaks and crosses; a scale near 1 gives a shapeless cloud.
constexpr int RotationPart = 650;
constexpr int ShearPart = 150;
constexpr Range OffsetRanges[] = {{"b1", -600, 600}, {"b2", -600, 600}};
constexpr int SymmetricDegreeLow = 2, SymmetricDegreeHigh = 12;

// Quilts: ranges around the published ones, half of them with mirrors
// (omega = 0), m small, and a square one shifted by half a cell or not.
constexpr Range QuiltRanges[] = {
    {"lambda", -700, 700}, {"alpha", -500, 500}, {"beta", -300, 300}, {"gamma", -400, 400}};
constexpr Range QuiltOmegaRange = {"omega", -150, 150};
constexpr int QuiltMLow = -2, QuiltMHigh = 2;

constexpr const char* IconStartPoint = "point=0.01,0.003";
constexpr const char* SymmetricStartPoint = "point=0.1,-0.01";

// -1234 -> "-1.234", 500 -> "0.5", 0 -> "0".
std::string thousandths(std::int64_t k) {
    std::string text = k < 0 ? "-" : "";
    const std::int64_t magnitude = k < 0 ? -k : k;
    text += std::to_string(magnitude / 1000);
    std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return text;
}

std::string drawn(Draws& draws, const Range& range) {
    return std::string(range.word) + "=" + thousandths(draws.whole(range.low, range.high));
}

} // namespace

// A quilt starts from the icon's command, for its colour: its first word
// turns the engine to the quilt.
const char* wordOf(Kind kind) {
    switch (kind) {
    case Kind::Icon:
        return families::wordOf(families::Family::Icon);
    case Kind::Symmetric:
        return families::wordOf(families::Family::Symmetric);
    case Kind::Quilt:
        break;
    }
    return families::wordOf(families::Family::SquareQuilt);
}

std::optional<Kind> kindNamed(std::string_view word) {
    for (Kind kind : {Kind::Icon, Kind::Symmetric, Kind::Quilt}) {
        if (word == wordOf(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

Kind kindOf(const EngineState& s) {
    // Every family's word is a kind's; a family added without one fails here.
    return kindNamed(families::wordOf(families::familyOf(s))).value();
}

const char* baseCaption(Kind kind) {
    return kind == Kind::Symmetric ? symmetricBase().caption : iconBase().caption;
}

int baseColour(Kind kind) {
    return kind == Kind::Symmetric ? symmetricBase().colour : iconBase().colour;
}

EngineState stateOf(Kind kind, const std::vector<std::string>& words) {
    EngineState s;
    // Loading a pattern moves controls; a candidate has none to move, and
    // nothing is drawn.
    PictureSurface controls({}, 0);
    LoadStartValues(s, controls);
    std::int32_t tableKind = 0;
    if (kind != Kind::Symmetric) {
        LoadIconPattern(s, controls, iconBase());
    } else {
        LoadSymmetricPattern(s, controls, symmetricBase());
        tableKind = symmetricBase().tableKind;
    }
    for (const std::string& word : words) {
        const ValueWord laid = applyValueWord(s, tableKind, word);
        const Message why = laid.named ? laid.why : Message(Says::NotAValueAction);
        if (why) {
            throw std::invalid_argument(english(Message(Says::AboutQuoted, word, why)));
        }
    }
    return s;
}

Candidate drawCandidate(Kind kind, std::uint64_t seed, std::uint64_t index) {
    Draws draws(seed, index);
    Candidate c;
    c.kind = kind;
    if (kind == Kind::Quilt) {
        const bool square = draws.coin();
        c.words.push_back(square ? "quilt=square" : "quilt=hex");
        for (const Range& range : QuiltRanges) {
            c.words.push_back(drawn(draws, range));
        }
        c.words.push_back(draws.coin() ? drawn(draws, QuiltOmegaRange) : "omega=0");
        c.words.push_back("m=" + std::to_string(draws.whole(QuiltMLow, QuiltMHigh)));
        if (square) {
            c.words.push_back(draws.coin() ? "v=0.5" : "v=0");
        }
    } else if (kind == Kind::Icon) {
        for (const Range& range : IconRanges) {
            c.words.push_back(drawn(draws, range));
        }
        // Half of them without the rotating term: omega = 0 gives the icons
        // with mirror symmetry besides the rotations.
        c.words.push_back(draws.coin() ? drawn(draws, OmegaRange) : "omega=0");
        c.words.push_back("degree=" + std::to_string(draws.whole(IconDegreeLow, IconDegreeHigh)));
        c.words.push_back(IconStartPoint);
    } else {
        std::int64_t p = 0, t = 0;
        do {
            p = draws.whole(-RotationPart, RotationPart);
            t = draws.whole(-RotationPart, RotationPart);
        } while (p * p + t * t > std::int64_t{RotationPart} * RotationPart);
        const std::int64_t q = draws.whole(-ShearPart, ShearPart);
        const std::int64_t sh = draws.whole(-ShearPart, ShearPart);
        c.words.push_back("a11=" + thousandths(p + q));
        c.words.push_back("a12=" + thousandths(sh - t));
        c.words.push_back("a21=" + thousandths(sh + t));
        c.words.push_back("a22=" + thousandths(p - q));
        for (const Range& range : OffsetRanges) {
            c.words.push_back(drawn(draws, range));
        }
        c.words.push_back("kind=" + std::to_string(draws.whole(0, 1)));
        c.words.push_back("degree=" +
                          std::to_string(draws.whole(SymmetricDegreeLow, SymmetricDegreeHigh)));
        c.words.push_back("reflect=" + std::to_string(draws.whole(0, 1)));
        c.words.push_back(SymmetricStartPoint);
    }
    c.start = stateOf(kind, c.words);
    return c;
}

} // namespace kvirla::discover
