#include "symmetric_step.h"

#include <algorithm>
#include <cmath>

namespace kvirla {

void BuildRotationTables(EngineState& s, std::int32_t n, std::int32_t tableKind) {
    if (n < 1) {
        return;
    }
    const std::int32_t entries = std::min(n, RotationTableSize);
    for (std::int32_t k = 0; k < entries; ++k) {
        s.LoopCounter = k;
        // The long double functions reduce large arguments exactly; the
        // product form reaches several thousand radians.
        const long double angle = ((s.PiValue * 2) * k) / n;
        s.CosTable[k] = std::cos(angle);
        const long double sineArgument =
            tableKind == 1 ? ((s.PiValue * 2) * k) / n : ((s.PiValue * 2) * k) * n;
        s.SinTable[k] = std::sin(sineArgument);
    }
    s.LoopCounter = n;
}

void SymmetricStep(EngineState& s) {
    // Every value is kept into the state where it is made, and the step goes
    // on with the extended copy still in the registers. The coefficients and
    // the table entries carry the 2^24-fold for the store rule.
    const long double x = s.X;
    const long double y = s.Y;
    const long double oldX = Real6::storeRule(factor(s.A11) * x + factor(s.A12) * y + factor(s.B1));
    s.NextX.setKept(oldX);
    const long double oldY = Real6::storeRule(factor(s.A21) * x + factor(s.A22) * y + factor(s.B2));
    s.NextY.setKept(oldY);

    const std::uint32_t k = Random(s, s.Degree);
    const bool inTable = k < std::uint32_t(RotationTableSize);
    const Factor c = factor(inTable ? s.CosTable[k] : Real6());
    const Factor sn = factor(inTable ? s.SinTable[k] : Real6());

    long double nextY = oldY;
    if (s.SkipRotateX == 0) {
        s.NextX = oldX * c - oldY * sn;
    }
    if (s.SkipRotateY == 0) {
        // A difference, not a rotation's sum: the patterns rest on it.
        nextY = Real6::storeRule(oldX * sn - oldY * c);
        s.NextY.setKept(nextY);
    }
    if (s.Reflect == 1 && Random(s, 2) == 1) {
        // The mirror image is exact; 0 - y keeps zero a plain +0.
        s.NextY.setKept(0.0L - nextY);
    }
}

} // namespace kvirla
