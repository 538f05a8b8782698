#pragma once

// The registry of the families of maps Kvirla draws, as the machinery shared
// by all of them (counting, looks, lanes, search, films) knows them: an id,
// and the one place that turns an id at run time into code compiled for its
// family. Nothing here knows a family's map, so the lanes' AVX2 code can
// include it. A new family is its folder, with its traits, and a line in
// each list below.

#include <array>
#include <cstdint>

namespace kvirla::families {

// In the order of the lanes' map word, which stores this id.
enum class Family : std::int32_t { Icon, Symmetric, SquareQuilt, HexQuilt };

// What a family's points are counted on: the plane, through a frame, or a
// cell that tiles the plane.
enum class QuiltCell {
    None,   // the plane
    Square, // the unit square
    Hex,    // the hexagonal lattice's rectangle of repeat, 1 x sqrt 3
};

// What one family is to the shared machinery; each family's folder
// specialises it with:
//   mode        the engine's Mode word that selects it
//   word        its name in messages and in the search's words
//   noun        the word with its article, for messages ("an icon")
//   cell        the cell its points live in, or None for the plane
//   manyMaps    whether a point is built by one of several maps, which a
//               picture can be coloured by
//   inLanes     whether the lanes (lanes/) have a stepper for it; a family
//               without one is drawn and judged on the engine alone
//   plural      the family's name for many, in messages ("icons")
//   where       where a value belongs, in the list of actions ("icon mode")
//   nounSv, pluralSv, modeSv
//               its noun, its name for many and its mode ("ikonläge") in a
//               window's messages
//   values      the values it takes (family_values.h)
//   valueReach  how far its real values reach where they make pictures,
//               either side of zero; 0 for each value's own reach
//   random      whether its step draws from the engine's generator, so that
//               two orbits from one point part (the search judges such a map
//               by its points, not by its exponent alone)
//   Stepper     its orbit step: built from a state (its values worked out
//               once), advance(state) makes one step and moves the point
template <Family F> struct FamilyTraits;

inline constexpr std::array<Family, 4> Families = {Family::Icon, Family::Symmetric,
                                                   Family::SquareQuilt, Family::HexQuilt};

// Calls work.template operator()<F>() for the family F that f names, and
// returns what it returns.
template <typename Work> decltype(auto) visitFamily(Family f, Work&& work) {
    switch (f) {
    case Family::Icon:
        return work.template operator()<Family::Icon>();
    case Family::SquareQuilt:
        return work.template operator()<Family::SquareQuilt>();
    case Family::HexQuilt:
        return work.template operator()<Family::HexQuilt>();
    case Family::Symmetric:
        break;
    }
    return work.template operator()<Family::Symmetric>();
}

} // namespace kvirla::families
