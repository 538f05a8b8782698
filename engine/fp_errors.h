#pragma once

#include <stdexcept>

namespace kvirla {

// The three arithmetic failures the engine can meet. Their texts are what the
// user sees in the error box, so they are fixed.
class FloatingPointError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FloatingPointOverflow : public FloatingPointError {
public:
    FloatingPointOverflow() : FloatingPointError("Floating point overflow") {}
};

class InvalidFloatingPointOperation : public FloatingPointError {
public:
    InvalidFloatingPointOperation() : FloatingPointError("Invalid floating point operation") {}
};

class FloatingPointDivisionByZero : public FloatingPointError {
public:
    FloatingPointDivisionByZero() : FloatingPointError("Floating point division by zero") {}
};

} // namespace kvirla
