#include "stops.h"

#include "oklab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvirla::gradients {

namespace {

// How finely a gradient is looked at to find its stops: a flam3 palette's
// 256 colours each get four looks.
constexpr int Samples = 1024;
// How far, in steps of a byte in any channel, the stops' mix may stray from
// a sample of the gradient.
constexpr int Within = 1;
// A change at one place larger than this is a hard step (GIMP's segments
// may end in another colour than the next begins with, or step halfway):
// two stops on one place keep it hard, where stops around it would smear it
// over a sample's width.
constexpr double HardStep = 0.02;

double distance(const OkLab& x, const OkLab& y) {
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}

std::uint32_t rgbOf(std::uint32_t argb) {
    return argb & 0xffffff;
}

// The largest difference of a channel between two colours, in bytes.
int bytesApart(std::uint32_t x, std::uint32_t y) {
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        most = std::max(most, std::abs(int(x >> shift & 0xff) - int(y >> shift & 0xff)));
    }
    return most;
}

// Where the gradient's parts meet, and GIMP's steps within a segment.
std::vector<double> edgesOf(const Gradient& g) {
    std::vector<double> edges;
    if (g.kind == Gradient::Kind::Segments) {
        for (std::size_t i = 0; i < g.segments.size(); ++i) {
            if (i > 0) {
                edges.push_back(g.segments[i].left);
            }
            if (g.segments[i].blend == Blend::Step) {
                edges.push_back(g.segments[i].middle);
            }
        }
    } else if (g.kind == Gradient::Kind::Table) {
        for (std::size_t i = 1; i < g.colours.size(); ++i) {
            edges.push_back(double(i) / double(g.colours.size()));
        }
    }
    return edges;
}

} // namespace

std::vector<Stop> editableStops(const Gradient& gradient) {
    if (gradient.kind == Gradient::Kind::OkLab) {
        return gradient.stops;
    }
    const auto rgbAt = [&](double t) { return rgbOf(colourAt(gradient, t)); };
    std::vector<Stop> stops = {{0, rgbAt(0)}, {1, rgbAt(1)}};
    std::vector<Stop> steps;
    for (const double at : edgesOf(gradient)) {
        const std::uint32_t before = rgbAt(std::nextafter(at, 0.0));
        const std::uint32_t after = rgbAt(std::nextafter(at, 1.0));
        if (at > 0 && at < 1 && distance(okLabFromRgb(before), okLabFromRgb(after)) > HardStep) {
            steps.push_back({at, before});
            steps.push_back({at, after});
        }
    }
    if (stops.size() + steps.size() <= MaxEditedStops) {
        stops.insert(stops.begin() + 1, steps.begin(), steps.end());
    }
    std::vector<std::uint32_t> rgb(Samples + 1);
    for (int i = 0; i <= Samples; ++i) {
        rgb[std::size_t(i)] = rgbAt(double(i) / Samples);
    }
    // Greedy: the sample farthest from the mix of the stops around it
    // becomes a stop, until none is off by more than a step of a byte or
    // the stops run out.
    while (stops.size() < MaxEditedStops) {
        int worst = Within;
        int worstAt = -1;
        // The stops' own OKLab, worked out once a round, not once a sample.
        std::vector<OkLab> labs;
        for (const Stop& stop : stops) {
            labs.push_back(okLabFromRgb(stop.rgb));
        }
        std::size_t k = 0;
        for (int i = 1; i < Samples; ++i) {
            const double t = double(i) / Samples;
            while (k + 2 < stops.size() && stops[k + 1].at <= t) {
                ++k;
            }
            const Stop& a = stops[k];
            const Stop& b = stops[k + 1];
            if (!(t > a.at && t < b.at)) {
                continue; // on a stop
            }
            const double f = (t - a.at) / (b.at - a.at);
            const OkLab& x = labs[k];
            const OkLab& y = labs[k + 1];
            const OkLab mixed{x.L + (y.L - x.L) * f, x.a + (y.a - x.a) * f, x.b + (y.b - x.b) * f};
            if (const int off = bytesApart(rgbFromOkLab(mixed), rgb[std::size_t(i)]); off > worst) {
                worst = off;
                worstAt = i;
            }
        }
        if (worstAt < 0) {
            break;
        }
        const Stop added{double(worstAt) / Samples, rgb[std::size_t(worstAt)]};
        stops.insert(std::upper_bound(stops.begin() + 1, stops.end() - 1, added.at,
                                      [](double t, const Stop& s) { return t < s.at; }),
                     added);
    }
    return stops;
}

