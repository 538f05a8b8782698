#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kvirla {

// How every number a user types is read, by every option and every action:
// an optional sign ("+" or "-"), then the number itself, and nothing else:
// no blanks around it, no second sign, no base prefix. One rule, so that a
// word accepted in one place is accepted in all.

namespace detail {

// from_chars reads "-" itself but not "+"; a "+" may stand only where "-"
// could, and not before it.
inline bool dropPlus(std::string_view& text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        return !text.empty() && text.front() != '-';
    }
    return !text.empty();
}

} // namespace detail

// A whole number in decimal digits that fits the type asked for (an
// unsigned type refuses a "-").
template <typename Int = std::int64_t> std::optional<Int> parseWholeNumber(std::string_view text) {
    Int number = 0;
    if (!detail::dropPlus(text)) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// A finite decimal, with an optional exponent ("2.5", "-1e-3", "+4E2"),
// rounded once, straight into the type asked for.
template <typename Float> std::optional<Float> parseDecimalNumber(std::string_view text) {
    Float value = 0;
    if (!detail::dropPlus(text)) {
        return std::nullopt;
    }
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace kvirla
