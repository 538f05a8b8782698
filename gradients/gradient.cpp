/*
 * Computes the colour of a gradient at a place t, for each of the four kinds, and checks that a
 * gradient's parts are fit for that. channelsAt brings t into [0, 1] and passes it to the
 * evaluator of the kind; colourAt rounds its result to bytes. The evaluators index their lists
 * without checking them, so they depend on what whyUnsound demands: at least one colour or
 * segment, or two stops. Turn::apply is a separate step for the caller, made on t before the
 * lookup.
 */
#include "gradient.h"

#include "oklab.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvirla::gradients {

namespace {

Channels opaque(std::uint32_t rgb) {
    return {double((rgb >> 16) & 0xff), double((rgb >> 8) & 0xff), double(rgb & 0xff), 255};
}

Channels evenAt(const std::vector<std::uint32_t>& stops, double t) {
    const std::size_t last = stops.size() - 1;
    // A single colour has no pair to mix, and last - 1 below would wrap round to a huge index.
    if (last == 0) {
        return opaque(stops.front());
    }
    const double position = t * double(last);
    // Three colours at t = 0.75 give position 1.5, so the second and third are mixed half and
    // half. At t = 1 the position equals `last`; the limit keeps the last pair, with f = 1,
    // instead of reading past the end.
    const std::size_t below = std::min(std::size_t(position), last - 1);
    const double f = position - double(below);
    const std::uint32_t a = stops[below], b = stops[below + 1];
    double mixed[3];
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        const double ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        mixed[i] = ca + (cb - ca) * f;
    }
    return {mixed[0], mixed[1], mixed[2], 255};
}

Channels okLabAt(const std::vector<Stop>& stops, double t) {
    std::size_t i = 0;
    // A t exactly on a stop belongs to the pair that ends there. With stops at 0, 0.5, 0.5 and 1,
    // t = 0.5 gives the first of the two middle colours and anything above it starts from the
    // second: a hard edge.
    while (i + 2 < stops.size() && t > stops[i + 1].at) {
        ++i;
    }
    const Stop& a = stops[i];
    const Stop& b = stops[i + 1];
    const double span = b.at - a.at;
    // Two stops at one place have no span to divide by; the later colour is taken.
    const double f = span > 0 ? std::clamp((t - a.at) / span, 0.0, 1.0) : 1.0;
    const OkLab x = okLabFromRgb(a.rgb), y = okLabFromRgb(b.rgb);
    const Encoded e =
        encodedFromOkLab({x.L + (y.L - x.L) * f, x.a + (y.a - x.a) * f, x.b + (y.b - x.b) * f});
    return {e.r, e.g, e.b, 255};
}

Channels tableAt(const std::vector<std::uint32_t>& colours, double t) {
    const std::size_t n = colours.size();
    // With 256 colours t = 0.5 gives entry 128. At t = 1 the product is 256, one past the end, so
    // it is limited to 255.
    return opaque(colours[std::min(n - 1, std::size_t(t * double(n)))]);
}

// GIMP's factors, as its gradients define them: pos and middle are fractions
// of the segment.
constexpr double Epsilon = 1e-10;

// Two straight lines that meet at 0.5 where pos is `middle`. With middle 0.25, pos 0.125 gives
// 0.25 and pos 0.625 gives 0.75. The Epsilon tests avoid dividing by a half of no width.
double linearFactor(double middle, double pos) {
    if (pos <= middle) {
        return middle < Epsilon ? 0.0 : 0.5 * pos / middle;
    }
    pos -= middle;
    middle = 1.0 - middle;
    return middle < Epsilon ? 1.0 : 0.5 + 0.5 * pos / middle;
}

double factor(Blend blend, double middle, double pos) {
    switch (blend) {
    case Blend::Linear:
        return linearFactor(middle, pos);
    case Blend::Curved:
        // The exponent is the one that makes pos = middle give 0.5: for middle 0.25 it is 0.5, and
        // the root of 0.25 is 0.5. The lower limit on middle avoids the logarithm of 0.
        return std::pow(pos, std::log(0.5) / std::log(std::max(middle, Epsilon)));
    case Blend::Sine:
        return (std::sin(-std::numbers::pi / 2 + std::numbers::pi * linearFactor(middle, pos)) +
                1.0) /
               2.0;
    case Blend::SphereIncreasing: {
        // A quarter circle, steep at first and flat at the end: a linear factor of 0.5 becomes
        // about 0.866. The decreasing kind below mirrors it, giving about 0.134.
        const double p = linearFactor(middle, pos) - 1.0;
        return std::sqrt(std::max(0.0, 1.0 - p * p));
    }
    case Blend::SphereDecreasing: {
        const double p = linearFactor(middle, pos);
        return 1.0 - std::sqrt(std::max(0.0, 1.0 - p * p));
    }
    case Blend::Step:
        return pos >= middle ? 1.0 : 0.0;
    }
    return 0.0;
}