Gradient gradientOfStops(std::vector<Stop> stops, std::string name) {
    Gradient g;
    g.kind = Gradient::Kind::OkLab;
    g.name = std::move(name);
    g.stops = std::move(stops);
    g.cyclic = g.stops.front().rgb == g.stops.back().rgb;
    return g;
}

std::vector<Stop> reversedStops(const std::vector<Stop>& stops) {
    std::vector<Stop> reversed(stops.rbegin(), stops.rend());
    for (Stop& s : reversed) {
        s.at = 1 - s.at;
    }
    return reversed;
}

std::vector<Stop> rotatedStops(const std::vector<Stop>& stops, double by) {
    const double shift = by - std::floor(by); // into [0, 1)
    if (shift == 0 || stops.size() < 2) {
        return stops;
    }
    // The new [0, shift) is the old [1 - shift, 1), the new [shift, 1] the
    // old [0, 1 - shift].
    const double join = 1 - shift;
    const std::uint32_t atJoin = rgbOf(colourAt(gradientOfStops(stops, {}), join));
    std::vector<Stop> rotated = {{0, atJoin}};
    for (const Stop& s : stops) {
        if (s.at > join) {
            rotated.push_back({std::clamp(s.at - join, 0.0, 1.0), s.rgb});
        }
    }
    for (const Stop& s : stops) {
        if (s.at < join) {
            rotated.push_back({std::clamp(s.at + shift, 0.0, 1.0), s.rgb});
        }
    }
    rotated.push_back({1, atJoin});
    // Rounding may put two neighbours a hair out of order; they are meant
    // to be where they were relative to each other.
    for (std::size_t i = 1; i < rotated.size(); ++i) {
        rotated[i].at = std::max(rotated[i].at, rotated[i - 1].at);
    }
    return rotated;
}

std::vector<Stop> stopsWithOneAt(const std::vector<Stop>& stops, double at, std::size_t& index) {
    at = std::clamp(at, 0.0, 1.0);
    const Stop added{at, rgbOf(colourAt(gradientOfStops(stops, {}), at))};
    std::vector<Stop> more = stops;
    // Between the ends, so that they stay the ends.
    auto place = std::upper_bound(more.begin() + 1, more.end() - 1, at,
                                  [](double t, const Stop& s) { return t < s.at; });
    index = std::size_t(place - more.begin());
    more.insert(place, added);
    return more;
}

std::vector<Stop> stopsWithOneMoved(const std::vector<Stop>& stops, std::size_t& index, double at) {
    if (index == 0 || index + 1 >= stops.size()) {
        return stops;
    }
    Stop stop = stops[index];
    stop.at = std::clamp(at, 0.0, 1.0);
    if (stop.at == stops[index].at) {
        return stops;
    }
    std::vector<Stop> moved = stops;
    moved.erase(moved.begin() + std::ptrdiff_t(index));
    // Onto stops on one place, it comes to lie on the side it came from, so
    // that the colours on either side of a hard step stay where they were.
    auto place = stop.at < stops[index].at
                     ? std::upper_bound(moved.begin() + 1, moved.end() - 1, stop.at,
                                        [](double t, const Stop& s) { return t < s.at; })
                     : std::lower_bound(moved.begin() + 1, moved.end() - 1, stop.at,
                                        [](const Stop& s, double t) { return s.at < t; });
    index = std::size_t(place - moved.begin());
    moved.insert(place, stop);
    return moved;
}

} // namespace kvirla::gradients
