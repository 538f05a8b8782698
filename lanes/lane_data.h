#pragma once

#include "family_id.h"

#include <array>
#include <cstdint>

namespace kvirla::lanes {

inline constexpr int Width = 4;
// Entries of the symmetric step's rotation tables, as in the engine.
inline constexpr int TableEntries = 100;

// Which map the lanes step: the family's id, which the AVX2 code reads as a
// plain word.
using LaneMap = families::Family;

// Sine and cosine of 256 places round the turn, and the polynomials of the
// rest, as the quilts' turn sines have them (families/quilt/turn_sine.h): each
// place's pair as the doubles nearest the engine's extended values, the
// coefficients as the doubles nearest its own.
struct TurnTable {
    std::array<double, 512> places{}; // place k: sin at 2k, cos at 2k + 1
    std::array<double, 4> sine{};     // of r^0, r^2, r^4, r^6, before the factor r
    std::array<double, 5> cosine{};   // of r^0 .. r^8
};

// What the AVX2 steps read and write: the pattern's values as doubles (a
// kept value is exactly a double), each lane's own (the lanes share the
// degree, the flags and the tables), and each lane's point and generator. The
// AVX2 code touches nothing else: no exception, no library call, so that
// all it runs is built for AVX2 and runs only where the processor has it.
struct LaneData {
    using Lanes = std::array<double, Width>;

    alignas(32) std::array<double, Width> x{};
    alignas(32) std::array<double, Width> y{};
    alignas(32) std::array<std::uint64_t, Width> seed{}; // 32-bit seeds
    unsigned liveMask = 0;                               // bit k: lane k has an orbit

    LaneMap map = LaneMap::Icon;
    std::int32_t degree = 0;
    bool reflect = false, skipRotateX = false, skipRotateY = false;
    alignas(32) Lanes lambda{}, alpha{}, beta{}, gamma{}, omega{};
    alignas(32) Lanes a11{}, a12{}, a21{}, a22{}, b1{}, b2{};
    std::array<double, TableEntries> cosTable{}, sinTable{};

    // A square quilt takes lambda .. omega as they are and v, m; a
    // hexagonal one the coefficients its map works out of them, and m.
    alignas(32) Lanes v{}, m{};
    alignas(32) Lanes own{}, other{}, turn{}, across{}, u{}, w{}, z{};
    const TurnTable* turnTable = nullptr;
};

// Where a point falls on a grid of width x height cells, row by row: column
// = x * ax + bx and row = y * ay + by, each a product and then a sum in
// double precision, so that every path finds the same cell.
struct CellMap {
    double ax = 0, bx = 0, ay = 0, by = 0;
    std::int32_t width = 0, height = 0;
};

// The cell's index, or -1 outside the grid (not a number too).
inline std::int64_t cellOf(const CellMap& m, double x, double y) {
    const double column = x * m.ax + m.bx;
    const double row = y * m.ay + m.by;
    if (!(column >= 0 && column < m.width && row >= 0 && row < m.height)) {
        return -1;
    }
    return std::int64_t(row) * m.width + std::int64_t(column);
}

// Where the lanes stopped: at step `step`, the lanes of `undecided` could not
// be sure of one of their kept values. Every other live lane has taken that
// step (its point is written); the undecided ones still stand before it.
struct LaneStop {
    int step;
    unsigned undecided; // 0: all the steps were taken
};

// Steps `from` .. `to` - 1 of every live lane, the points of step j going to
// x[j * Width + lane] and y[j * Width + lane]. Stops at the first step where
// a live lane's kept value is undecided. Needs AVX2 with FMA.
LaneStop advanceAvx2(LaneData& d, int from, int to, double* x, double* y);

// Cells counted while the lanes step, a lane step's worth (Width cells) at
// each step: cells[done .. n) into 16-bit counts, a negative cell skipped.
// A count that wraps to zero is listed in wrapped[0 .. wraps) for its owner
// to carry. Counting one block's cells during the next block's steps lets
// the counts' trips to memory overlap the steps' arithmetic.
struct Tally {
    const std::int64_t* cells = nullptr;
    int n = 0;
    int done = 0;
    std::uint16_t* counts = nullptr;
    std::int64_t* wrapped = nullptr;
    int wraps = 0;
};

// The same, each point's cell by `map` going to cells[j * Width + lane],
// and the tally's cells counted as the lanes go.
LaneStop advanceAvx2(LaneData& d, int from, int to, const CellMap& map, std::int64_t* cells,
                     Tally& tally);

// The same for colour by the orbit: the cells counted into a coloured grid,
// whose words hold a cell's 16-bit count low half and above it the low half
// of the sum of its hits' colour coordinates. Each hit adds 1 and its
// coordinate; a count that wraps to zero goes to countWraps and each sum
// that passes 65,535 to sumWraps, for the owner to carry.
struct ColouredTally {
    const std::int64_t* cells = nullptr;
    const std::uint8_t* coordinates = nullptr;
    int n = 0;
    int done = 0;
    std::uint32_t* packed = nullptr;
    std::int64_t* countWraps = nullptr;
    int countWrapCount = 0;
    std::int64_t* sumWraps = nullptr;
    int sumWrapCount = 0;
};

// Steps with each point written both as it is (to x and y, whose colour
// coordinates the caller works out) and as its cell, while the tally's hits
// are counted.
LaneStop advanceAvx2(LaneData& d, int from, int to, const CellMap& map, std::int64_t* cells,
                     double* x, double* y, ColouredTally& tally);

// One kept value on the lanes, for the tests and the fuzzer: the kept value
// of a*b + c*d + e*f summed left to right, or of a*b + c*d when `three` is
// false, by a step's first try or by its second, `thorough` one. `decided`
// is false where the lanes leave it to the x87 way.
struct KeptOnLanes {
    double value;
    bool decided;
};
KeptOnLanes keptSumAvx2(const double (&factors)[6], bool three, bool thorough);

// A quilt's value `a` of the lanes kept, decided only where it lies further
// than `bound` from a midpoint of the kept values (`bound` in units of
// 2^-52 of a's power, as the lanes' bounds are), or where it is `exact`.
KeptOnLanes keptValueAvx2(double a, double bound, bool exact);

} // namespace kvirla::lanes
