#pragma once

#include "engine_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvirla::discover {

// What a search draws: a family of the plane, or a quilt of either lattice.
// Its word is the family's word (families/family.h).
enum class Kind { Icon, Symmetric, Quilt };

const char* wordOf(Kind kind);
// The kind whose word is `word`, if one is.
std::optional<Kind> kindNamed(std::string_view word);
// The kind of the state's family.
Kind kindOf(const EngineState& s);

// A parameter set drawn at random: the menu command it starts from, then
// value actions (`lambda=-1.234`, `degree=5`, `point=0.01,0.003`; a quilt's
// first is `quilt=square` or `quilt=hex`) on top, in
// the words kvirla-render reads. The engine state is what those actions give
// in a window just started, made by the same loading and the same reading of
// the words, so a find is made again exactly by its words.
struct Candidate {
    Kind kind = Kind::Icon;
    std::vector<std::string> words;
    EngineState start;
};

// The menu caption, access key included, of the command every candidate of
// a kind starts from: it sets the mode, the number of points a run draws and
// the colour, which the drawn values leave alone.
const char* baseCaption(Kind kind);

// The colour grid's cell that command picks, in which a find is drawn.
int baseColour(Kind kind);

// Candidate `index` of the search with `seed`. Its values are decimals of
// three places at most, kept by the store rule as any typed value is.
Candidate drawCandidate(Kind kind, std::uint64_t seed, std::uint64_t index);

// The state the base command of `kind` and then `words` give. Throws
// std::invalid_argument for a word that is not a value action of that kind.
EngineState stateOf(Kind kind, const std::vector<std::string>& words);

} // namespace kvirla::discover
