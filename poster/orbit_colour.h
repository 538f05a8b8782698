#pragma once

#include "engine_state.h"
#include "options.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <emmintrin.h>

namespace kvirla::poster {

// What a coloured poster's orbits need to give each point its colour
// coordinate: fixed for the whole poster, so that every chunk, thread and
// path gives a point the same coordinate.
struct ColourRule {
    ColourBy by = ColourBy::Density;
    double speed = DefaultColourSpeed; // Map: the share of the way to the map's coordinate
    std::uint32_t degree = 1;          // Map: the rotations drawn from, as the step draws them
    bool reflect = false;              // Map: a mirror drawn after the rotation
    double spread = 1;                 // Speed, Radius: the orbit's extent from the centre
    double mapScale = 0; // Map: 1 / (maps - 1), from one map's coordinate to the next; 0: one map
    // A quilt's cell: steps and radii are measured in the plane the shortest
    // way round the torus, so that the colours keep the quilt's symmetry and
    // continue across its cell's edges.
    QuiltCell cell = QuiltCell::None;
};

// How far an orbit reaches from the centre of the plane, measured on its
// first points: its largest |x| or |y|, and its largest radius.
struct Reach {
    double square = 0;
    double radius = 0;
};

// The rule of a poster of `options` from `start`, whose orbit reaches
// `reach`; false where the colour is by density. Speed measures against
// the square reach; radius against the one its span names.
bool colourRuleFor(const Options& options, const EngineState& start, Reach reach, ColourRule& rule);

// Whether counts drawn with the options `drawn` serve a picture with
// `wanted`: the same colour coordinates were summed, or none are read. A
// look that they serve is tone-mapped again; another is drawn anew.
bool countsServe(const Look& drawn, const Look& wanted);

// The orbit's colour is a place in a gradient: where the options colour by
// the orbit and name none, they take rainbow. The command line and the
// explorer's look panel both read a look through this.
void giveOrbitColourAGradient(Options& options);

// Why the options cannot colour this state's orbit, or no message: an
// icon has a single map, so colour by map has nothing to tell apart.
Message whyNotColoured(const Options& options, const EngineState& start);

// Calls work.template operator()<By>() with the mode `by` as a template
// argument.
template <typename Work> decltype(auto) byMode(ColourBy by, Work&& work) {
    switch (by) {
    case ColourBy::Map:
        return work.template operator()<ColourBy::Map>();
    case ColourBy::Speed:
        return work.template operator()<ColourBy::Speed>();
    case ColourBy::Direction:
        return work.template operator()<ColourBy::Direction>();
    case ColourBy::Radius:
        return work.template operator()<ColourBy::Radius>();
    case ColourBy::Density:
        break;
    }
    return work.template operator()<ColourBy::Density>();
}

// One orbit's colour coordinate as it runs. The arithmetic is IEEE's own
// (sums, products, quotients and square roots, which every machine rounds
// alike; no library function), and the maps drawn are found again from the
// generator, so the lanes and the engine's own steps give the same
// coordinates.
class OrbitColour {
public:
    // The orbit's point, generator and coordinate (for colour by map)
    // before its first step; an orbit drawn in pieces goes on with the
    // coordinate its last piece reached.
    OrbitColour(double x, double y, std::uint32_t seed, double blend = StartBlend)
        : x_(x), y_(y), seed_(seed), blend_(blend) {}

    static constexpr double StartBlend = 0.5;

    // The coordinate, 0 to 255, of the point (x, y) the next step reached;
    // moves the generator on past that step's draws. Inlined into the
    // loops over the points: it runs once for every point of a poster.
    //
    // The mode is a template argument, so that a loop over many points takes
    // its way once: see byMode().
    template <ColourBy By> std::uint8_t next(const ColourRule& rule, double x, double y) {
        if constexpr (By != ColourBy::Map) {
            const std::uint8_t c = coordinateOf<By>(rule, x, y, x_, y_);
            x_ = x;
            y_ = y;
            return c;
        } else {
            MapChain chain = mapChain();
            const std::uint8_t c = chain.next(rule);
            take(chain);
            x_ = x;
            y_ = y;
            return c;
        }
    }

    // Colour by map's own state: the generator and the orbit's coordinate,
    // each step depending on the one before. Held by value, a loop over
    // many steps keeps several orbits' chains in registers side by side.
    struct MapChain {
        std::uint32_t seed;
        double blend;

