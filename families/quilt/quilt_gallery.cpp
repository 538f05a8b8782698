/*
 * Holds fourteen named sets of values for the quilt maps in a constant table and puts a chosen one
 * into the engine. A row names its lattice by family, which the loader turns into the engine's
 * mode before it overwrites the values the quilt maps read and the current point. The orbit that
 * follows therefore depends on the row alone, whatever was loaded before.
 */
#include "quilt_gallery.h"

#include "quilt_family.h"
#include "start_values.h"

namespace kvirla {

#define D KVIRLA_DECIMAL
constexpr families::Family Square = families::Family::SquareQuilt;
constexpr families::Family Hex = families::Family::HexQuilt;
// clang-format off
const std::array<QuiltPattern, 14> QuiltGallery = {{
    // given name             Swedish name               lattice  lambda      alpha     beta      gamma      omega    m   v
    {"Emerald Mosaic",        "Smaragdmosaik",           Square, D(-0.59),   D(0.2),   D(0.1),  D(-0.33),   D(0.0),   2, D(0.0)},
    {"Sugar and Spice",       "Socker och kryddor",      Square, D(-0.59),   D(0.2),   D(0.1),  D(-0.27),   D(0.0),   0, D(0.5)},
    {"Sicilian Tile",         "Sicilianskt kakel",       Square, D(-0.2),   D(-0.1),   D(0.1),  D(-0.25),   D(0.0),   0, D(0.0)},
    {"Roses",                 "Rosor",                   Square, D(0.25),   D(-0.3),   D(0.2),   D(0.3),    D(0.0),   1, D(0.0)},
    {"Wagonwheels",           "Vagnshjul",               Square, D(-0.28),   D(0.25),  D(0.05), D(-0.24),   D(0.0),  -1, D(0.0)},
    {"Victorian Tiles",       "Viktorianskt kakel",      Square, D(-0.12),  D(-0.36),  D(0.18), D(-0.14),   D(0.0),   1, D(0.5)},
    {"Mosque",                "Moské",                   Square, D(0.1),     D(0.2),   D(0.1),   D(0.39),   D(0.0),  -1, D(0.0)},
    {"Red Tiles",             "Röda plattor",            Square, D(-0.589),  D(0.2),   D(0.04), D(-0.2),    D(0.0),   0, D(0.5)},
    {"Gyroscopes",            "Gyroskop",                Square, D(-0.59),   D(0.2),   D(0.2),   D(0.3),    D(0.0),   2, D(0.0)},
    {"Cats Eyes",             "Kattögon",                Square, D(-0.28),   D(0.25),  D(0.05), D(-0.24),   D(0.0),  -1, D(0.5)},
    {"Flowers with Ribbons",  "Blommor med band",        Square, D(-0.11),  D(-0.26),  D(0.19), D(-0.059),  D(0.07),  2, D(0.5)},
    {"Snowflake Lace",        "Snöflingespets",          Hex,    D(0.2),     D(0.04),  D(0.1),   D(0.1),    D(0.0),   1, D(0.0)},
    {"Beehive",               "Bikupa",                  Hex,    D(-0.105), D(-0.15),  D(0.06), D(-0.03),   D(0.0),   0, D(0.0)},
    {"Pinwheels",             "Väderkvarnar",            Hex,    D(0.057),  D(-0.01),  D(0.14),  D(0.035),  D(0.14),  0, D(0.0)},
}};
// clang-format on
#undef D

// Load before making a QuiltStepper: it works its values out once, when it is made, and one made
// earlier goes on with the old ones.
void LoadQuiltPattern(EngineState& s, const QuiltPattern& p) {
    s.Mode = p.family == Square ? families::FamilyTraits<Square>::mode
                                : families::FamilyTraits<Hex>::mode;
    s.Lambda = p.lambda;
    s.Alpha = p.alpha;
    s.Beta = p.beta;
    s.Gamma = p.gamma;
    s.Omega = p.omega;
    s.QuiltM = p.m;
    // Only the square map adds v; hexValues does not read it.
    s.QuiltV = p.v;
    // The start is off (0, 0), where every sine is 0 and, with v = 0, the orbit would stay for
    // good. The hexagonal step reads the same two numbers as lattice coordinates, so its start in
    // the plane is about (0.0115, 0.0026).
    s.X = IconStartX();
    s.Y = IconStartY();
}

} // namespace kvirla
