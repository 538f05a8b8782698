#pragma once

#include <array>
#include <cstdint>

namespace kvirla {

// The sixteen colours of the colour grid, cell by cell: the standard 16-colour
// VGA set as the system's default palette gives it.
inline constexpr std::array<std::uint32_t, 16> VgaPalette = {
    0xff000000, // 0 black
    0xff800000, // 1 maroon
    0xff008000, // 2 green
    0xff808000, // 3 olive
    0xff000080, // 4 navy
    0xff800080, // 5 purple
    0xff008080, // 6 teal
    0xffc0c0c0, // 7 silver
    0xff808080, // 8 grey
    0xffff0000, // 9 red
    0xff00ff00, // 10 lime
    0xffffff00, // 11 yellow
    0xff0000ff, // 12 blue
    0xffff00ff, // 13 fuchsia
    0xff00ffff, // 14 aqua
    0xffffffff, // 15 white
};

enum PaletteIndex { Black = 0, Maroon = 1, Green = 2, Olive = 3, Purple = 5, Red = 9, Yellow = 11 };

} // namespace kvirla
