#pragma once

#include "gradient.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kvirla::gradients {

// A gradient of Kvirla's own: the word the command line and recipes use,
// which never changes, and the name the window shows.
struct OurGradient {
    const char* word;
    const char* swedish;
    Gradient gradient;
};

// Ours, in the order the window lists them: the five that recipes have always
// named alone, published colour maps, our sequential ones for dark
// backgrounds, then the cyclic ones.
const std::vector<OurGradient>& ours();

// Ours of that word, or null.
const OurGradient* findOurs(std::string_view word);

// The same, shared as options hold a gradient; null for an empty word or
// one that is not ours.
std::shared_ptr<const Gradient> sharedOurs(std::string_view word);

} // namespace kvirla::gradients
