/*
 * Turns the words of a poster's options into values, and some of those values back into words. The
 * parsers return an empty Message on success and otherwise one that quotes the text given; they
 * write their output arguments only on success, so a refused option leaves the caller's value as
 * it was. Numbers go through two small helpers, wholeNumber and decimal, and each parser adds its
 * own range. Where a parser has a writer beside it, the two share a word table or a field order,
 * so a change to one side has to be made to the other.
 */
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

// Leaves value alone when the text is no number, so a caller's starting value survives a failure.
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
    // a may already be written when b fails, which is why the callers pass locals and copy them
    // out at the end.
    if (x == std::string_view::npos || !wholeNumber(text.substr(0, x), a) ||
        !wholeNumber(text.substr(x + 1), b)) {
        return false;
    }
    // Range is reported apart from shape, since parseSize words the two failures differently while
    // parseTiles gives one message for both.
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

// A points value of 0 means that none was chosen, and the count then follows from the picture's
// size.
std::uint64_t pointsFor(const Options& options) {
    if (options.points != 0) {
        return options.points;
    }
    // Per pixel of what is counted: a quilt's tiles repeat its cell and need
    // no more points.
    const Options counted = gridOptions(options);
    // Widened before multiplying: two sides of 50000 make 2,500,000,000, past what a 32-bit int
    // holds.
    return std::uint64_t(counted.width) * std::uint64_t(counted.height) * DefaultPointsPerPixel;
}

Message parseSize(std::string_view text, int& width, int& height) {
    int w = 0, h = 0;
    bool inRange = false;
    if (!twoSides(text, w, h, inRange)) {
        return Message(Says::SizeIsWxH, given(text));
    }
    if (!inRange) {
        return Message(Says::SizeOutOfRange, given(text), MaxSide);
    }
    width = w;
    height = h;
    return {};
}

Message parseTiles(std::string_view text, int& across, int& down) {
    int c = 0, r = 0;
    bool inRange = false;
    if (!twoSides(text, c, r, inRange) || !inRange) {
        return Message(Says::TilesAre, given(text), MaxSide);
    }
    across = c;
    down = r;
    return {};
}

// A cell side starts at 2, unlike the sides twoSides accepts, which start at 1.
Message parseCellSide(std::string_view text, int& side) {
    int n = 0;
    if (!wholeNumber(text, n) || n < 2 || n > MaxSide) {
        return Message(Says::CellIs, given(text), MaxSide);
    }
    side = n;
    return {};
}

// The paper's size in pixels is its millimetres over 25.4, times the dots per inch, rounded to the
// nearest. "A4" at 300 gives 2480 by 3508, and "A4,landscape" gives 3508 by 2480.
Message parsePaper(std::string_view text, int dotsPerInch, int& width, int& height) {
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
    // Without a comma find gives npos, and substr then takes the whole text. Only the name is
    // lowered to match the table: "LETTER" is found, but "letter,Landscape" is refused.
    std::string name(text.substr(0, text.find(',')));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Kept apart from turn, because turn is empty both for "A4" and for "A4,".
    const bool turned = text.find(',') != std::string_view::npos;
    const std::string_view turn = turned ? text.substr(text.find(',') + 1) : std::string_view();
    const auto found = std::find_if(std::begin(papers), std::end(papers),
                                    [&](const auto& p) { return name == p.name; });
    // A comma says which way: "A4," says nothing and is refused.
    if (found == std::end(papers) || (turned && turn != "landscape" && turn != "portrait")) {
        return Message(Says::PaperIs, given(text));
    }
    const double inch = 25.4;
    long w = std::lround(found->width / inch * dotsPerInch);
    long h = std::lround(found->height / inch * dotsPerInch);
    if (turn == "landscape") {
        std::swap(w, h);
    }
    // Tested while still long, so the casts to int below cannot cut a value short, and the message
    // can show the size that was too large.
    if (w > MaxSide || h > MaxSide) {
        return Message(Says::PaperTooLarge, given(text), dotsPerInch, w, h, MaxSide);
    }
    // At 1 dot per inch even a6 comes to 4 by 6, so only a dotsPerInch of 0 or less is raised to 1
    // here.
    width = int(std::max(1L, w));
    height = int(std::max(1L, h));
    return {};
}

