/*
 * Loads a symmetric pattern by replaying a list of steps, where each step copies some of the row's
 * values into the engine or moves a control. LoadSymmetricPattern walks the row's list and runStep
 * carries out one entry at a time. Button handlers can write engine state too, so a step's place
 * decides which write stands. Each list puts Zoom before PixelFactor and Degree before Tables,
 * since the later step works from what the earlier one stored. A value in a row has no effect if
 * its list lacks the matching step.
 */
#include "symmetric_patterns.h"

#include "symmetric_step.h"
#include "view.h"

namespace kvirla {

namespace {

using K = SymmetricStepKind;

// The usual order, and the orders of the commands that depart from it.
#define D KVIRLA_DECIMAL
// clang-format off
constexpr std::initializer_list<K> Usual =
    {K::Colour, K::SymmetricMode, K::VariantButton, K::SkipFlags, K::Iterations, K::Zoom,
     K::ViewConstants, K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// Has no ViewConstants step, so a row using this order must keep its view columns at 0; numbers
// put there would be ignored.
constexpr std::initializer_list<K> FlagsBeforeButton =
    {K::Colour, K::SymmetricMode, K::SkipFlags, K::VariantButton, K::Iterations, K::Zoom,
     K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// The mode change comes before the colour, the reverse of the order above.
constexpr std::initializer_list<K> NovaOrder =
    {K::SymmetricMode, K::Colour, K::SkipFlags, K::VariantButton, K::Iterations, K::Zoom,
     K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// Iterations are stored before the flags and the button, and the flags still precede the button.
constexpr std::initializer_list<K> RuterEssOrder =
    {K::Colour, K::SymmetricMode, K::Iterations, K::SkipFlags, K::VariantButton, K::Zoom,
     K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// Iterations are stored even before the mode changes.
constexpr std::initializer_list<K> MedpolerOrder =
    {K::Colour, K::Iterations, K::SymmetricMode, K::VariantButton, K::SkipFlags, K::Zoom,
     K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// The button comes first here, and the two flags are then written Y before X.
constexpr std::initializer_list<K> KashmirOrder =
    {K::Colour, K::SymmetricMode, K::VariantButton, K::SkipFlagsYX, K::Iterations, K::Zoom,
     K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// Without a SkipFlags step the zeros in the row's skip columns are never stored; the flags keep
// what the mode change, the button or an earlier pattern left.
constexpr std::initializer_list<K> InreRymdenOrder =
    {K::Colour, K::SymmetricMode, K::VariantButton, K::Iterations, K::Zoom,
     K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// There is no button step, matching the 0 in the row's button column.
constexpr std::initializer_list<K> HexMexOrder =
    {K::Colour, K::Iterations, K::IconModeThen2, K::SkipFlags, K::Zoom,
     K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// Like the order above with a button and view constants added; the latter carry this row's 680,
// 540 and 200.
constexpr std::initializer_list<K> HybridFuchsiaOrder =
    {K::Colour, K::Iterations, K::IconModeThen2, K::SkipFlags, K::VariantButton, K::Zoom,
     K::ViewConstants, K::PixelFactor, K::Affine, K::StartPoint, K::Degree, K::Reflect, K::Tables};
// clang-format on

} // namespace

// clang-format off
const std::array<SymmetricPattern, 12> SymmetricPatterns = {{
    // item         caption             iter  deg refl  a11     a12     a21     a22    b1      b2    zoom  col btn skipX,Y kind  view          steps
    {"WildChaos1", "&Asti",            30000,  4, 1, D(-0.25), D(-0.3),   D(0.3), D(-0.34), D(0.5),   D(0.5), D(1.5), 14, 3, 0, 1, 0,   0,   0,   0, Usual},
    {"Sparky1",    "&Blixtarna",       20000,  3, 1, D(-0.1),   D(0.35),  D(0.2),  D(0.5),  D(0.5),   D(0.4), D(1.5), 11, 1, 0, 0, 0,   0,   0,   0, FlagsBeforeButton},
    {"theSaw1",    "&Cirkelsågen",     30000, 11, 1,  D(0.45), D(-0.1),  D(-0.31), D(0.45), D(0.1),   D(0.2), D(0.5),  7, 1, 0, 0, 0,   0,   0, 230, Usual},
    {"HexMex1",    "&HexMex",          60000,  6, 0,  D(0.5),   D(0.0),   D(0.0),  D(0.5),  D(0.5),   D(0.0), D(1.1),  3, 0, 0, 0, 1,   0,   0,   0, HexMexOrder},
    {"Fafne1",     "Hybrid&Fuchsia ",  30000,  3, 1,  D(0.5),   D(0.0),   D(0.0),  D(0.5),  D(0.5),   D(0.0), D(1.0), 13, 1, 0, 0, 1, 680, 540, 200, HybridFuchsiaOrder},
    {"Paisley1",   "&Inre Rymden",     50000, 12, 1, D(-0.25), D(-0.3),   D(0.14), D(0.26), D(0.5),   D(0.5), D(1.0),  3, 1, 0, 0, 1,   0,   0,   0, InreRymdenOrder},
    {"Casmere1",   "&Kashmir",         10000, 30, 1, D(-0.15),  D(0.75),  D(0.2), D(-0.3),  D(0.075), D(0.4), D(1.0),  5, 3, 0, 1, 0,   0,   0,   0, KashmirOrder},
    {"Whippy1",    "&Medpoler",        20000, 55, 0, D(-0.4),   D(0.75),  D(0.2), D(-0.3),  D(0.0),   D(0.4), D(1.0), 15, 1, 0, 0, 1,   0,   0,   0, MedpolerOrder},
    {"Nova1",      "&Nova",            20000,  8, 1,  D(0.45), D(-0.1),   D(0.3), D(-0.4),  D(0.15),  D(0.1), D(0.5), 11, 1, 0, 0, 0,   0,   0,   0, NovaOrder},
    {"theWheel1",  "&Pekarna",         20000,  9, 1,  D(0.4),  D(-0.8),  D(-0.35), D(0.3),  D(0.02),  D(0.1), D(0.5), 12, 4, 1, 1, 0,   0,   0,   0, Usual},
    {"BSquare1",   "&Ruter Ess",       50000,  4, 0,  D(0.46),  D(0.0),   D(0.0),  D(0.46), D(0.54),  D(0.0), D(1.0),  9, 1, 0, 0, 1,   0,   0,   0, RuterEssOrder},
    {"Snowaxe1",   "SnöY&xan",         50000,  5, 1,  D(0.5),   D(0.0),   D(0.0),  D(0.5),  D(0.5),   D(0.0), D(1.1),  7, 1, 0, 0, 1,   0,   0,   0, FlagsBeforeButton},
}};
// clang-format on

const Decimal SymmetricStartX = D(0.1);
// Held as an extended value until the StartPoint step stores it as a 6-byte real.
const Decimal SymmetricStartY = D(-0.01);
#undef D

namespace {

// The switch has no default, so a new step kind without a case would silently do nothing.
void runStep(EngineState& s, ControlSurface& surface, const SymmetricPattern& p, K step) {
    switch (step) {
    case K::Colour:
        surface.setForegroundIndex(p.colour);
        break;
    case K::SymmetricMode:
        EnterSymmetricMode(s, surface);
        break;
    case K::IconModeThen2:
        EnterIconMode(s, surface);
        // Has to follow EnterIconMode so that 2 is what stands. Code that tests for Mode 1 then
        // treats the pattern as symmetric although the icon controls were set up.
        s.Mode = 2;
        break;
    case K::VariantButton:
        // Whichever of this step and the skip flags runs later has the last word on any flag the
        // button's handler also writes.
        surface.checkVariantButton(p.variantButton);
        break;
    case K::SkipFlags:
        s.SkipRotateX = p.skipRotateX;
        s.SkipRotateY = p.skipRotateY;
        break;
    case K::SkipFlagsYX:
        s.SkipRotateY = p.skipRotateY;
        s.SkipRotateX = p.skipRotateX;
        break;
    case K::Iterations:
        s.Iterations = p.iterations;
        break;
    case K::Zoom:
        s.Zoom = p.zoom;
        break;
    case K::ViewConstants:
        // Each constant is tested separately: "theSaw1" sets CentreX to 230 and leaves both area
        // sizes alone. Nothing in this step puts back sizes that an earlier pattern changed.
        if (p.areaWidth != 0) {
            s.AreaWidth = p.areaWidth;
        }
        if (p.areaHeight != 0) {
            s.AreaHeight = p.areaHeight;
        }
        if (p.centreX != 0) {
            s.CentreX = p.centreX;
        }
        break;
    case K::PixelFactor:
        UpdatePixelFactor(s);
        break;
    case K::Affine:
        s.A11 = p.a11;
        s.A12 = p.a12;
        s.A21 = p.a21;
        s.A22 = p.a22;
        s.B1 = p.b1;
        s.B2 = p.b2;
        break;
    case K::StartPoint:
        s.X = SymmetricStartX;
        s.Y = SymmetricStartY;
        break;
    case K::Degree:
        s.Degree = p.degree;
        break;
    case K::Reflect:
        s.Reflect = p.reflect;
        break;
    case K::Tables:
        // Reads the degree from the engine, not from the row, so running it before the Degree step
        // would build tables for the previous pattern. The kind is not handed back: a caller that
        // goes on to use applyParameter must pass this row's tableKind along.
        BuildRotationTables(s, s.Degree, p.tableKind);
        break;
    }
}

} // namespace

void LoadSymmetricPattern(EngineState& s, ControlSurface& surface, const SymmetricPattern& p) {
    // The row's list refers to one of the static lists above and does not own its elements.
    for (const K step : p.steps) {
        runStep(s, surface, p, step);
    }
}

} // namespace kvirla
