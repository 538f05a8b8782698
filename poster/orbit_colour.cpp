/*
 * Turns a poster's look and start state into the fixed numbers that OrbitColour reads at each
 * point. The other functions work on the look itself: whether existing counts fit it, which
 * gradient it falls back on, and whether the state's family can be coloured by map.
 */
#include "orbit_colour.h"

#include "family.h"
#include "ours.h"
#include "quilt_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace kvirla::poster {

bool colourRuleFor(const Options& o, const EngineState& start, Reach reach, ColourRule& rule) {
    // The rule is left untouched here, so a caller must check the result before reading it.
    if (o.colourBy == ColourBy::Density) {
        return false;
    }
    rule.by = o.colourBy;
    rule.speed = o.colourSpeed;
    rule.degree = std::uint32_t(start.Degree); // as the step's draw takes it
    rule.reflect = start.Reflect == 1;
    const double maps = double(rule.degree) * (rule.reflect ? 2 : 1);
    // Spreads the maps evenly over [0, 1]: degree 3 with a mirror makes 6 maps, 0.2 apart.
    rule.mapScale = maps > 1 ? 1 / (maps - 1) : 0;
    const double spread = o.colourBy == ColourBy::Radius && o.radiusSpan == RadiusSpan::Orbit
                              ? reach.radius
                              : reach.square;
    // coordinateOf() divides by this, so an orbit that never leaves the centre must not give 0.
    rule.spread = spread > 0 && std::isfinite(spread) ? spread : 1;
    // On a quilt's torus nothing lies further from a lattice point than the
    // corner of the cell about it: half the square's diagonal, or the
    // hexagonal cell's 1 / sqrt 3.
    rule.cell = cellOf(start);
    if (rule.cell == QuiltCell::Square) {
        rule.spread = 0.70710678118654752440;
    } else if (rule.cell == QuiltCell::Hex) {
        rule.spread = 0.57735026918962576451;
    }
    return true;
}

bool countsServe(const Look& drawn, const Look& wanted) {
    // Not symmetric: coloured counts serve a density look, but density counts serve no coloured
    // one.
    return wanted.colourBy == ColourBy::Density ||
           (wanted.colourBy == drawn.colourBy &&
            (wanted.colourBy != ColourBy::Map || wanted.colourSpeed == drawn.colourSpeed) &&
            (wanted.colourBy != ColourBy::Radius || wanted.radiusSpan == drawn.radiusSpan));
}

void giveOrbitColourAGradient(Options& o) {
    if (o.colourBy != ColourBy::Density && !o.gradient) {
        o.gradient = gradients::sharedOurs("rainbow");
    }
}

Message whyNotColoured(const Options& o, const EngineState& start) {
    const families::Family family = families::familyOf(start);
    if (o.colourBy != ColourBy::Map || families::hasManyMaps(family)) {
        return {};
    }
    return Message(Says::SingleMap, families::nounMessage(family));
}

} // namespace kvirla::poster
