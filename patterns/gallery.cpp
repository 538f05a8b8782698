/*
 * Supplies a fixed table of icon parameter sets, each row carrying a colour index, an iteration
 * count, a Degree, five coefficients and a zoom. The rows run no code of their own:
 * LoadIconPattern copies one into the engine as it does a menu row. The item strings are empty, so
 * a row is told apart by its caption or its place in the table. Degree is one less than the
 * symmetry, so the 4 of "Pentagon Attractor" stands for five-fold.
 */
#include "gallery.h"

namespace kvirla {

// The macro pastes an L onto its argument and also turns it into text, so it takes a written
// literal: D(-2.7) yields -2.7L and "-2.7".
#define D KVIRLA_DECIMAL
// Colours, iteration counts and zooms are ours: each zoom keeps the picture
// inside the window's drawing area.
// clang-format off
const std::array<IconPattern, 14> GalleryPatterns = {{
    // item caption                colour iterations degree  lambda     alpha     beta       gamma     omega      zoom
    {"", "Halloween",               12,  50000,  5,  D(-2.7),   D(5.0),   D(1.5),    D(1.0),   D(0.0),    D(1.0)},
    {"", "Mayan Bracelet",          14,  50000,  6,  D(-2.08),  D(1.0),  D(-0.1),    D(0.167), D(0.0),    D(1.0)},
    {"", "Triple Clam",             11,  50000,  2,  D(1.56),  D(-1.0),   D(0.1),   D(-0.82),  D(0.12),   D(1.1)},
    {"", "The Trampoline",          10,  50000,  2,  D(1.56),  D(-1.0),   D(0.1),   D(-0.82),  D(0.0),    D(1.0)},
    {"", "Emperor's Cloak",         13,  70000,  4,  D(-1.806), D(1.806), D(0.0),    D(1.0),   D(0.0),    D(1.0)},
    {"", "Yin Yang",                15,  50000,  2,  D(-2.195), D(10.0), D(-12.0),   D(1.0),   D(0.0),    D(1.0)},
    {"", "Swirling Streamers",      11,  50000,  3,  D(-1.86),  D(2.0),   D(0.0),    D(1.0),   D(0.1),    D(1.0)},
    {"", "Sand Dollar",             14,  50000,  4,  D(-2.34),  D(2.0),   D(0.2),    D(0.1),   D(0.0),    D(1.0)},
    {"", "Pentagon Attractor",       9,  50000,  4,  D(2.6),   D(-2.0),   D(0.0),   D(-0.5),   D(0.0),    D(1.0)},
    {"", "Chaotic Flower",          12,  50000,  4,  D(-2.5),   D(5.0),  D(-1.9),    D(1.0),   D(0.188),  D(1.0)},
    {"", "Kachina Dolls",           10, 100000, 22,  D(2.409), D(-2.5),   D(0.0),    D(0.9),   D(0.0),    D(1.0)},
    {"", "French Glass",            11,  50000,  8,  D(-2.05),  D(3.0), D(-16.79),   D(1.0),   D(0.0),    D(1.0)},
    {"", "The Pentacle",            13,  50000,  4,  D(-2.32),  D(2.32),  D(0.0),    D(0.75),  D(0.0),    D(1.0)},
    {"", "Sixteen Fold Twist",      14,  50000, 15,  D(2.39),  D(-2.5),  D(-0.1),    D(0.9),  D(-0.15),   D(1.0)},
}};
// clang-format on
#undef D

} // namespace kvirla