        // The rotation drawn, then the mirror: the maps side by side on
        // [0, 1], the orbit's coordinate moving towards the one chosen.
        std::uint8_t next(const ColourRule& rule) {
            const std::uint32_t k = draw(seed, rule.degree);
            const std::uint32_t r = rule.reflect ? draw(seed, 2) : 0;
            const double m = rule.mapScale > 0
                                 ? (double(r) * double(rule.degree) + double(k)) * rule.mapScale
                                 : 0.5;
            blend = blend + rule.speed * (m - blend);
            return quantised(blend);
        }
    };
    MapChain mapChain() const { return {seed_, blend_}; }
    void take(const MapChain& chain) {
        seed_ = chain.seed;
        blend_ = chain.blend;
    }

    // The coordinate of a point (x, y) reached from (fromX, fromY), for the
    // modes that need no more than the two points.
    template <ColourBy By>
    static std::uint8_t coordinateOf(const ColourRule& rule, double x, double y, double fromX,
                                     double fromY) {
        double dx = x - fromX, dy = y - fromY;
        if (rule.cell != QuiltCell::None) {
            if constexpr (By == ColourBy::Radius) {
                shortestOnTorus(rule.cell, x, y); // from the lattice point at the origin
            } else {
                shortestOnTorus(rule.cell, dx, dy);
            }
        }
        if constexpr (By == ColourBy::Speed) {
            return quantised(std::sqrt(dx * dx + dy * dy) / (2 * rule.spread));
        } else if constexpr (By == ColourBy::Direction) {
            // A pseudo-angle, monotone in the angle and made of a quotient
            // alone: p from -1 to 1 on the right half, p + (2 - 2p) from 1 to
            // 3 on the left (a step of -0 across counts as leftwards). Written
            // without a branch: the halves come in no order the processor
            // could guess.
            const double size = std::fabs(dx) + std::fabs(dy);
            const double p = size > 0 ? dy / size : -1;
            const double left = double(std::bit_cast<std::uint64_t>(dx) >> 63);
            const double turn = p + left * (2 - 2 * p);
            return quantised((turn + 1) / 4);
        } else if constexpr (By == ColourBy::Radius) {
            return quantised(std::sqrt(x * x + y * y) / rule.spread);
        } else {
            return 0;
        }
    }

    // The point the orbit is at, for an orbit whose coordinates were worked
    // out by coordinateOf() meanwhile.
    void standAt(double x, double y) {
        x_ = x;
        y_ = y;
    }
    // The same with the mode of the rule, for a point or two.
    std::uint8_t next(const ColourRule& rule, double x, double y) {
        return byMode(rule.by, [&]<ColourBy By>() { return next<By>(rule, x, y); });
    }

    std::uint32_t seed() const { return seed_; }
    double x() const { return x_; }
    double y() const { return y_; }
    double blend() const { return blend_; }

    // A displacement in a quilt's cell coordinates, each in (-1, 1), as the
    // shortest vector of the plane that goes as far round the torus. Square
    // cells: each coordinate brought within a half. Hexagonal ones, in
    // lattice coordinates: the same, then the shortest in the plane of it
    // moved by each lattice vector a k1 + b k2 with a and b from -1 to 1,
    // among which the shortest of all lies.
    static void shortestOnTorus(QuiltCell cell, double& dx, double& dy) {
        const auto half = [](double d) { return d > 0.5 ? d - 1 : d < -0.5 ? d + 1 : d; };
        dx = half(dx);
        dy = half(dy);
        if (cell != QuiltCell::Hex) {
            return;
        }
        constexpr double HalfRootThree = 0.86602540378443864676; // sqrt 3 / 2, rounded once
        double bestX = 0, bestY = 0, best = -1;
        for (const double a : {0.0, 1.0, -1.0}) {
            for (const double b : {0.0, 1.0, -1.0}) {
                const double u = dx + a, w = dy + b;
                const double px = u + w * 0.5, py = w * HalfRootThree;
                const double length = px * px + py * py;
                if (best < 0 || length < best) {
                    best = length;
                    bestX = px;
                    bestY = py;
                }
            }
        }
        dx = bestX;
        dy = bestY;
    }

private:
    // As Random() advances the generator and draws from it.
    static std::uint32_t draw(std::uint32_t& seed, std::uint32_t n) {
        seed = seed * 134775813u + 1u;
        return std::uint32_t((std::uint64_t(seed) * n) >> 32);
    }
    // 256 steps of [0, 1]; not a number (which no point of an orbit gives,
    // but a lane without an orbit may) as 0. The processor's own minimum
    // and maximum, which take no branch and keep a NaN out.
    static std::uint8_t quantised(double c) {
        __m128d v = _mm_max_sd(_mm_set_sd(c * 256), _mm_setzero_pd());
        v = _mm_min_sd(v, _mm_set_sd(255.0));
        return std::uint8_t(_mm_cvttsd_si32(v));
    }

    double x_, y_;
    std::uint32_t seed_;
    double blend_; // Map: the orbit's coordinate
};

} // namespace kvirla::poster
