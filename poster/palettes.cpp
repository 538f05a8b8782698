/*
 * Holds the built-in gradients and turns a place in one into an opaque colour. Lookups hand out
 * pointers into a single static list, so a found gradient stays valid while the program runs.
 */
#include "palettes.h"

#include <algorithm>
#include <cmath>

namespace kvirla::poster {

const std::vector<Gradient>& gradients() {
    // Each runs from a colour that still shows on black to the colour of the
    // densest cells, so faint arms stay visible and centres stay light.
    static const std::vector<Gradient> list = {
        {"fire", {0xff5a0a00, 0xffb0200a, 0xffe8600c, 0xfff8b02a, 0xffffe890, 0xffffffff}},
        {"ice", {0xff0a1a5a, 0xff1f4fa8, 0xff3c94d8, 0xff8cd4f0, 0xffe4f8ff}},
        {"aurora", {0xff2a0a5e, 0xff1f5fa0, 0xff18a88a, 0xff7ed85a, 0xfff2f07a}},
        {"rainbow",
         {0xff6a1fb0, 0xff2040e0, 0xff10b0d0, 0xff30c040, 0xfff0e020, 0xfff08010, 0xffe02020}},
        {"grey", {0xff303030, 0xffffffff}},
    };
    return list;
}

const Gradient* findGradient(std::string_view name) {
    const auto& list = gradients();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Gradient& g) { return name == g.name; });
    return found == list.end() ? nullptr : &*found;
}

std::uint32_t colourAt(const Gradient& gradient, double t) {
    const std::size_t last = gradient.stops.size() - 1;
    const double position = std::clamp(t, 0.0, 1.0) * double(last);
    // The cap keeps below + 1 inside the stops at t = 1: with five stops the position is 4, below
    // is 3 and f is 1, which gives the last stop exactly. A gradient needs at least two stops.
    const std::size_t below = std::min(std::size_t(position), last - 1);
    const double f = position - double(below);
    const std::uint32_t a = gradient.stops[below], b = gradient.stops[below + 1];
    std::uint32_t rgb = 0xff000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xff, cb = (b >> shift) & 0xff;
        // Each channel is blended apart and stays within 0 to 255, so none spills into its
        // neighbour: 0x30 to 0xff halfway is 151.5, rounded to 152.
        rgb |= std::uint32_t(std::lround(ca + (cb - ca) * f)) << shift;
    }
    return rgb;
}

} // namespace kvirla::poster