struct Hsv {
    double h = 0, s = 0, v = 0; // h in [0, 1)
};

Hsv hsvOf(const Rgba& c) {
    const double most = std::max({c.r, c.g, c.b}), least = std::min({c.r, c.g, c.b});
    Hsv out{0, 0, most};
    const double delta = most - least;
    // Greys and black have no hue; they keep hue and saturation 0, which also avoids dividing by
    // 0.
    if (most <= 0 || delta <= 0) {
        return out;
    }
    out.s = delta / most;
    // The largest channel gives the third of the colour wheel, the other two the place in it,
    // counted in sixths. Between red and blue the value is negative: (1, 0, 0.5) gives -0.5, or
    // -1/12 of a turn, which is wrapped to 11/12.
    double h = c.r == most   ? (c.g - c.b) / delta
               : c.g == most ? 2 + (c.b - c.r) / delta
                             : 4 + (c.r - c.g) / delta;
    h /= 6;
    out.h = h < 0 ? h + 1 : h;
    return out;
}

Rgba rgbOf(const Hsv& c, double a) {
    if (c.s <= 0) {
        return {c.v, c.v, c.v, a};
    }
    // segmentsAt wraps only hues above 1, so exactly 1 can arrive and means 0. A hue of 0.25
    // becomes 1.5: sector 1, half way through, which at full saturation and value is (0.5, 1, 0).
    const double h = (c.h >= 1 ? 0 : c.h) * 6;
    const int sector = std::clamp(int(h), 0, 5);
    const double f = h - sector;
    const double p = c.v * (1 - c.s), q = c.v * (1 - c.s * f), t = c.v * (1 - c.s * (1 - f));
    switch (sector) {
    case 0:
        return {c.v, t, p, a};
    case 1:
        return {q, c.v, p, a};
    case 2:
        return {p, c.v, t, a};
    case 3:
        return {p, q, c.v, a};
    case 4:
        return {t, p, c.v, a};
    default:
        return {c.v, p, q, a};
    }
}

Channels segmentsAt(const std::vector<Segment>& segments, double t) {
    // The first segment whose right end is not below t, so a shared border belongs to the segment
    // on its left.
    const auto found = std::find_if(segments.begin(), segments.end(),
                                    [t](const Segment& s) { return t <= s.right; });
    const Segment& s = found == segments.end() ? segments.back() : *found;
    const double length = s.right - s.left;
    double middle = 0.5, pos = 0.5;
    // A segment of almost no length keeps both fractions at 0.5 rather than dividing by it.
    if (length >= Epsilon) {
        middle = (s.middle - s.left) / length;
        pos = std::clamp((t - s.left) / length, 0.0, 1.0);
    }
    // A middle at the segment's right end makes the curved factor's exponent
    // infinite: whatever a blending gives is kept within [0, 1].
    const double raw = factor(s.blend, middle, pos);
    // The comparison is false for NaN too, which thus becomes 0.
    const double f = raw >= 0 ? std::min(raw, 1.0) : 0.0;
    const Rgba& l = s.leftColour;
    const Rgba& r = s.rightColour;
    Rgba c;
    if (s.colouring == Colouring::Rgb) {
        c = {l.r + (r.r - l.r) * f, l.g + (r.g - l.g) * f, l.b + (r.b - l.b) * f,
             l.a + (r.a - l.a) * f};
    } else {
        const Hsv a = hsvOf(l), b = hsvOf(r);
        double h;
        if (s.colouring == Colouring::HsvCounterClockwise) {
            // The hue only increases here, passing 1 if need be: from 0.9 to 0.1 the way is 0.2,
            // and f = 0.75 gives 1.05, wrapped to 0.05. Equal hues go once round the whole wheel.
            // The clockwise case below is the mirror image.
            h = a.h < b.h ? a.h + (b.h - a.h) * f : a.h + (1 - (a.h - b.h)) * f;
            h = h > 1 ? h - 1 : h;
        } else {
            h = b.h < a.h ? a.h - (a.h - b.h) * f : a.h - (1 - (b.h - a.h)) * f;
            h = h < 0 ? h + 1 : h;
        }
        c = rgbOf({h, a.s + (b.s - a.s) * f, a.v + (b.v - a.v) * f}, l.a + (r.a - l.a) * f);
    }
    auto scaled = [](double channel) { return std::clamp(channel, 0.0, 1.0) * 255; };
    return {scaled(c.r), scaled(c.g), scaled(c.b), scaled(c.a)};
}

} // namespace

