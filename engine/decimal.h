#pragma once

namespace kvirla {

// A constant of the catalogue: the extended value of a decimal and the
// decimal as written, so that a test can prove that keeping the extended value
// gives the 6-byte value nearest to the decimal itself.
struct Decimal {
    long double value;
    const char* text;

    constexpr operator long double() const { return value; }
};

} // namespace kvirla

#define KVIRLA_DECIMAL(x) (::kvirla::Decimal{x##L, #x})
