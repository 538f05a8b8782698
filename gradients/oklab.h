#pragma once

#include <cstdint>

namespace kvirla::gradients {

// Björn Ottosson's OKLab, in which equal steps look about equally far apart:
// gradients of our own are mixed in it, so that no stretch between two stops
// looks muddy or jumps in brightness.
struct OkLab {
    double L = 0, a = 0, b = 0;
};

// sRGB channels 0 to 1 and linear light, by the sRGB standard's curve.
double linearFromSrgb(double c);
double srgbFromLinear(double c);

OkLab okLabFromRgb(std::uint32_t rgb); // 0xRRGGBB
// Back to 0xRRGGBB; a colour outside sRGB is clipped channel by channel.
std::uint32_t rgbFromOkLab(const OkLab& lab);

// The same before the rounding to bytes: red, green and blue from 0 to 255.
struct Encoded {
    double r = 0, g = 0, b = 0;
};
Encoded encodedFromOkLab(const OkLab& lab);

} // namespace kvirla::gradients
