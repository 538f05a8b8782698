#include "keyframe_path.h"

#include <algorithm>
#include <cmath>

namespace kvirla::film {

namespace {

// The slope at a keyframe from the steps either side of it: none where the
// value turns there (or stands), else their harmonic mean, at most twice
// the smaller step, which keeps each piece within its two keyframes.
long double slope(long double in, long double out) {
    if (in * out <= 0) {
        return 0;
    }
    return 2 * in * out / (in + out);
}

std::uint32_t smoothColour(const std::uint32_t* before, std::uint32_t a, std::uint32_t b,
                           const std::uint32_t* after, long double t) {
    std::uint32_t rgb = 0xff000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const auto channel = [shift](std::uint32_t c) {
            return (long double)((c >> shift) & 0xff);
        };
        const long double p = before ? channel(*before) : 0, q = after ? channel(*after) : 0;
        const long double c =
            smoothBetween(before ? &p : nullptr, channel(a), channel(b), after ? &q : nullptr, t);
        rgb |= std::uint32_t(std::clamp(std::lround(double(c)), 0L, 255L)) << shift;
    }
    return rgb;
}

} // namespace

long double smoothBetween(const long double* before, long double a, long double b,
                          const long double* after, long double t) {
    const long double d = b - a;
    // At an end of the film, the piece's own step: it leaves straight.
    const long double m0 = before ? slope(a - *before, d) : d;
    const long double m1 = after ? slope(d, *after - b) : d;
    return a + t * (m0 + t * ((3 * d - 2 * m0 - m1) + t * (m0 + m1 - 2 * d)));
}

Values along(const std::vector<Values>& keys, const Place& place, bool loop, Path path) {
    const Values& a = keys[place.from];
    const Values& b = keys[place.to];
    if (place.t == 0 || path == Path::Linear || keys.size() < 3) {
        return between(a, b, place.t);
    }
    const std::size_t n = keys.size();
    // The keyframes before a and after b, round the loop where there is one.
    const Values* before = place.from > 0 ? &keys[place.from - 1] : loop ? &keys[n - 1] : nullptr;
    const Values* after = place.to + 1 < n ? &keys[place.to + 1] : loop ? &keys[0] : nullptr;
    const long double t = place.t;
    const auto smooth = [&](auto field) {
        const long double p = before ? field(*before) : 0, q = after ? field(*after) : 0;
        return smoothBetween(before ? &p : nullptr, field(a), field(b), after ? &q : nullptr, t);
    };
    Values v = a;
    for (std::size_t i = 0; i < v.reals.size() && i < b.reals.size(); ++i) {
        v.reals[i] = Real6::keep(smooth([i](const Values& k) { return k.reals[i]; })).value();
    }
    v.gamma = double(smooth([](const Values& k) { return (long double)k.gamma; }));
    v.brightness = double(smooth([](const Values& k) { return (long double)k.brightness; }));
    v.background = smoothColour(before ? &before->background : nullptr, a.background, b.background,
                                after ? &after->background : nullptr, t);
    v.colour = smoothColour(before ? &before->colour : nullptr, a.colour, b.colour,
                            after ? &after->colour : nullptr, t);
    if (a.framedByView && b.framedByView) {
        // The width on the logarithm of the width, smooth across keyframes
        // and never past either end of its piece; the centre then moves with
        // the share of the width lost, as on a straight path, so that the
        // view shrinks or grows about the one point both ends show in the
        // same place: what a zoom goes to stays in frame. A piece that keeps
        // its width pans on the cubic of time.
        const auto logWidth = [](const Values& k) {
            return k.framedByView ? std::log((long double)k.view.width) : 0.0L;
        };
        const long double w0 = a.view.width, w1 = b.view.width;
        const bool framed = (!before || before->framedByView) && (!after || after->framedByView);
        v.view.width =
            w0 == w1 ? a.view.width
                     : double(std::exp(framed ? smooth(logWidth)
                                              : logWidth(a) + (logWidth(b) - logWidth(a)) * t));
        const long double s = w0 == w1 ? t : (w0 - v.view.width) / (w0 - w1);
        v.view.centreX = double(a.view.centreX + (b.view.centreX - a.view.centreX) * s);
        v.view.centreY = double(a.view.centreY + (b.view.centreY - a.view.centreY) * s);
    }
    return v;
}

} // namespace kvirla::film
