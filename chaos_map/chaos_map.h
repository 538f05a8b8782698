#pragma once

#include "engine_state.h"
#include "parameters.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvirla::chaosmap {

// A map of the parameter plane: two of the mode's values swept over a range
// each, every cell the search's judgement of that parameter set on the exact
// engine, on a shorter orbit. It shows where the orbits escape, settle or are
// chaotic before a slider is moved there.

struct Axis {
    ParameterName name = ParameterName::Lambda;
    long double from = 0;         // at the left, or at the bottom
    long double to = 0;           // at the right, or at the top
    std::string fromText, toText; // as given: they read back as the same ends
};

struct Request {
    Axis across; // columns, left to right
    Axis up;     // rows, bottom to top
    int columns = DefaultCells;
    int rows = DefaultCells;

    static constexpr int DefaultCells = 256;
};

inline constexpr int MaxCells = 2048;
// The judgement's orbit for a cell: shorter than the search's, as a map has
// tens of thousands of cells.
inline constexpr int MapTransientSteps = 200;
inline constexpr int MapMeasuredSteps = 1000;

enum class Outcome : std::uint8_t { Escaping, Settled, Chaotic };

struct Cell {
    Outcome outcome = Outcome::Escaping;
    float lyapunov = 0;  // bits per step
    float dimension = 0; // correlation dimension, where the orbit covers enough
};

// "lambda=-2.8:-1.8,alpha=1:3": two different real values of the mode
// (icon: lambda, alpha, beta, gamma, omega; symmetric: a11 ... b2), each
// over a range of finite decimals from its first value to a larger second.
// Returns why the text is refused (one line of English), or an empty string.
std::string parseAxes(std::string_view text, bool iconMode, Request& request);

// Whether the state's map takes the icon's values and, without chance, is
// judged and coloured by its exponent: an icon or a quilt.
bool takesIconValues(const EngineState& s);
// "WxH", each 2 to MaxCells.
std::string parseCells(std::string_view text, int& columns, int& rows);
// The text that reads back as the same axes, and cells.
std::string axesText(const Request& request);
std::string cellsText(const Request& request);

// The value of an axis at the centre of cell `index` of `count`.
long double valueAt(const Axis& axis, int index, int count);
// The state a cell judges: `base` with the two values set as a typed value
// is kept.
EngineState cellState(const EngineState& base, const Request& request, int column, int row);

// Judges one parameter set.
Cell judge(const EngineState& state);

struct Progress {
    std::atomic<std::uint64_t> done{0}; // cells judged
    std::atomic<bool> cancel{false};
};

// Every cell, row by row from the top, on `threads` threads. The same cells
// for any number of threads; none when cancelled.
std::vector<Cell> draw(const EngineState& base, const Request& request, int threads,
                       Progress& progress);

// The map's picture, a pixel a cell (0xffRRGGBB, row by row from the top):
// escaping black, settled in blues, chaotic from red to yellow by the
// exponent (icons) or the dimension (symmetric patterns, whose exponent does
// not decide). The base's own values, where they lie on the map, are marked
// by a cross, unless a window marks them itself.
std::vector<std::uint32_t> picture(const std::vector<Cell>& cells, const Request& request,
                                   const EngineState& base, bool markBase = true);

// Where the base's values lie: the cell, or none outside the ranges.
std::optional<std::pair<int, int>> cellOf(const EngineState& base, const Request& request);

} // namespace kvirla::chaosmap
