#include "option_text.h"

#include "quilt_layout.h"

#include "gradient_text.h"
#include "number_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <utility>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kvirla::poster {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text.substr(0, 80)) + "\"";
}

template <typename T> bool wholeNumber(std::string_view text, T& value) {
    const std::optional<T> number = parseWholeNumber<T>(text);
    if (number) {
        value = *number;
    }
    return number.has_value();
}

// "AxB" or "AXB", two whole numbers, and whether each is 1 to MaxSide: a size or a
// count of tiles.
bool twoSides(std::string_view text, int& a, int& b, bool& inRange) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || !wholeNumber(text.substr(0, x), a) ||
        !wholeNumber(text.substr(x + 1), b)) {
        return false;
    }
    inRange = a >= 1 && b >= 1 && a <= MaxSide && b <= MaxSide;
    return true;
}

bool decimal(std::string_view text, double& value) {
    const std::optional<double> number = parseDecimalNumber<double>(text);
    if (!number) {
        return false;
    }
    value = *number;
    return true;
}

} // namespace

std::uint64_t pointsFor(const Options& options) {
    if (options.points != 0) {
        return options.points;
    }
    // Per pixel of what is counted: a quilt's tiles repeat its cell and need
    // no more points.
    const Options counted = gridOptions(options);
    return std::uint64_t(counted.width) * std::uint64_t(counted.height) * DefaultPointsPerPixel;
}

std::string parseSize(std::string_view text, int& width, int& height) {
    int w = 0, h = 0;
    bool inRange = false;
    if (!twoSides(text, w, h, inRange)) {
        return "the size " + quoted(text) + " is not WIDTHxHEIGHT, such as 3840x2160";
    }
    if (!inRange) {
        return "the size " + quoted(text) + " must be 1 to " + std::to_string(MaxSide) +
               " pixels on each side";
    }
    width = w;
    height = h;
    return {};
}

std::string parseTiles(std::string_view text, int& across, int& down) {
    int c = 0, r = 0;
    bool inRange = false;
    if (!twoSides(text, c, r, inRange) || !inRange) {
        return "--tiles " + quoted(text) + " is CxR, two whole numbers from 1 to " +
               std::to_string(MaxSide) + ", such as 3x3";
    }
    across = c;
    down = r;
    return {};
}

std::string parseCellSide(std::string_view text, int& side) {
    int n = 0;
    if (!wholeNumber(text, n) || n < 2 || n > MaxSide) {
        return "--cell " + quoted(text) + " is a whole number of pixels from 2 to " +
               std::to_string(MaxSide);
    }
    side = n;
    return {};
}

std::string parsePaper(std::string_view text, int dotsPerInch, int& width, int& height) {
    // Upright, in millimetres: ISO 216's A and B series, and the North
    // American sizes (an inch is 25.4 mm exactly).
    static constexpr struct {
        const char* name;
        double width, height;
    } papers[] = {
        {"a0", 841, 1189},        {"a1", 594, 841},        {"a2", 420, 594},
        {"a3", 297, 420},         {"a4", 210, 297},        {"a5", 148, 210},
        {"a6", 105, 148},         {"b4", 250, 353},        {"b5", 176, 250},
        {"letter", 215.9, 279.4}, {"legal", 215.9, 355.6}, {"tabloid", 279.4, 431.8},
    };
    std::string name(text.substr(0, text.find(',')));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const bool turned = text.find(',') != std::string_view::npos;
    const std::string_view turn = turned ? text.substr(text.find(',') + 1) : std::string_view();
    const auto found = std::find_if(std::begin(papers), std::end(papers),
                                    [&](const auto& p) { return name == p.name; });
    // A comma says which way: "A4," says nothing and is refused.
    if (found == std::end(papers) || (turned && turn != "landscape" && turn != "portrait")) {
        return "the paper " + quoted(text) +
               " is A0 to A6, B4, B5, letter, legal or tabloid, with ,landscape to turn it";
    }
    const double inch = 25.4;
    long w = std::lround(found->width / inch * dotsPerInch);
    long h = std::lround(found->height / inch * dotsPerInch);
    if (turn == "landscape") {
        std::swap(w, h);
    }
    if (w > MaxSide || h > MaxSide) {
        return "the paper " + quoted(text) + " at " + std::to_string(dotsPerInch) + " dpi is " +
               std::to_string(w) + " x " + std::to_string(h) + " pixels; a poster has 1 to " +
               std::to_string(MaxSide) + " on each side";
    }
    width = int(std::max(1L, w));
    height = int(std::max(1L, h));
    return {};
}

std::string parsePoints(std::string_view text, std::uint64_t& points) {
    const std::string refused = "the number of points " + quoted(text) +
                                " must be a whole number from 1 to 1e12, such as 100000000, "
                                "1e8 or 100M";
    double scale = 1;
    std::string_view number = text;
    if (!number.empty()) {
        switch (number.back()) {
        case 'k':
        case 'K':
            scale = 1e3;
            break;
        case 'm':
        case 'M':
            scale = 1e6;
            break;
        case 'g':
        case 'G':
            scale = 1e9;
            break;
        }
        if (scale != 1) {
            number.remove_suffix(1);
        }
    }
    std::uint64_t whole = 0;
    if (scale == 1 && wholeNumber(number, whole)) {
        if (whole < 1 || whole > MaxPoints) {
            return refused;
        }
        points = whole;
        return {};
    }
    // "1e8", "2.5M": a decimal whose value must come out whole. Every such
    // count up to 1e12 is exact in a double.
    double value = 0;
    if (!decimal(number, value)) {
        return refused;
    }
    value *= scale;
    if (!(value >= 1 && value <= double(MaxPoints)) || value != std::floor(value)) {
        return refused;
    }
    points = std::uint64_t(value);
    return {};
}

