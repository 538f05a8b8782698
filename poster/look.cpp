/*
 * Compares two looks and decides how much of a picture must be drawn again. sameLook settles the
 * fields in turn, and its later tests lean on the equalities the earlier ones proved. redoFor asks
 * it first, and tells a retone from a recount only for looks that differ.
 */
#include "look.h"

#include "orbit_colour.h"

namespace kvirla::poster {

namespace {

// Two missing gradients match; one missing never matches a present one.
bool sameGradient(const gradients::Gradient* a, const gradients::Gradient* b) {
    if (!a || !b) {
        return a == b;
    }
    return a->name == b->name && a->byName == b->byName &&
           (a->byName || (a->cyclic == b->cyclic && a->sameColours(*b)));
}

bool sameTurn(const gradients::Turn& a, const gradients::Turn& b) {
    return a.reverse == b.reverse && a.rotate == b.rotate && a.repeat == b.repeat;
}

} // namespace

bool sameLook(const Look& a, const Look& b) {
    if (a.supersample != b.supersample || a.tone != b.tone || a.gamma != b.gamma ||
        a.brightness != b.brightness || a.colourBy != b.colourBy ||
        a.transparent != b.transparent || !sameGradient(a.gradient.get(), b.gradient.get())) {
        return false;
    }
    // The gradients compared equal above, so both looks have one or neither does, and testing a's
    // alone is enough.
    if (a.gradient ? !sameTurn(a.turn, b.turn) : a.colour != b.colour || a.densest != b.densest) {
        return false;
    }
    if (a.colourBy == ColourBy::Map && a.colourSpeed != b.colourSpeed) {
        return false;
    }
    if (a.colourBy == ColourBy::Radius && a.radiusSpan != b.radiusSpan) {
        return false;
    }
    // With a maxRadius of 0 in both, differing minRadius or curve still counts as the same look.
    if (a.filter.kind != b.filter.kind || a.filter.radius != b.filter.radius ||
        a.estimator.maxRadius != b.estimator.maxRadius ||
        (a.estimator.maxRadius > 0 && (a.estimator.minRadius != b.estimator.minRadius ||
                                       a.estimator.curve != b.estimator.curve))) {
        return false;
    }
    return a.transparent || a.background == b.background;
}

Redo redoFor(const Look& drawn, const Look& wanted) {
    if (sameLook(drawn, wanted)) {
        return Redo::Nothing;
    }
    if (drawn.supersample != wanted.supersample || !countsServe(drawn, wanted)) {
        return Redo::Recount;
    }
    return Redo::Retone;
}

} // namespace kvirla::poster
