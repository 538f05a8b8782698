/*
 * Turns the bytes of GIMP, .map and flam3 colour files into a Gradient, and writes a Gradient back
 * as GIMP segments. The line-based readers take lines from a Lines, cut words off a copy of the
 * line and convert them strictly, so an error can name its line. Each reader collects into locals
 * and touches the caller's Gradient only once the input has passed its checks, then fills the one
 * list its kind uses and clears the others. readGgr() also calls ggrText() to decide whether a
 * file is still the one written from a list of stops, so these two must change together.
 */
#include "gradient_files.h"

#include "gradient_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kvirla::gradients {

namespace {

// The lines of a text file, one at a time, without their line ends.
class Lines {
public:
    // Only a view is kept: the bytes must outlive this object and the lines it hands out.
    explicit Lines(std::string_view bytes) : rest_(bytes) {}
    bool next(std::string_view& line) {
        // Text after the last line end counts as a line, but a closing line end does not begin
        // another: "a\nb" and "a\nb\n" both give two lines, while "a\n\n" gives "a" and an empty
        // one.
        if (rest_.empty()) {
            return false;
        }
        const std::size_t end = rest_.find('\n');
        // With no line end left, `end` is npos and substr() takes all that remains.
        line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Counted after the line is taken, so number() is the line last returned, starting at 1,
        // as atLine() needs it.
        ++number_;
        return true;
    }
    std::size_t number() const { return number_; }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
    std::size_t number_ = 0;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// The next word of `line`, or an empty one at its end.
std::string_view word(std::string_view& line) {
    std::size_t begin = 0;
    while (begin < line.size() && isSpace(line[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < line.size() && !isSpace(line[end])) {
        ++end;
    }
    const std::string_view found = line.substr(begin, end - begin);
    // The space after the word stays in `line` and is skipped by the next call. At the end of the
    // line this returns empty words however often it is called, which is how the callers notice
    // both a missing word and a surplus one.
    line.remove_prefix(end);
    return found;
}

// True only if the whole word is the number: from_chars() stops at the first character it cannot
// use, so "12x" leaves `end` short and is refused. For an unsigned type a minus sign is refused
// too. Reading into a double accepts "inf" and "nan", which the caller has to rule out itself.
template <typename Number> bool number(std::string_view text, Number& value) {
    if (text.empty() || text.front() == '+') {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

Message atLine(std::size_t line, Message why) {
    return Message(Says::AtLine, line, std::move(why));
}

// Two places GIMP wrote as one value may differ in their last digit.
constexpr double JoinSlack = 1e-6;

// GIMP mixes in RGB alone, so a gradient of stops is written as pieces of
// its path, and its stops on one line after them, which GIMP's reader does
// not reach: read back, they are the gradient again, not a likeness of it.
constexpr std::string_view StopsMark = "# Kvirla stops: ";

} // namespace

// `gradient` and `name` stay as they were on every refusal, since all is read into `read` and
// `found` first.
Message readGgr(std::string_view bytes, Gradient& gradient, std::string& name) {
    if (bytes.size() > MaxFileBytes) {
        return Message(Says::LargerThanGradient);
    }
    Lines lines(bytes);
    std::string_view line;
    if (!lines.next(line) || line != "GIMP Gradient") {
        return Message(Says::NotGimp);
    }
    std::string found;
    if (!lines.next(line)) {
        return Message(Says::EndsBeforeSegments);
    }
    if (line.starts_with("Name: ")) {
        // Skips the six characters of "Name: " and keeps at most 200 bytes of the rest; a line
        // with nothing after the space gives an empty name.
        found = std::string(line.substr(6, 200));
        if (!lines.next(line)) {
            return Message(Says::EndsBeforeSegments);
        }
    }
    std::size_t count = 0;
    // The words are cut from a copy of the line. The line must hold one whole number and nothing
    // else, and the range is checked before the loop below relies on it.
    if (std::string_view text = line;
        !number(word(text), count) || !word(text).empty() || count < 1 || count > MaxParts) {
        return atLine(lines.number(), Message(Says::SegmentCount));
    }
    Gradient read;
    read.kind = Gradient::Kind::Segments;
    for (std::size_t i = 0; i < count; ++i) {
        if (!lines.next(line)) {
            return Message(Says::EndsAfterSegments, i, count);
        }
        Segment s;
        // The order here is the order of the numbers in the file, and ggrText() writes them in the
        // same one.
        double* numbers[] = {&s.left,          &s.middle,        &s.right,        &s.leftColour.r,
                             &s.leftColour.g,  &s.leftColour.b,  &s.leftColour.a, &s.rightColour.r,
                             &s.rightColour.g, &s.rightColour.b, &s.rightColour.a};
        std::string_view text = line;
        for (double* x : numbers) {
            // A line with too few numbers ends up here as well, because word() then returns an
            // empty view and number() refuses it.
            if (!number(word(text), *x) || !std::isfinite(*x)) {
                return atLine(lines.number(), Message(Says::SegmentElevenNumbers));
            }
        }
        int blend = -1, colouring = -1;
        if (!number(word(text), blend) || !number(word(text), colouring) || blend < 0 ||
            blend > 5 || colouring < 0 || colouring > 2) {
            return atLine(lines.number(), Message(Says::SegmentKinds));
        }
        // The kinds of the end colours (foreground, background) name colours
        // of GIMP's own; the fixed ones written beside them stand in.
        for (int end = 0; end < 2; ++end) {
            // Either or both kinds may be missing. One that is present has to be a whole number,
            // but its value is dropped.
            int kind = 0;
            if (const std::string_view w = word(text); !w.empty() && !number(w, kind)) {
                return atLine(lines.number(), Message(Says::SegmentEndKinds));
            }
        }
        // Eleven numbers, two kinds and two optional end kinds make fifteen words, so a sixteenth
        // is refused.
        if (!word(text).empty()) {
            return atLine(lines.number(), Message(Says::SegmentAtMost15));
        }
        // The casts check nothing themselves; the ranges 0 to 5 and 0 to 2 were settled above.
        s.blend = Blend(blend);
        s.colouring = Colouring(colouring);
        // Rounded ends are pulled onto exact values before whyUnsound() sees the whole: a first
        // left of 0.0000004 becomes 0, a left of 0.333333 after a right of 0.3333334 becomes
        // 0.3333334, and a last right of 0.9999999 becomes 1. Larger gaps are left as they are.
        if (i == 0 && std::abs(s.left) < JoinSlack) {
            s.left = 0;
        }
        if (i > 0 && std::abs(s.left - read.segments.back().right) < JoinSlack) {
            s.left = read.segments.back().right;
        }
        if (i + 1 == count && std::abs(s.right - 1) < JoinSlack) {
            s.right = 1;
        }
        // A middle just outside its segment is moved to the nearer end; one farther out is left
        // alone. Moving `left` can put it past `right` in a very narrow segment, and std::clamp()
        // needs its low bound not above its high one, hence the max(): with left 0.5 and right
        // 0.4999995 both bounds are 0.5.
        if (s.middle > s.left - JoinSlack && s.middle < s.right + JoinSlack) {
            s.middle = std::clamp(s.middle, s.left, std::max(s.left, s.right));
        }
        read.segments.push_back(s);
    }
    // Whatever follows the last segment is no part of the gradient: a file
    // cut from another or joined to one is refused, not half read; but for
    // the line of the stops that the segments were written from.
    const std::size_t segmentsEnd = bytes.size() - lines.rest().size();
    std::string_view stopsText;
    while (lines.next(line)) {
        // Only the first such line is taken. A second one, or a mark with nothing after it, falls
        // through to the check below and is refused as surplus text, while blank lines pass.
        if (stopsText.empty() && line.starts_with(StopsMark) && line.size() > StopsMark.size()) {
            stopsText = line.substr(StopsMark.size());
            continue;
        }
        if (std::string_view text = line; !word(text).empty()) {
            return atLine(lines.number(), Message(Says::GoesOnAfterSegments));
        }
    }
    if (Message why = whyUnsound(read)) {
        return why;
    }
    // The stops stand for the file only where its segments are still the
    // ones written from them: a file edited elsewhere is its segments.
    if (Gradient stops; !stopsText.empty() && !parseGradientText(stopsText, stops) &&
                        stops.kind == Gradient::Kind::OkLab && !whyUnsound(stops)) {
        // The segments are written anew from the stops and compared byte for byte with everything
        // up to the end of the last segment's line. Changed line ends, an edited number or an
        // added end kind make the two differ, and the file is then read as its segments.
        std::string written = ggrText(stops, found);
        // ggrText() writes the mark for each OkLab gradient, so find() has a place to return and
        // resize() is not given npos.
        written.resize(written.find(StopsMark));
        if (bytes.substr(0, segmentsEnd) == written) {
            gradient.kind = stops.kind;
            gradient.stops = std::move(stops.stops);
            // The text of the stops carries no cyclic flag, so it is worked out from the end
            // colours. parseGradientText() refuses an empty list, so both ends exist.
            gradient.cyclic = gradient.stops.front().rgb == gradient.stops.back().rgb;
            gradient.colours.clear();
            gradient.segments.clear();
            name = std::move(found);
            return {};
        }
    }
    gradient.kind = read.kind;
    gradient.segments = std::move(read.segments);
    gradient.colours.clear();
    gradient.stops.clear();
    name = std::move(found);
    return {};
}

// Brings each kind to a list of segments, then writes them all in one way. For OkLab the exact
// output matters: readGgr() compares it with files saved earlier, so another number of pieces,
// another number format or another result of colourAt() would make those files read back as
// segments instead of stops.
std::string ggrText(const Gradient& g, std::string_view name) {
    // GIMP mixes in RGB alone: a gradient of ours is written as short
    // straight pieces of its OKLab path, close enough that the eye sees the
    // same gradient.
    constexpr int PiecesOfAStop = 8;
    std::vector<Segment> segments;
    auto rgba = [](std::uint32_t rgb) {
        return Rgba{double((rgb >> 16) & 0xff) / 255, double((rgb >> 8) & 0xff) / 255,
                    double(rgb & 0xff) / 255, 1};
    };
    auto piece = [&](double left, double right, std::uint32_t a, std::uint32_t b,
                     Blend blend = Blend::Linear) {
        segments.push_back(
            {left, (left + right) / 2, right, rgba(a), rgba(b), blend, Colouring::Rgb});
    };
    switch (g.kind) {
    case Gradient::Kind::Segments:
        segments = g.segments;
        break;
    case Gradient::Kind::Even:
        // Writing i + 1 < size keeps an empty list from wrapping around, as size - 1 would. Three
        // colours give two pieces, 0 to 0.5 and 0.5 to 1.
        for (std::size_t i = 0; i + 1 < g.colours.size(); ++i) {
            const double n = double(g.colours.size() - 1);
            piece(double(i) / n, double(i + 1) / n, g.colours[i], g.colours[i + 1]);
        }
        // One colour has no neighbour to run to, so the loop writes nothing and a single flat
        // piece covers the whole range.
        if (g.colours.size() == 1) {
            piece(0, 1, g.colours[0], g.colours[0]);
        }
        break;
    case Gradient::Kind::Table:
        // Each entry is a flat piece of its own equal share: of four colours, the second fills
        // 0.25 to 0.5.
        for (std::size_t i = 0; i < g.colours.size(); ++i) {
            const double n = double(g.colours.size());
            piece(double(i) / n, double(i + 1) / n, g.colours[i], g.colours[i]);
        }
        break;
    case Gradient::Kind::OkLab:
        for (std::size_t i = 0; i + 1 < g.stops.size(); ++i) {
            const double a = g.stops[i].at, b = g.stops[i + 1].at;
            // Two stops at one place make a sudden change of colour and have no width to cut into
            // pieces.
            if (b <= a) {
                continue;
            }
            for (int k = 0; k < PiecesOfAStop; ++k) {
                const double l = a + (b - a) * k / PiecesOfAStop;
                // The last piece ends on the stop's own place, not on a computed one that might
                // differ in its last digit. The inner ends use the same expression as the next
                // piece's start, so neighbours share the same double: between 0 and 0.5 the first
                // piece ends, and the second begins, at 0.0625.
                const double r = k + 1 == PiecesOfAStop ? b : a + (b - a) * (k + 1) / PiecesOfAStop;
                piece(l, r, colourAt(g, l) & 0xffffff, colourAt(g, r) & 0xffffff);
            }
        }
        break;
    }
    std::string text =
        "GIMP Gradient\nName: " + std::string(name) + "\n" + std::to_string(segments.size()) + "\n";
    for (const Segment& s : segments) {
        for (const double x :
             {s.left, s.middle, s.right, s.leftColour.r, s.leftColour.g, s.leftColour.b,
              s.leftColour.a, s.rightColour.r, s.rightColour.g, s.rightColour.b, s.rightColour.a}) {
            text += exactText(x) + " ";
        }
        text += std::to_string(int(s.blend)) + " " + std::to_string(int(s.colouring)) + "\n";
    }
    // Even and Table gradients get no such line, so readGgr() gives them back as Segments.
    if (g.kind == Gradient::Kind::OkLab) {
        text += std::string(StopsMark) + gradientText(g) + "\n";
    }
    return text;
}

Message readMap(std::string_view bytes, Gradient& gradient) {
    if (bytes.size() > MaxFileBytes) {
        return Message(Says::LargerThanMap);
    }
    // Editors on some systems begin a text file with UTF-8's byte-order mark.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        // Left in place, the mark would be part of the first word and the first colour would be
        // refused.
        bytes.remove_prefix(3);
    }
    Lines lines(bytes);
    std::string_view line;
    std::vector<std::uint32_t> colours;
    while (lines.next(line)) {
        std::string_view text = line;
        if (word(text).empty()) {
            continue; // a blank line, as some maps end
        }
        // Checked after blank lines are skipped, so a full map may still end in some.
        if (colours.size() == 256) {
            return atLine(lines.number(), Message(Says::MapAtMost256));
        }
        // The test for a blank line has used up the first word, so the line is read again from its
        // start.
        text = line;
        std::uint32_t rgb = 0;
        for (int channel = 0; channel < 3; ++channel) {
            int value = -1;
            if (!number(word(text), value) || value < 0 || value > 255) {
                return atLine(lines.number(), Message(Says::MapLine));
            }
            // Red ends up highest: 16 32 64 grows from 0x10 to 0x1020 to 0x102040.
            rgb = rgb << 8 | std::uint32_t(value);
        }
        colours.push_back(rgb);
    }
    if (colours.empty()) {
        return Message(Says::MapNoColour);
    }
    gradient.kind = Gradient::Kind::Table;
    gradient.colours = std::move(colours);
    gradient.stops.clear();
    gradient.segments.clear();
    return {};
}

Message readFlam3Data(std::string_view data, Gradient& gradient) {
    std::vector<std::uint32_t> colours;
    std::size_t at = 0;
    while (true) {
        // White space is skipped only between colours. The eight digits must stand together: in
        // "00ff 0000" from_chars() stops at the space and the data is refused.
        while (at < data.size() &&
               (data[at] == ' ' || data[at] == '\n' || data[at] == '\r' || data[at] == '\t')) {
            ++at;
        }
        if (at == data.size()) {
            break;
        }
        if (colours.size() == 256) {
            return Message(Says::Flam3MoreColours);
        }
        std::uint32_t argb = 0;
        const std::string_view digits = data.substr(at, 8);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), argb, 16);
        // The size is tested first, because substr() returns fewer than eight characters at the
        // end of the data.
        if (digits.size() != 8 || error != std::errc() || end != digits.data() + 8) {
            return Message(Says::Flam3Digits);
        }
        // The top two digits are read but dropped: 00ff8000 becomes 0xff8000.
        colours.push_back(argb & 0xffffff);
        at += 8;
    }
    if (colours.size() != 256) {
        return Message(Says::Flam3Count, colours.size());
    }
    gradient.kind = Gradient::Kind::Table;
    gradient.colours = std::move(colours);
    gradient.stops.clear();
    gradient.segments.clear();
    return {};
}

} // namespace kvirla::gradients
