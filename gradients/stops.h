#pragma once

#include "gradient.h"

#include <string>
#include <vector>

namespace kvirla::gradients {

// A gradient as a person edits it: stops on [0, 1], mixed in OKLab, the
// first at 0 and the last at 1. Each edit returns new stops and leaves the
// old ones be, so that a step of undo is the stops before it.

// The stops that draw `gradient`: its own where it is made of stops;
// otherwise few enough to handle (at most MaxEditedStops): two on one place
// at each hard step, then each where the stops' mix strays furthest from
// the gradient, until it is within a step of a byte at every one of the
// gradient's samples or the stops run out. GIMP's transparency is not kept:
// stops are opaque.
std::vector<Stop> editableStops(const Gradient& gradient);

inline constexpr std::size_t MaxEditedStops = 64;

// A gradient of our kind from edited stops, called `name`.
Gradient gradientOfStops(std::vector<Stop> stops, std::string name);

// The stops mirrored: what was at t is at 1 - t.
std::vector<Stop> reversedStops(const std::vector<Stop>& stops);

// The gradient shifted by `by` (a fraction of a round, either way) along
// [0, 1], what falls off one end coming in at the other: the colour at t is
// the old one at t - by. New end stops take the colour where the ends now
// join, so a gradient whose ends differ gets a hard step there.
std::vector<Stop> rotatedStops(const std::vector<Stop>& stops, double by);

// A stop added at `at` in the colour the stops already have there: the
// gradient looks the same until the new stop is moved or recoloured.
// Returns the stops and, in `index`, where the new one is.
std::vector<Stop> stopsWithOneAt(const std::vector<Stop>& stops, double at, std::size_t& index);

// A stop moved to `at`, past its neighbours if it goes that far; `index`
// follows it. The end stops stay at 0 and 1, and the others between them.
std::vector<Stop> stopsWithOneMoved(const std::vector<Stop>& stops, std::size_t& index, double at);

} // namespace kvirla::gradients
