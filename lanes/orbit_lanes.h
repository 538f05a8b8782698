#pragma once

#include "engine_state.h"
#include "lane_data.h"

#include <array>
#include <cstdint>
#include "message.h"

#include <string>

namespace kvirla::lanes {

// Up to four orbits of one pattern (an icon, a symmetric pattern or a
// quilt), followed side by side in AVX2 lanes:
// exactly the points the engine's own steps give each of them, from the
// same state. A lane's step that the lanes cannot be sure of is taken by the
// engine itself, which raises the engine's errors too: such a lane stops
// there and tells where and why.
//
// Needs AVX2 with FMA (see available()). Every orbit loaded shares the
// degree, the flags and the tables of the pattern given at construction; its
// point and its generator are its own, and so are its real values (lambda
// ... omega, a11 ... b2) once loadValues() has given it them.
class OrbitLanes {
public:
    explicit OrbitLanes(const EngineState& pattern);

    // The lane's point and generator from `s`, or as given: a point kept as
    // the engine keeps one, a 32-bit generator.
    void load(int lane, const EngineState& s);
    void load(int lane, double x, double y, std::uint32_t seed);
    // The lane's real values from `s`, which must agree with the pattern in
    // everything else that a step reads.
    void loadValues(int lane, const EngineState& s);
    void empty(int lane);
    bool live(int lane) const { return (data_.liveMask >> lane) & 1u; }

    // The lane's generator as it stands.
    std::uint32_t seed(int lane) const { return std::uint32_t(data_.seed[std::size_t(lane)]); }

    // The state the lane's orbit has reached, as the engine's steps leave
    // it: its point, NextX and NextY, the generator and the loop counter.
    EngineState state(int lane) const;

    // Advances every live lane by `steps` steps, the points of step j going
    // to x[j * Width + lane] and y[j * Width + lane]. A lane whose step fails
    // stops; its points from that step on are not its orbit's.
    void advance(int steps, double* x, double* y);

    // The same, each point's cell by `map` going to cells[j * Width + lane],
    // and the tally's cells counted as the lanes step; what is left of them
    // when the steps end is the caller's to count.
    void advance(int steps, const CellMap& map, std::int64_t* cells, Tally& tally);
    void advance(int steps, const CellMap& map, std::int64_t* cells) {
        Tally none;
        advance(steps, map, cells, none);
    }

    // The same with each point written both as it is and as its cell, and
    // a coloured tally's hits counted as the lanes step.
    void advance(int steps, const CellMap& map, std::int64_t* cells, double* x, double* y,
                 ColouredTally& tally);

    // The step at which a lane failed in the last advance, or -1.
    int failedStep(int lane) const { return failedStep_[std::size_t(lane)]; }
    const Message& error(int lane) const { return errors_[std::size_t(lane)]; }

    // Lane steps taken so far, and those of them the engine took itself.
    std::uint64_t laneSteps() const { return laneSteps_; }
    std::uint64_t fallbacks() const { return fallbacks_; }

private:
    bool quilt() const {
        return data_.map == LaneMap::SquareQuilt || data_.map == LaneMap::HexQuilt;
    }
    // A quilt lane's values beside lambda .. omega: its m and v, and a
    // hexagonal quilt's coefficients.
    void setQuiltValues(int lane, const EngineState& s);
    bool exactStep(int lane);
    // Runs the lanes' steps, taking the undecided ones with the engine and
    // handing each of their points to `write(step, lane)`.
    template <typename Run, typename Write> void advanceWith(int steps, Run run, Write write);

    // The engine's steps for the lanes, with the real values of lane
    // valuesHeld_: of every lane until one has values of its own.
    static constexpr int EveryLane = -1, NoLane = -2;
    EngineState pattern_;
    int valuesHeld_ = EveryLane;
    LaneData data_;
    std::array<int, Width> failedStep_{};
    std::array<Message, Width> errors_;
    std::uint64_t laneSteps_ = 0;
    std::uint64_t fallbacks_ = 0;
};

} // namespace kvirla::lanes
