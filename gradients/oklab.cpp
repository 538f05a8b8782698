/*
 * Converts colours between 0xRRGGBB and OKLab by way of linear light. The way there undoes the
 * sRGB curve, mixes the channels with one matrix, takes cube roots and applies a second matrix;
 * the way back runs the inverse steps in reverse order. The constants of both directions belong
 * together and cannot be changed singly.
 */
#include "oklab.h"

#include <algorithm>
#include <cmath>

namespace kvirla::gradients {

double linearFromSrgb(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double srgbFromLinear(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

OkLab okLabFromRgb(std::uint32_t rgb) {
    const double r = linearFromSrgb(double((rgb >> 16) & 0xff) / 255);
    const double g = linearFromSrgb(double((rgb >> 8) & 0xff) / 255);
    const double b = linearFromSrgb(double(rgb & 0xff) / 255);
    // Black and white both come through: the weights in each row add up to about 1, so equal
    // channels give equal l, m and s, and a and b near 0.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Encoded encodedFromOkLab(const OkLab& lab) {
    const double l = lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    const double m = lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    const double s = lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    const double linear[3] = {
        4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
        -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
        -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3,
    };
    double out[3];
    for (int i = 0; i < 3; ++i) {
        // Colours mixed in OKLab can fall outside sRGB, so each channel is clipped while still
        // linear.
        const double encoded = srgbFromLinear(std::clamp(linear[i], 0.0, 1.0));
        // The curve can round to just above 1, so this second clamp keeps the result within 0 to
        // 255.
        out[i] = std::clamp(encoded, 0.0, 1.0) * 255;
    }
    return {out[0], out[1], out[2]};
}

std::uint32_t rgbFromOkLab(const OkLab& lab) {
    const Encoded e = encodedFromOkLab(lab);
    std::uint32_t rgb = 0;
    for (const double c : {e.r, e.g, e.b}) {
        // Rounds to the nearest byte, so 127.6 becomes 128. A value above 255 would spill into the
        // channel beside it; the clamps in encodedFromOkLab() prevent that.
        rgb = rgb << 8 | std::uint32_t(std::lround(c));
    }
    return rgb;
}

} // namespace kvirla::gradients
