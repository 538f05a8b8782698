#pragma once

#include "lane_data.h"

#include <cstdint>

namespace kvirla::lanes {

// The colour coordinates of the lanes' points, four orbits side by side, in
// the arithmetic of the engine path's own (OrbitColour): the same IEEE sums,
// products, quotients and square roots, lane by lane, none fused, so that
// both paths give every point the same coordinate. Entries are step-major,
// as the lanes write their points: entry step * Width + lane. Coordinates
// are 0 to 255; a point that is not a number gives 0.

// Colour by map: each orbit's generator draws the map of its step as the
// engine's random choice does (a rotation of `degree`, then with `reflect`
// a mirror), and its coordinate moves `speed` of the way to that map's.
struct MapDraws {
    std::uint32_t degree = 1;
    bool reflect = false;
    double mapScale = 0; // from one map's coordinate to the next; 0: one map, at 0.5
    double speed = 0.5;
};
struct MapChains {
    alignas(32) std::array<std::uint32_t, Width> seeds{};
    alignas(32) std::array<double, Width> blends{};
};
// Lane k takes until[k] of the `steps` steps (and its chain moves no
// further); the entries of the steps it does not take are written, and mean
// nothing.
void mapCoordinatesAvx2(MapChains& chains, const MapDraws& draws, int steps,
                        const std::array<std::uint64_t, Width>& until, std::uint8_t* coordinates);

// The modes that need no more than a point and the one before it: the
// step's length over 2 spread, its direction as a pseudo-angle, the point's
// distance from the centre over spread. `fromX` and `fromY` are each lane's
// point before the first step.
enum class PointColour { Speed, Direction, Radius };
void pointCoordinatesAvx2(PointColour mode, double spread, const double* x, const double* y,
                          const std::array<double, Width>& fromX,
                          const std::array<double, Width>& fromY, int steps,
                          std::uint8_t* coordinates);

// The entries of `steps` steps of the four lanes that count, in their
// order: lane k's entry of step j counts where j < counting[k] and its cell
// is one of the grid's (0 or more). Each kept entry's cell goes to `hits`
// and its coordinate to `kept`. Returns how many were kept. Up to three
// entries past the last one kept are written and mean nothing: both arrays
// have room for `steps` * Width entries.
int keepCountedAvx2(const std::int64_t* cells, const std::uint8_t* coordinates, int steps,
                    const std::array<std::uint64_t, Width>& counting, std::int64_t* hits,
                    std::uint8_t* kept);

} // namespace kvirla::lanes
