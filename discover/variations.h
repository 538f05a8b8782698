#pragma once

#include "candidate.h"
#include "examine.h"
#include "parameters.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kvirla::discover {

// Variations of a picture: its real values moved a little, each variant
// judged by the search's judgement, so that only pictures are offered. The
// same state, strength and seed give the same variants.

enum class Strength {
    Small,  // one value, by up to 2 % of its range
    Medium, // two or three values, by up to 5 %
    Large,  // every value, by up to 10 %
};

struct Change {
    ParameterName name;
    long double before = 0; // as kept
    long double after = 0;  // as kept
};

struct Variant {
    std::uint64_t index = 0;        // its number in the draw
    std::vector<std::string> words; // the value actions that make it ("lambda=-2.3412")
    std::vector<Change> changes;
    EngineState start;
    Verdict verdict;
};

inline constexpr int VariantsShown = 8;
// Variants drawn for each one asked for before fewer are given.
inline constexpr int TriesPerVariant = 6;

// Variant `index` of the draw with `seed` around `base`, not yet judged.
Variant drawVariant(const EngineState& base, Strength strength, std::uint64_t seed,
                    std::uint64_t index);

// The first `count` variants of the draw that pass the judgement, in the
// order drawn, judged on `threads` threads; fewer where count *
// TriesPerVariant were drawn first, none when cancelled.
std::vector<Variant> vary(const EngineState& base, Strength strength, std::uint64_t seed, int count,
                          int threads, const std::atomic<bool>& cancel);

} // namespace kvirla::discover