std::string parseFrame(std::string_view text, Framing& frame) {
    if (text == "fit") {
        frame = Framing::Fit;
    } else if (text == "window") {
        frame = Framing::Window;
    } else {
        return "the frame " + quoted(text) + " is fit or window";
    }
    return {};
}

std::string parseView(std::string_view text, View& view) {
    const std::string refused = "the view " + quoted(text) +
                                " is CX,CY,WIDTH: the centre and a width above 0, each below 1e30 "
                                "in size";
    const std::size_t first = text.find(',');
    const std::size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
    if (second == std::string_view::npos) {
        return refused;
    }
    double x = 0, y = 0, w = 0;
    if (!decimal(text.substr(0, first), x) ||
        !decimal(text.substr(first + 1, second - first - 1), y) ||
        !decimal(text.substr(second + 1), w) || !(w > 0) || std::fabs(x) >= 1e30 ||
        std::fabs(y) >= 1e30 || w >= 1e30) {
        return refused;
    }
    view = {x, y, w};
    return {};
}

std::string viewText(const View& view) {
    return decimalText(view.centreX) + "," + decimalText(view.centreY) + "," +
           decimalText(view.width);
}

std::string parseTone(std::string_view text, Tone& tone) {
    if (text == "log") {
        tone = Tone::Log;
    } else if (text == "flat") {
        tone = Tone::Flat;
    } else {
        return "the tone " + quoted(text) + " is log or flat";
    }
    return {};
}

std::string parseDensest(std::string_view text, Densest& densest) {
    if (text == "colour") {
        densest = Densest::Colour;
    } else if (text == "white") {
        densest = Densest::White;
    } else {
        return "the densest pixels " + quoted(text) + " are colour or white";
    }
    return {};
}

std::string parseSupersample(std::string_view text, int& supersample) {
    int value = 0;
    if (!wholeNumber(text, value) || value < 1 || value > MaxSupersample) {
        return "the supersample " + quoted(text) + " is a whole number from 1 to " +
               std::to_string(MaxSupersample);
    }
    supersample = value;
    return {};
}

std::string parsePositive(std::string_view text, double& value) {
    double number = 0;
    if (!decimal(text, number) || !(number > 0) || number > 100) {
        return quoted(text) + " is not a decimal above 0 and up to 100";
    }
    value = number;
    return {};
}

std::string parseBackground(std::string_view text, const std::uint32_t (&paletteRgb)[16],
                            std::uint32_t& rgb) {
    int index = 0;
    if (text == "black") {
        rgb = 0xff000000;
    } else if (text == "white") {
        rgb = 0xffffffff;
    } else if (wholeNumber(text, index) && index >= 0 && index <= 15) {
        rgb = paletteRgb[index];
    } else if (text.size() == 7 && text[0] == '#' &&
               text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos) {
        std::uint32_t value = 0;
        std::from_chars(text.data() + 1, text.data() + 7, value, 16);
        rgb = 0xff000000 | value;
    } else {
        return "the background " + quoted(text) +
               " is black, white, a palette index 0 to 15 or #rrggbb";
    }
    return {};
}

std::string pointsText(std::uint64_t points) {
    return std::to_string(points);
}

std::string decimalText(double value) {
    return gradients::exactText(value);
}

namespace {

constexpr std::pair<ColourBy, const char*> ColourByWords[] = {
    {ColourBy::Density, "density"},     {ColourBy::Map, "map"},       {ColourBy::Speed, "speed"},
    {ColourBy::Direction, "direction"}, {ColourBy::Radius, "radius"},
};

} // namespace

std::string parseColourBy(std::string_view text, ColourBy& by) {
    for (const auto& [value, word] : ColourByWords) {
        if (text == word) {
            by = value;
            return {};
        }
    }
    return "--colour-by " + quoted(text) + " is density, map, speed, direction or radius";
}

std::string colourByText(ColourBy by) {
    for (const auto& [value, word] : ColourByWords) {
        if (value == by) {
            return word;
        }
    }
    return "density";
}

std::string parseRadiusSpan(std::string_view text, RadiusSpan& span) {
    if (text == "orbit" || text == "square") {
        span = text == "orbit" ? RadiusSpan::Orbit : RadiusSpan::Square;
        return {};
    }
    return "--radius-span " + quoted(text) + " is orbit or square";
}

std::string parseColourSpeed(std::string_view text, double& speed) {
    double number = 0;
    if (!decimal(text, number) || !(number > 0) || number > 1) {
        return "--colour-speed " + quoted(text) + " is a decimal above 0 and up to 1";
    }
    speed = number;
    return {};
}

std::string parseRotate(std::string_view text, double& rotate) {
    double number = 0;
    if (!decimal(text, number) || !(number >= -1) || number > 1) {
        return "--palette-rotate " + quoted(text) + " is a decimal from -1 to 1";
    }
    rotate = number == 0 ? 0.0 : number; // -0 turns nothing either
    return {};
}

std::string parseRepeat(std::string_view text, int& repeat) {
    int number = 0;
    if (!wholeNumber(text, number) || number < 1 || number > gradients::MaxRepeat) {
        return "--palette-repeat " + quoted(text) + " is a whole number from 1 to " +
               std::to_string(gradients::MaxRepeat);
    }
    repeat = number;
    return {};
}

std::string colourText(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffffu);
    return text;
}

} // namespace kvirla::poster
