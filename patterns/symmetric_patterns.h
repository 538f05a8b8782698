#pragma once

#include "control_surface.h"
#include "decimal.h"
#include "engine_state.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace kvirla {

// The steps a symmetric command is made of. Most commands take them in the
// order listed; some take a few in another order, and the order matters
// where a step moves a control whose handler writes the engine state.
enum class SymmetricStepKind {
    Colour,        // the colour grid's foreground cell
    SymmetricMode, // EnterSymmetricMode
    IconModeThen2, // EnterIconMode, then Mode := 2 (scale controls stay in view)
    VariantButton, // Checked := true on the pattern's button
    SkipFlags,     // SkipRotateX, then SkipRotateY
    SkipFlagsYX,   // SkipRotateY, then SkipRotateX
    Iterations,
    Zoom,
    ViewConstants, // AreaWidth, AreaHeight, CentreX where the pattern has them
    PixelFactor,   // UpdatePixelFactor
    Affine,        // A11, A12, A21, A22, B1, B2
    StartPoint,    // X := 0.1, then Y := -0.01
    Degree,
    Reflect,
    Tables, // BuildRotationTables(Degree, tableKind)
};

struct SymmetricPattern {
    const char* item;
    const char* caption;
    std::int32_t iterations;
    std::int32_t degree;
    std::int32_t reflect;
    Decimal a11, a12, a21, a22, b1, b2;
    Decimal zoom;
    int colour;
    int variantButton; // 1..4, or 0 for none
    std::int32_t skipRotateX, skipRotateY;
    std::int32_t tableKind;
    // View constants; 0 leaves the one in force alone.
    std::int32_t areaWidth, areaHeight, centreX;
    std::initializer_list<SymmetricStepKind> steps;
};

// The point every symmetric pattern starts from.
extern const Decimal SymmetricStartX;
extern const Decimal SymmetricStartY;

// The "Symmetriska" menu, in menu order.
extern const std::array<SymmetricPattern, 12> SymmetricPatterns;

void LoadSymmetricPattern(EngineState& s, ControlSurface& surface, const SymmetricPattern& pattern);

} // namespace kvirla
