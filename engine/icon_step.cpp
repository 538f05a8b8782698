#include "icon_step.h"

namespace kvirla {

void IconStep(EngineState& s) {
    const long double x = s.X;
    const long double y = s.Y;

    const Real6 modulus = keep(x * x + y * y);

    // u + iv runs from z to z^Degree; a Degree below 2 leaves it at z.
    Real6 u = s.X;
    Real6 v = s.Y;
    if (s.Degree >= 2) {
        const std::int32_t passes = s.Degree - 1;
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            const Real6 nextU = keep(x * u - y * v);
            const Real6 nextV = keep(x * v + y * u);
            u = nextU;
            v = nextV;
        }
        s.LoopCounter = passes;
    }

    const Real6 powerTerm = keep(x * u - y * v); // Re(z^(Degree+1))
    const Real6 multiplier = keep((s.Lambda + s.Alpha * modulus) + s.Beta * powerTerm);

    s.NextX = (multiplier * x + s.Gamma * u) - s.Omega * y;
    s.NextY = (multiplier * y - s.Gamma * v) + s.Omega * x;
}

} // namespace kvirla
