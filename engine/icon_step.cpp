/*
 * Takes the point (X, Y) one step through the icon map, in extended precision except where
 * storeRule or an assignment to NextX and NextY rounds; X and Y stay as they were.
 */
#include "icon_step.h"

namespace kvirla {

void IconStep(EngineState& s) {
    const long double x = s.X;
    const long double y = s.Y;

    const long double modulus = Real6::storeRule(x * x + y * y);

    // u + iv runs from z to z^Degree; a Degree below 2 leaves it at z.
    long double u = x;
    long double v = y;
    if (s.Degree >= 2) {
        const std::int32_t passes = s.Degree - 1;
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            // Both products need the old u and v; Degree 3 makes two passes, z to z^2 to z^3.
            const long double nextU = Real6::storeRule(x * u - y * v);
            const long double nextV = Real6::storeRule(x * v + y * u);
            u = nextU;
            v = nextV;
        }
        s.LoopCounter = passes;
    }

    const long double powerTerm = Real6::storeRule(x * u - y * v); // Re(z^(Degree+1))
    const long double multiplier =
        Real6::storeRule((s.Lambda + s.Alpha * modulus) + s.Beta * powerTerm);

    s.NextX = (multiplier * x + s.Gamma * u) - s.Omega * y;
    s.NextY = (multiplier * y - s.Gamma * v) + s.Omega * x;
}

} // namespace kvirla
