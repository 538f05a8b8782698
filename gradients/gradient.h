#pragma once

#include "message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::gradients {

// A colour with its channels from 0 to 1, as a gradient file gives it:
// sRGB-encoded, alpha straight.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Rgba&) const = default;
};

// How a segment of a GIMP gradient moves from its left colour to its right,
// and in which space: the kinds GIMP defines, evaluated by its formulas.
enum class Blend { Linear, Curved, Sine, SphereIncreasing, SphereDecreasing, Step };
enum class Colouring { Rgb, HsvCounterClockwise, HsvClockwise };

struct Segment {
    double left = 0, middle = 0.5, right = 1;
    Rgba leftColour, rightColour;
    Blend blend = Blend::Linear;
    Colouring colouring = Colouring::Rgb;
    bool operator==(const Segment&) const = default;
};

// A colour at a place of its own on [0, 1].
struct Stop {
    double at = 0;
    std::uint32_t rgb = 0; // 0xRRGGBB
    bool operator==(const Stop&) const = default;
};

// A gradient from 0 to 1 of whichever kind its source defines. Each kind is
// evaluated as its source evaluates it, so that a file shows here as it
// shows where it was made.
struct Gradient {
    enum class Kind {
        Even,     // colours at evenly spaced places, mixed in sRGB bytes
        OkLab,    // stops at their places, mixed in OKLab
        Table,    // n colours, each taking an nth of [0, 1] (flam3 palettes, .map files)
        Segments, // GIMP's segments
    };
    Kind kind = Kind::Even;
    // What --palette took to find it: one of ours by its word, "flam3:12",
    // "gimp:Sunrise", a file's path.
    std::string name;
    // Whether its name alone brings it back. Only the gradients that recipes
    // have always named without their colours: what a recipe stored then
    // must draw the same now.
    bool byName = false;
    bool cyclic = false; // its two ends meet, for colour that wraps

    std::vector<std::uint32_t> colours; // Even and Table: 0xRRGGBB
    std::vector<Stop> stops;            // OkLab: at least two, the first at 0, the last at 1
    std::vector<Segment> segments;      // Segments: contiguous from 0 to 1

    // The same colours, whatever the gradient is called.
    bool sameColours(const Gradient& other) const {
        return kind == other.kind && colours == other.colours && stops == other.stops &&
               segments == other.segments;
    }
};

// The most stops, table entries or segments a gradient may have: a flam3
// palette has 256, GIMP's largest gradients a few dozen segments.
inline constexpr std::size_t MaxParts = 4096;

// Why the gradient cannot be drawn, or no message:
// its parts within MaxParts, finite, in order, covering [0, 1]. Every
// gradient read from outside is checked by it before use.
Message whyUnsound(const Gradient& gradient);

// The colour at t in [0, 1] (clamped): 0xAARRGGBB, the alpha 255 but where a
// GIMP gradient is transparent.
std::uint32_t colourAt(const Gradient& gradient, double t);

// The same colour before its rounding to bytes: each channel, alpha too,
// from 0 to 255, so that a picture of 16 bits a channel moves through the
// gradient in finer steps than its stops' bytes. colourAt rounds these.
struct Channels {
    double r = 0, g = 0, b = 0, a = 255;
};
Channels channelsAt(const Gradient& gradient, double t);

// What turns a gradient on the colour coordinate before it is looked up:
// repeat it `repeat` times over [0, 1], shift it by `rotate` (a fraction of
// one round, as a hue rotation turns a colour wheel), then reverse it.
struct Turn {
    bool reverse = false;
    double rotate = 0; // -1 to 1
    int repeat = 1;    // 1 to MaxRepeat

    bool turns() const { return reverse || rotate != 0 || repeat != 1; }
    // t in [0, 1] to the place looked up. Without a turn, t itself; with
    // one, a place past an end wraps round, and a round ends at 1, not 0, so
    // the densest pixels still show the gradient's last colour.
    double apply(double t) const;
    bool operator==(const Turn&) const = default;
};

inline constexpr int MaxRepeat = 64;

} // namespace kvirla::gradients
