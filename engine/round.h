#pragma once

#include "fp_errors.h"

#include <cstdint>

namespace kvirla {

// Extended value to a 32-bit integer, to nearest with ties to even. Anything
// that does not round into the 32-bit range, not-a-number included, is the
// invalid-operation error.
//
// The rounding is the x87 store to a 64-bit integer, in the default rounding
// mode (nearest, ties to even), which the program never changes. Where the
// value does not fit in 64 bits, or is not a number, the processor stores the
// least 64-bit integer, which is out of the 32-bit range too. Done in C++, it
// would be a call to the library's llrintl, or a cast that switches the
// rounding mode to truncation and back, twice for every point of a picture.
inline std::int32_t Round(long double x) {
    long long r;
    asm("fistpll %0" : "=m"(r) : "t"(x) : "st");
    if (r < -2147483648LL || r > 2147483647LL) {
        throw InvalidFloatingPointOperation();
    }
    return static_cast<std::int32_t>(r);
}

} // namespace kvirla
