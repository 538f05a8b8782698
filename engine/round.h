#pragma once

#include "fp_errors.h"

#include <cmath>
#include <cstdint>

namespace kvirla {

// Extended value to a 32-bit integer, to nearest with ties to even. Anything
// that does not round into the 32-bit range, not-a-number included, is the
// invalid-operation error.
//
// llrint is one x87 store to a 64-bit integer in the default rounding mode
// (nearest, ties to even), which the program never changes. Where the value
// does not fit in 64 bits, or is not a number, the processor stores the
// least 64-bit integer, which is out of the 32-bit range too. A cast would
// have to switch the rounding mode to truncation and back, twice per point.
inline std::int32_t Round(long double x) {
    const long long r = std::llrint(x);
    if (r < -2147483648LL || r > 2147483647LL) {
        throw InvalidFloatingPointOperation();
    }
    return static_cast<std::int32_t>(r);
}

} // namespace kvirla
