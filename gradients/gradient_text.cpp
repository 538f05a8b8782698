/*
 * Writes a gradient's colours as one line of text and reads such a line back. The prefix picks the
 * kind, split() cuts the rest into parts, and one parser for each kind checks every part strictly.
 * The parsers judge only the form of the text; parseGradientText() then asks whyUnsound() about
 * the gradient as a whole and hands it over only if both are content. A change to how
 * gradientText() writes a part needs the same change in its parser.
 */
#include "gradient_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kvirla::gradients {

namespace {

// Always six digits, with leading zeros, as readHex() demands: 0x20 gives "000020". The mask keeps
// the text within the eight bytes, its closing zero included.
std::string hex(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", unsigned(rgb & 0xffffff));
    return text;
}

bool readHex(std::string_view text, std::uint32_t& rgb) {
    if (text.size() != 6) {
        return false;
    }
    // from_chars() stops at the first character that is no hexadecimal digit, so `end` shows
    // whether all six were used.
    const auto [end, error] = std::from_chars(text.data(), text.data() + 6, rgb, 16);
    return error == std::errc() && end == text.data() + 6;
}

bool readNumber(std::string_view text, double& value) {
    if (text.empty() || text.front() == '+') {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "inf" and "nan" are numbers to from_chars(), so they are refused separately.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The parts of `text` between `separator`s, at most MaxParts of them; an
// empty list where there are more.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        // Tested before a part is added, so exactly MaxParts parts pass and one more gives the
        // empty list. An empty text gives one empty part, so an empty result can only mean too
        // many, and the callers rely on that.
        if (parts.size() == MaxParts) {
            return {};
        }
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

Message parseColours(std::string_view text, std::vector<std::uint32_t>& colours) {
    const std::vector<std::string_view> parts = split(text, ',');
    if (parts.empty()) {
        return Message(Says::TableEntries);
    }
    // The list is filled in place and may be half done when a part is refused; parseGradientText()
    // passes a list of its own and drops it then. The same goes for the two parsers below.
    colours.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!readHex(parts[i], colours[i])) {
            return Message(Says::TableEntriesHex);
        }
    }
    return {};
}

Message parseStops(std::string_view text, std::vector<Stop>& stops) {
    const std::vector<std::string_view> parts = split(text, ',');
    if (parts.empty()) {
        return Message(Says::GradientStops);
    }
    stops.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The place stands before the first colon and the colour after it: "0.5:a0c0e0" gives 0.5
        // and 0xa0c0e0.
        const std::size_t colon = parts[i].find(':');
        if (colon == std::string_view::npos ||
            !readNumber(parts[i].substr(0, colon), stops[i].at) ||
            !readHex(parts[i].substr(colon + 1), stops[i].rgb)) {
            return Message(Says::StopsArePlace);
        }
    }
    return {};
}

Message parseSegments(std::string_view text, std::vector<Segment>& segments) {
    const std::vector<std::string_view> parts = split(text, ';');
    if (parts.empty()) {
        return Message(Says::GradientSegments);
    }
    segments.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Segment& s = segments[i];
        double* numbers[] = {&s.left,          &s.middle,        &s.right,        &s.leftColour.r,
                             &s.leftColour.g,  &s.leftColour.b,  &s.leftColour.a, &s.rightColour.r,
                             &s.rightColour.g, &s.rightColour.b, &s.rightColour.a};
        std::string_view rest = parts[i];
        // next() leaves nothing behind after a closing space, so the test for surplus text at the
        // end would miss it; it is caught here.
        if (rest.empty() || rest.back() == ' ') {
            return Message(Says::SegmentNumbers);
        }
        // Takes exactly one space as the separator. Two in a row give an empty word, which
        // readNumber() refuses.
        auto next = [&rest]() {
            const std::size_t space = rest.find(' ');
            const std::string_view word = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            return word;
        };
        for (double* number : numbers) {
            if (!readNumber(next(), *number)) {
                return Message(Says::SegmentNumbers);
            }
        }
        int blend = -1, colouring = -1;
        const std::string_view b = next(), c = next();
        // The results need no test: where there is no digit, the value stays at -1 and fails the
        // range check, and the length of one character rules out anything after the digit.
        std::from_chars(b.data(), b.data() + b.size(), blend);
        std::from_chars(c.data(), c.data() + c.size(), colouring);
        if (b.size() != 1 || c.size() != 1 || blend < 0 || blend > 5 || colouring < 0 ||
            colouring > 2 || !rest.empty()) {
            return Message(Says::SegmentKinds);
        }
        s.blend = Blend(blend);
        s.colouring = Colouring(colouring);
    }
    return {};
}

} // namespace

// Without a precision, to_chars() writes the shortest text that reads back as the same double,
// whatever the locale: 0.5 gives "0.5". At most 24 characters are needed, so the buffer suffices.
std::string exactText(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string gradientText(const Gradient& g) {
    std::string text;
    switch (g.kind) {
    case Gradient::Kind::Even:
    case Gradient::Kind::Table:
        // Evenly spaced stops mixed in bytes have no word of their own: only
        // the gradients named alone are of that kind.
        text = "table:";
        for (const std::uint32_t c : g.colours) {
            text += hex(c) + ",";
        }
        break;
    case Gradient::Kind::OkLab:
        text = "oklab:";
        for (const Stop& s : g.stops) {
            text += exactText(s.at) + ":" + hex(s.rgb) + ",";
        }
        break;
    case Gradient::Kind::Segments:
        text = "ggr:";
        for (const Segment& s : g.segments) {
            for (const double x : {s.left, s.middle, s.right, s.leftColour.r, s.leftColour.g,
                                   s.leftColour.b, s.leftColour.a, s.rightColour.r, s.rightColour.g,
                                   s.rightColour.b, s.rightColour.a}) {
                text += exactText(x) + " ";
            }
            text += std::to_string(int(s.blend)) + " " + std::to_string(int(s.colouring)) + ";";
        }
        break;
    }
    // Every part above ends in its separator. The last one is removed, since split() would find an
    // empty part after it and the text would be refused.
    text.pop_back();
    return text;
}

Message parseGradientText(std::string_view text, Gradient& gradient) {
    Gradient read;
    Message why;
    if (text.starts_with("table:")) {
        read.kind = Gradient::Kind::Table;
        why = parseColours(text.substr(6), read.colours);
    } else if (text.starts_with("oklab:")) {
        read.kind = Gradient::Kind::OkLab;
        why = parseStops(text.substr(6), read.stops);
    } else if (text.starts_with("ggr:")) {
        read.kind = Gradient::Kind::Segments;
        why = parseSegments(text.substr(4), read.segments);
    } else {
        return Message(Says::ColoursBegin);
    }
    // Asked only after a clean parse, because a refused text leaves its list half filled.
    if (!why) {
        why = whyUnsound(read);
    }
    if (why) {
        return why;
    }
    // All three lists are moved, the two unused ones being empty, so nothing of the gradient's
    // earlier colours stays behind.
    gradient.kind = read.kind;
    gradient.colours = std::move(read.colours);
    gradient.stops = std::move(read.stops);
    gradient.segments = std::move(read.segments);
    return {};
}

} // namespace kvirla::gradients
