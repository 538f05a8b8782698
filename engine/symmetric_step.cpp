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
    s.NextX = s.A11 * s.X + s.A12 * s.Y + s.B1;
    s.NextY = s.A21 * s.X + s.A22 * s.Y + s.B2;

    const std::uint32_t k = Random(s, s.Degree);
    const bool inTable = k < std::uint32_t(RotationTableSize);
    const Real6 c = inTable ? s.CosTable[k] : Real6();
    const Real6 sn = inTable ? s.SinTable[k] : Real6();

    const Real6 oldX = s.NextX;
    const Real6 oldY = s.NextY;
    if (s.SkipRotateX == 0) {
        s.NextX = oldX * c - oldY * sn;
    }
    if (s.SkipRotateY == 0) {
        // A difference, not a rotation's sum: the patterns rest on it.
        s.NextY = oldX * sn - oldY * c;
    }
    if (s.Reflect == 1 && Random(s, 2) == 1) {
        s.NextY = s.NextY.negated();
    }
}

} // namespace kvirla