// Reads a count in one of two ways: plain digits as an integer, anything with a suffix, point or
// exponent as a double. "2.5M" loses its M, reads as 2.5 and becomes 2500000.
Message parsePoints(std::string_view text, std::uint64_t& points) {
    const Message refused(Says::PointsAre, given(text));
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
        // scale stays at 1 when the last character is no suffix, so it also tells whether there is
        // one to remove.
        if (scale != 1) {
            number.remove_suffix(1);
        }
    }
    std::uint64_t whole = 0;
    // Plain digits skip the double, which holds every whole number only up to 2^53. A count out of
    // range is refused at once and not tried again as a decimal.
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
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. The
    // floor test turns away fractions of a point: "1.2345k" comes to 1234.5.
    if (!(value >= 1 && value <= double(MaxPoints)) || value != std::floor(value)) {
        return refused;
    }
    points = std::uint64_t(value);
    return {};
}

Message parseFrame(std::string_view text, Framing& frame) {
    if (text == "fit") {
        frame = Framing::Fit;
    } else if (text == "window") {
        frame = Framing::Window;
    } else {
        return Message(Says::FrameIs, given(text));
    }
    return {};
}

// The text is centre x, centre y and width. In "0.5,-1,3" the commas stand at 3 and 6, so the
// middle piece is the two characters from 4, "-1".
Message parseView(std::string_view text, View& view) {
    const Message refused(Says::ViewIs, given(text));
    const std::size_t first = text.find(',');
    // npos is passed on and not searched from: npos + 1 wraps to 0 and would start again at the
    // beginning. One test of second then covers both missing commas.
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

// Writes the fields in the order parseView reads them.
std::string viewText(const View& view) {
    return decimalText(view.centreX) + "," + decimalText(view.centreY) + "," +
           decimalText(view.width);
}

Message parseTone(std::string_view text, Tone& tone) {
    if (text == "log") {
        tone = Tone::Log;
    } else if (text == "flat") {
        tone = Tone::Flat;
    } else {
        return Message(Says::ToneIs, given(text));
    }
    return {};
}

Message parseDensest(std::string_view text, Densest& densest) {
    if (text == "colour") {
        densest = Densest::Colour;
    } else if (text == "white") {
        densest = Densest::White;
    } else {
        return Message(Says::DensestAre, given(text));
    }
    return {};
}

Message parseSupersample(std::string_view text, int& supersample) {
    int value = 0;
    if (!wholeNumber(text, value) || value < 1 || value > MaxSupersample) {
        return Message(Says::SupersampleIs, given(text), MaxSupersample);
    }
    supersample = value;
    return {};
}

// Accepts numbers above 0 and up to 100; the negated test refuses a NaN as well as 0.
Message parsePositive(std::string_view text, double& value) {
    double number = 0;
    if (!decimal(text, number) || !(number > 0) || number > 100) {
        return Message(Says::NotUpTo100, given(text));
    }
    value = number;
    return {};
}

// Tries the two words first, then a palette index from 0 to 15, then "#rrggbb". A bare "10" is
// therefore a palette entry, and a hex colour needs its #.
Message parseBackground(std::string_view text, const std::uint32_t (&paletteRgb)[16],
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
        // The length and the digits were checked in the condition, so the conversion cannot fail
        // and its result is not looked at. "#ff8000" becomes 0xffff8000 once the top byte is set.
        std::from_chars(text.data() + 1, text.data() + 7, value, 16);
        rgb = 0xff000000 | value;
    } else {
        return Message(Says::BackgroundIs, given(text));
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

// Read in both directions, by parseColourBy and colourByText, so a new rule needs just one entry
// here for both.
constexpr std::pair<ColourBy, const char*> ColourByWords[] = {
    {ColourBy::Density, "density"},     {ColourBy::Map, "map"},       {ColourBy::Speed, "speed"},
    {ColourBy::Direction, "direction"}, {ColourBy::Radius, "radius"},
};

} // namespace

Message parseColourBy(std::string_view text, ColourBy& by) {
    for (const auto& [value, word] : ColourByWords) {
        if (text == word) {
            by = value;
            return {};
        }
    }
    return Message(Says::ColourByIs, given(text));
}

std::string colourByText(ColourBy by) {
    for (const auto& [value, word] : ColourByWords) {
        if (value == by) {
            return word;
        }
    }
    // Reached only by a value that the table does not list.
    return "density";
}

Message parseRadiusSpan(std::string_view text, RadiusSpan& span) {
    if (text == "orbit" || text == "square") {
        span = text == "orbit" ? RadiusSpan::Orbit : RadiusSpan::Square;
        return {};
    }
    return Message(Says::RadiusSpanIs, given(text));
}

// The speed lies above 0 and goes up to 1, with 1 itself allowed.
Message parseColourSpeed(std::string_view text, double& speed) {
    double number = 0;
    if (!decimal(text, number) || !(number > 0) || number > 1) {
        return Message(Says::ColourSpeedIs, given(text));
    }
    speed = number;
    return {};
}

namespace {

constexpr std::pair<FilterKind, const char*> FilterWords[] = {{FilterKind::Box, "box"},
                                                              {FilterKind::Gaussian, "gaussian"},
                                                              {FilterKind::Mitchell, "mitchell"},
                                                              {FilterKind::Lanczos, "lanczos"}};
// The radius each filter takes when none is given. It runs parallel to FilterWords, and both are
// also indexed by the enum's value, so all three must keep the same order.
constexpr double OwnRadius[] = {BoxRadius, 1, 2, 3};

// The text up to the next comma, and the rest after it.
std::string_view cut(std::string_view& text) {
    // From "2,0.5,0.4" this returns "2" and leaves "0.5,0.4". With no comma the whole text is the
    // head and nothing is left.
    const std::size_t comma = text.find(',');
    const std::string_view head = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    return head;
}

} // namespace

Message parseFilter(std::string_view text, SpatialFilter& filter) {
    std::string_view rest = text;
    const std::string_view name = cut(rest);
    // Looked up in the full text, because rest is empty both for "box" and for "box,".
    const bool radiusGiven = text.find(',') != std::string_view::npos;
    for (std::size_t i = 0; i < std::size(FilterWords); ++i) {
        if (name != FilterWords[i].second) {
            continue;
        }
        // "gaussian" alone keeps the 1 from the table, while "gaussian,1.5" overwrites it. A
        // radius that is refused leaves the loop for the same message as an unknown name.
        double radius = OwnRadius[i];
        if (radiusGiven &&
            (!decimal(rest, radius) || !(radius >= MinFilterRadius) || radius > MaxFilterRadius)) {
            break;
        }
        filter = {FilterWords[i].first, radius};
        return {};
    }
    return Message(Says::FilterIs, given(text));
}

double ownRadius(FilterKind kind) {
    return OwnRadius[std::size_t(kind)];
}

std::string filterText(const SpatialFilter& filter) {
    return std::string(FilterWords[std::size_t(filter.kind)].second) + "," +
           decimalText(filter.radius);
}

// Reads "off", or up to three fields: maxRadius, minRadius, curve. Those left out keep Estimator's
// own defaults, so "2" gives 2, 0 and 0.4.
Message parseEstimator(std::string_view text, Estimator& estimator) {
    if (text == "off") {
        estimator = {};
        return {};
    }
    std::string_view rest = text;
    Estimator e;
    const std::string_view most = cut(rest);
    bool fine = decimal(most, e.maxRadius) && e.maxRadius > 0 && e.maxRadius <= MaxEstimatorRadius;
    if (fine && !rest.empty()) {
        const std::string_view least = cut(rest);
        // minRadius is held against the maxRadius just read, so the order of the steps matters:
        // "2,3" is refused. Once fine is false, the later fields are not read.
        fine = decimal(least, e.minRadius) && e.minRadius >= 0 && e.minRadius <= e.maxRadius;
    }
    if (fine && !rest.empty()) {
        fine = decimal(rest, e.curve) && e.curve > 0 && e.curve <= MaxEstimatorCurve;
    }
    if (!fine) {
        return Message(Says::EstimatorIs, given(text));
    }
    estimator = e;
    return {};
}

std::string estimatorText(const Estimator& e) {
    // minRadius and curve are not written when nothing is spread; reading "off" back gives them
    // their defaults.
    if (e.maxRadius <= 0) {
        return "off";
    }
    return decimalText(e.maxRadius) + "," + decimalText(e.minRadius) + "," + decimalText(e.curve);
}

// Takes -1 to 1 with both ends included.
Message parseRotate(std::string_view text, double& rotate) {
    double number = 0;
    if (!decimal(text, number) || !(number >= -1) || number > 1) {
        return Message(Says::RotateIs, given(text));
    }
    rotate = number == 0 ? 0.0 : number; // -0 turns nothing either
    return {};
}

Message parseRepeat(std::string_view text, int& repeat) {
    int number = 0;
    if (!wholeNumber(text, number) || number < 1 || number > gradients::MaxRepeat) {
        return Message(Says::RepeatIs, given(text), gradients::MaxRepeat);
    }
    repeat = number;
    return {};
}

std::string colourText(std::uint32_t rgb) {
    // Room for the #, six digits and the terminating zero. The mask drops the top byte, which
    // would otherwise make eight digits: 0xffff8000 is written as "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffffu);
    return text;
}

} // namespace kvirla::poster
