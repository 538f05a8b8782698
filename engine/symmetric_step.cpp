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

} // namespace kvirla
