#pragma once

#include "fp_errors.h"

#include <cmath>
#include <cstdint>

namespace kvirla {

// Extended value to a 32-bit integer, to nearest with ties to even. Anything
// that does not round into the 32-bit range, not-a-number included, is the
// invalid-operation error.
inline std::int32_t Round(long double x) {
    const long double r = std::rint(x); // the default rounding mode: nearest, ties to even
    if (!(r >= -2147483648.0L && r <= 2147483647.0L)) {
        throw InvalidFloatingPointOperation();
    }
    return static_cast<std::int32_t>(r);
}

} // namespace kvirla
