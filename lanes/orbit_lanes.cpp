/*
 * Steps up to four orbits side by side with AVX2 and hands a single lane's step to the scalar
 * engine wherever the lanes cannot be sure of a kept value. The constructor spreads one pattern
 * over all lanes, loadValues gives a lane its own parameters, and load gives it a point and seed
 * and makes it live. Each advance runs the lanes until they stop, settles the undecided ones
 * through exactStep and resumes. LaneData holds the true position of every lane, while pattern_
 * doubles as the engine's scratch state, with valuesHeld_ telling whose parameters it holds.
 */
#include "orbit_lanes.h"

#include "family.h"
#include "quilt_map.h"

#include <bit>
#include <limits>

namespace kvirla::lanes {

// The constructor indexes the pattern's rotation tables by the lanes' table size, so the two sizes
// must agree.
static_assert(TableEntries == RotationTableSize);

namespace {

// The real values a lane may hold of its own, as the engine and the lanes
// name them.
struct OwnValue {
    Real6 EngineState::*engine;
    LaneData::Lanes LaneData::*lanes;
};
// Filling, loading, reading back and engine stepping all walk this one table, so a value missing
// here would reach none of them.
constexpr OwnValue OwnValues[] = {
    {&EngineState::Lambda, &LaneData::lambda}, {&EngineState::Alpha, &LaneData::alpha},
    {&EngineState::Beta, &LaneData::beta},     {&EngineState::Gamma, &LaneData::gamma},
    {&EngineState::Omega, &LaneData::omega},   {&EngineState::A11, &LaneData::a11},
    {&EngineState::A12, &LaneData::a12},       {&EngineState::A21, &LaneData::a21},
    {&EngineState::A22, &LaneData::a22},       {&EngineState::B1, &LaneData::b1},
    {&EngineState::B2, &LaneData::b2},
};

// The quilts' turn sines as the lanes take them: the doubles nearest the
// engine's places and coefficients.
const TurnTable& turnTable() {
    // Built once, on first use, and never destroyed before exit, so the pointer kept in LaneData
    // stays valid. Sine and cosine interleave: place 3 lies at entries 6 and 7.
    static const TurnTable table = [] {
        using namespace quilts::turn_detail;
        TurnTable t;
        for (std::size_t k = 0; k < Places.size(); ++k) {
            t.places[2 * k] = static_cast<double>(Places[k].sin);
            t.places[2 * k + 1] = static_cast<double>(Places[k].cos);
        }
        t.sine = {static_cast<double>(Sine0), static_cast<double>(Sine1), Sine2, Sine3};
        t.cosine = {Cosine0, static_cast<double>(Cosine1), Cosine2, Cosine3, Cosine4};
        return t;
    }();
    return table;
}

} // namespace

// Needs d.map set beforehand, since only a hexagonal quilt goes on to the derived coefficients.
void OrbitLanes::setQuiltValues(int lane, const EngineState& s) {
    const auto k = std::size_t(lane);
    LaneData& d = data_;
    d.m[k] = s.QuiltM;
    d.v[k] = s.QuiltV.asDouble();
    if (d.map != LaneMap::HexQuilt) {
        return;
    }
    quilts::HexValues c;
    try {
        c = quilts::hexValues(s);
    } catch (const FloatingPointError&) {
        // Values whose coefficients the engine cannot keep: not a number
        // leaves every step of the lane undecided, and the engine's own
        // step then fails as it should.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        c = {nan, nan, nan, nan, nan, nan, nan, double(s.QuiltM)};
    }
    d.own[k] = c.own;
    d.other[k] = c.other;
    d.turn[k] = c.turn;
    d.across[k] = c.across;
    d.u[k] = c.u;
    d.w[k] = c.w;
    d.z[k] = c.z;
}

OrbitLanes::OrbitLanes(const EngineState& pattern) : pattern_(pattern) {
    LaneData& d = data_;
    d.map = families::familyOf(pattern);
    d.degree = pattern.Degree;
    for (const OwnValue& v : OwnValues) {
        (d.*v.lanes).fill((pattern.*v.engine).asDouble());
    }
    if (quilt()) {
        d.turnTable = &turnTable();
        for (int lane = 0; lane < Width; ++lane) {
            setQuiltValues(lane, pattern);
        }
    }
    // Only exactly 1 reflects, whereas any nonzero value sets the skip flags.
    d.reflect = pattern.Reflect == 1;
    d.skipRotateX = pattern.SkipRotateX != 0;
    d.skipRotateY = pattern.SkipRotateY != 0;
    for (std::size_t k = 0; k < d.cosTable.size(); ++k) {
        d.cosTable[k] = pattern.CosTable[k].asDouble();
        d.sinTable[k] = pattern.SinTable[k].asDouble();
    }
    // -1 stands for no failure, because 0 is a real step.
    failedStep_.fill(-1);
}

void OrbitLanes::loadValues(int lane, const EngineState& s) {
    for (const OwnValue& v : OwnValues) {
        (data_.*v.lanes)[std::size_t(lane)] = (s.*v.engine).asDouble();
    }
    if (quilt()) {
        setQuiltValues(lane, s);
    }
    // pattern_ no longer matches this lane, so its next exactStep must copy the values again. If
    // pattern_ holds lane 2 and lane 1 is loaded, the mark stays, as lane 2 is unchanged.
    if (valuesHeld_ == lane || valuesHeld_ == EveryLane) {
        valuesHeld_ = NoLane;
    }
}

void OrbitLanes::load(int lane, const EngineState& s) {
    load(lane, s.X.asDouble(), s.Y.asDouble(), s.RandSeed);
}

void OrbitLanes::load(int lane, double x, double y, std::uint32_t seed) {
    const auto k = std::size_t(lane);
    data_.x[k] = x;
    data_.y[k] = y;
    data_.seed[k] = seed;
    data_.liveMask |= 1u << lane;
    failedStep_[k] = -1;
    errors_[k] = {};
}

void OrbitLanes::empty(int lane) {
    // Only the live bit goes; the point and seed remain, so state() can still read them.
    data_.liveMask &= ~(1u << lane);
}

EngineState OrbitLanes::state(int lane) const {
    const auto k = std::size_t(lane);
    EngineState s = pattern_;
    for (const OwnValue& v : OwnValues) {
        (s.*v.engine).setKept((data_.*v.lanes)[k]);
    }
    s.X.setKept(data_.x[k]);
    s.Y.setKept(data_.y[k]);
    s.NextX = s.X;
    s.NextY = s.Y;
    s.RandSeed = std::uint32_t(data_.seed[k]);
    // The lanes keep no loop counter, so it is rebuilt from the degree: degree 5 gives 4.
    if (data_.map == LaneMap::Icon && data_.degree >= 2) {
        s.LoopCounter = data_.degree - 1;
    }
    return s;
}

// The engine's own step for one lane, from where the lane stands.
bool OrbitLanes::exactStep(int lane) {
    const auto k = std::size_t(lane);
    EngineState& s = pattern_;
    // The copy is skipped when pattern_ already has this lane's values, which relies on a step
    // leaving them unchanged.
    if (valuesHeld_ != EveryLane && valuesHeld_ != lane) {
        for (const OwnValue& v : OwnValues) {
            (s.*v.engine).setKept((data_.*v.lanes)[k]);
        }
        valuesHeld_ = lane;
    }
    // Point and seed are set on every call, so nothing of another lane's step, or of one that
    // threw halfway, carries over.
    s.X.setKept(data_.x[k]);
    s.Y.setKept(data_.y[k]);
    s.RandSeed = std::uint32_t(data_.seed[k]);
    try {
        families::visitFamily(data_.map,
                              [&]<families::Family F>() { families::StepperOf<F>(s).advance(s); });
    } catch (const FloatingPointError& e) {
        errors_[k] = e.message();
        return false;
    }
    // Reached only when the step succeeded; a failed lane still stands before the step that threw.
    data_.x[k] = s.X.asDouble();
    data_.y[k] = s.Y.asDouble();
    data_.seed[k] = s.RandSeed;
    return true;
}

template <typename Run, typename Write>
void OrbitLanes::advanceWith(int steps, Run run, Write write) {
    failedStep_.fill(-1);
    // Counted up front: 3 live lanes over 100 steps add 300, even if one of them fails midway.
    laneSteps_ += std::uint64_t(std::popcount(data_.liveMask)) * std::uint64_t(steps);
    int from = 0;
    while (from < steps) {
        const LaneStop stop = run(from);
        if (stop.undecided == 0) {
            break;
        }
        for (int lane = 0; lane < Width; ++lane) {
            if (((stop.undecided >> lane) & 1u) == 0) {
                continue;
            }
            ++fallbacks_;
            if (!exactStep(lane)) {
                failedStep_[std::size_t(lane)] = stop.step;
                // The failed lane drops out while the others go on; its entry for this step is not
                // written here.
                empty(lane);
                continue;
            }
            write(stop.step, lane);
        }
        // The decided lanes have already taken this step, so running it again would move them
        // twice. With 100 steps and a stop at 40 the next run starts at 41; a stop at 99 ends the
        // loop.
        from = stop.step + 1;
    }
}

void OrbitLanes::advance(int steps, double* x, double* y) {
    advanceWith(
        steps, [&](int from) { return advanceAvx2(data_, from, steps, x, y); },
        [&](int step, int lane) {
            x[step * Width + lane] = data_.x[std::size_t(lane)];
            y[step * Width + lane] = data_.y[std::size_t(lane)];
        });
}

void OrbitLanes::advance(int steps, const CellMap& map, std::int64_t* cells, double* x, double* y,
                         ColouredTally& tally) {
    advanceWith(
        steps, [&](int from) { return advanceAvx2(data_, from, steps, map, cells, x, y, tally); },
        [&](int step, int lane) {
            x[step * Width + lane] = data_.x[std::size_t(lane)];
            y[step * Width + lane] = data_.y[std::size_t(lane)];
            // The cell comes from the point after the engine's step, and is -1 if that falls
            // outside the grid.
            cells[step * Width + lane] =
                cellOf(map, data_.x[std::size_t(lane)], data_.y[std::size_t(lane)]);
        });
}

void OrbitLanes::advance(int steps, const CellMap& map, std::int64_t* cells, Tally& tally) {
    // The tally is passed by reference, so a run resumed after a stop carries on from its done
    // count.
    advanceWith(
        steps, [&](int from) { return advanceAvx2(data_, from, steps, map, cells, tally); },
        [&](int step, int lane) {
            cells[step * Width + lane] =
                cellOf(map, data_.x[std::size_t(lane)], data_.y[std::size_t(lane)]);
        });
}

} // namespace kvirla::lanes
