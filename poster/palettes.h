#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kvirla::poster {

// A gradient from sparse (0) to dense (1), given by evenly spaced stops.
struct Gradient {
    const char* name;
    std::vector<std::uint32_t> stops; // 0xffRRGGBB
};

const std::vector<Gradient>& gradients();

// The gradient of that name, or null.
const Gradient* findGradient(std::string_view name);

// The colour at t in [0, 1], interpolated between the two nearest stops.
std::uint32_t colourAt(const Gradient& gradient, double t);

} // namespace kvirla::poster
