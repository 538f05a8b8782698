#pragma once

#include "timeline.h"
#include "values.h"

#include <vector>

namespace kvirla::film {

// How the values travel through the keyframes: on straight lines from each
// to the next, turning sharply at each; or on a smooth path through all of
// them.
//
// The smooth path is a monotone cubic (Fritsch and Carlson's Hermite
// spline) for each value on its own: it passes through every keyframe, its
// slope runs on without a break across each, and between two keyframes a
// value never leaves the range of those two. That last is why not a
// Catmull-Rom spline, which overshoots: a chaotic map a little past its
// keyframes' values may escape, or settle, where no keyframe did; here a
// frame only ever draws values between two keyframes that drew.
enum class Path { Linear, Smooth };

// The values of the frame at `place` of a film through `keys` (all of one
// mode). On a keyframe (t = 0) exactly that keyframe's values. With
// `loop`, the path comes round from the last keyframe to the first with
// the same slope it leaves the first with.
Values along(const std::vector<Values>& keys, const Place& place, bool loop, Path path);

// One value `t` of the way from a to b on the monotone cubic, with the
// values of the keyframes before a and after b where there are any.
long double smoothBetween(const long double* before, long double a, long double b,
                          const long double* after, long double t);

} // namespace kvirla::film
