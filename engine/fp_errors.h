#pragma once

#include "message.h"

#include <stdexcept>

namespace kvirla {

// The three arithmetic failures the engine can meet. Their English texts are
// what the main window's error box shows, so they are fixed; `says` is the
// same failure for a message in either language.
class FloatingPointError : public std::runtime_error {
public:
    explicit FloatingPointError(Says says)
        : std::runtime_error(std::string(catalogueText(says, Language::English))), says_(says) {}
    Message message() const { return Message(says_); }

private:
    Says says_;
};

class FloatingPointOverflow : public FloatingPointError {
public:
    FloatingPointOverflow() : FloatingPointError(Says::Overflow) {}
};

class InvalidFloatingPointOperation : public FloatingPointError {
public:
    InvalidFloatingPointOperation() : FloatingPointError(Says::InvalidOperation) {}
};

class FloatingPointDivisionByZero : public FloatingPointError {
public:
    FloatingPointDivisionByZero() : FloatingPointError(Says::DivisionByZero) {}
};

} // namespace kvirla
