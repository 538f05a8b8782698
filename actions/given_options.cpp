/*
 * Keeps the options in a plain list in the order given and removes none, so precedence is a matter
 * of position alone, which lastAt finds.
 */
#include "given_options.h"

namespace kvirla {

void GivenOptions::give(std::string word, std::string value) {
    given_.emplace_back(std::move(word), std::move(value));
}

void GivenOptions::append(const GivenOptions& later) {
    given_.insert(given_.end(), later.given_.begin(), later.given_.end());
}

long GivenOptions::lastAt(std::string_view word) const {
    // The test comes before the decrement, so i runs from the last index down to 0 and an empty
    // list is skipped.
    for (std::size_t i = given_.size(); i-- > 0;) {
        if (given_[i].first == word) {
            return long(i);
        }
    }
    return -1;
}

bool GivenOptions::isSet(std::string_view word) const {
    return lastAt(word) >= 0;
}

std::string GivenOptions::value(std::string_view word) const {
    const long at = lastAt(word);
    return at < 0 ? std::string() : given_[std::size_t(at)].second;
}

std::vector<std::string> GivenOptions::values(std::string_view word) const {
    std::vector<std::string> all;
    for (const auto& [w, value] : given_) {
        if (w == word) {
            all.push_back(value);
        }
    }
    return all;
}

bool GivenOptions::winsOver(std::string_view one, std::string_view other) const {
    // An option not given stands at -1, so any position of `one` beats it.
    return lastAt(one) >= 0 && lastAt(one) > lastAt(other);
}

} // namespace kvirla