Message whyUnsound(const Gradient& g) {
    auto within = [](std::size_t n, std::size_t least) { return n >= least && n <= MaxParts; };
    auto unit = [](double x) { return std::isfinite(x) && x >= 0 && x <= 1; };
    switch (g.kind) {
    case Gradient::Kind::Even:
        // Only the number of colours is checked, as `opaque` masks out whatever lies above the low
        // 24 bits.
        return within(g.colours.size(), 1) ? Message() : Message(Says::GradientColours);
    case Gradient::Kind::Table:
        return within(g.colours.size(), 1) ? Message() : Message(Says::TableEntries);
    case Gradient::Kind::OkLab:
        if (!within(g.stops.size(), 2)) {
            return Message(Says::GradientStops);
        }
        if (g.stops.front().at != 0 || g.stops.back().at != 1) {
            return Message(Says::StopsRun);
        }
        for (std::size_t i = 0; i < g.stops.size(); ++i) {
            // Equal neighbouring places are allowed, as a hard edge; only a step backwards is
            // refused.
            if (!unit(g.stops[i].at) || (i > 0 && g.stops[i].at < g.stops[i - 1].at) ||
                g.stops[i].rgb > 0xffffff) {
                return Message(Says::StopsInOrder);
            }
        }
        return {};
    case Gradient::Kind::Segments:
        if (!within(g.segments.size(), 1)) {
            return Message(Says::GradientSegments);
        }
        if (g.segments.front().left != 0 || g.segments.back().right != 1) {
            return Message(Says::SegmentsRun);
        }
        for (std::size_t i = 0; i < g.segments.size(); ++i) {
            const Segment& s = g.segments[i];
            // Neighbours must share their border exactly, so there is neither gap nor overlap.
            // Segments of no length pass.
            if (!unit(s.left) || !unit(s.middle) || !unit(s.right) || s.middle < s.left ||
                s.right < s.middle || (i > 0 && s.left != g.segments[i - 1].right)) {
                return Message(Says::SegmentsFollow);
            }
            for (const Rgba& c : {s.leftColour, s.rightColour}) {
                if (!unit(c.r) || !unit(c.g) || !unit(c.b) || !unit(c.a)) {
                    return Message(Says::ChannelsUnit);
                }
            }
        }
        return {};
    }
    return Message(Says::NotAGradient);
}

std::uint32_t colourAt(const Gradient& g, double t) {
    const Channels c = channelsAt(g, t);
    // Halves round up, so 127.5 gives 128. The shifts below need each channel within 0 to 255, or
    // it would spill into its neighbour.
    auto byte = [](double channel) { return std::uint32_t(std::lround(channel)); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Channels channelsAt(const Gradient& g, double t) {
    // NaN is handled first because clamp would let it through, and the evaluators turn t into an
    // index.
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    switch (g.kind) {
    case Gradient::Kind::Even:
        return evenAt(g.colours, t);
    case Gradient::Kind::OkLab:
        return okLabAt(g.stops, t);
    case Gradient::Kind::Table:
        return tableAt(g.colours, t);
    case Gradient::Kind::Segments:
        return segmentsAt(g.segments, t);
    }
    return {0, 0, 0, 255};
}

double Turn::apply(double t) const {
    if (!turns()) {
        return t;
    }
    double u = t * double(repeat) + rotate;
    if (u != 0) {
        // With repeat 2, t = 0.75 gives 1.5 and wraps to 0.5, while t = 0.5 gives 1 and stays
        // there, the end of the first round. A u of exactly 0 is left out, so an unshifted
        // gradient still starts at its first colour.
        u = u - std::ceil(u) + 1; // into (0, 1]
    }
    return reverse ? 1 - u : u;
}

} // namespace kvirla::gradients
