#pragma once

// The options given, by their words in the table (option_table.h), in the
// order given: a command line's, a recipe's, or a recipe's with a command
// line laid over it. Of an option given twice the later wins, and of two
// that exclude each other the one given last. No Qt here.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvirla {

class GivenOptions {
public:
    // A switch is given with an empty value.
    void give(std::string word, std::string value = {});
    // The options of `later` after these.
    void append(const GivenOptions& later);

    bool isSet(std::string_view word) const;
    // Its value as last given; empty where it was not.
    std::string value(std::string_view word) const;
    // Every value it was given, in order (a poster's shots).
    std::vector<std::string> values(std::string_view word) const;
    // Whether `one` was given and, if `other` was too, after it.
    bool winsOver(std::string_view one, std::string_view other) const;
    // Where the option was last given among all(); -1 where it was not.
    long lastAt(std::string_view word) const;

    // Every option given, with its value, in order.
    const std::vector<std::pair<std::string, std::string>>& all() const { return given_; }

private:
    std::vector<std::pair<std::string, std::string>> given_;
};

} // namespace kvirla
