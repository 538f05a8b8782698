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

// The largest value, to either side, that is moved: a move is drawn in
// ten-thousandths, which the engine's 40 bits of a real tell apart up to
// about 5e7 (and 64-bit whole numbers of them up to 9e14); a value beyond
// this is an orbit far outside any picture anyway. Larger values stay as
// they are.
inline constexpr long double MaxVariedValue = 1e7L;

// Whether any of the state's values can be moved.
bool canVaryAny(const EngineState& base);

// Variant `index` of the draw with `seed` around `base`, not yet judged;
// only the values within MaxVariedValue move.
Variant drawVariant(const EngineState& base, Strength strength, std::uint64_t seed,
                    std::uint64_t index);

// The first `count` variants of the draw that pass the judgement, in the
// order drawn, judged on `threads` threads; fewer where count *
// TriesPerVariant were drawn first, none when cancelled or when no value
// can be moved.
std::vector<Variant> vary(const EngineState& base, Strength strength, std::uint64_t seed, int count,
                          int threads, const std::atomic<bool>& cancel);

} // namespace kvirla::discover
