#pragma once

#include "decimal.h"
#include "engine_state.h"
#include "family_id.h"

#include <array>
#include <cstdint>

namespace kvirla {

// A quilt of the gallery: its given name and its Swedish one (either is its
// word for kvirla-render), its lattice and its values. The reals are kept as
// the nearest 6-byte values when it loads, as a menu command keeps its own.
struct QuiltPattern {
    const char* caption; // the given name
    const char* swedish;
    families::Family family; // a square or a hexagonal quilt
    Decimal lambda, alpha, beta, gamma, omega;
    std::int32_t m;
    Decimal v;
};

// Square quilts published in the literature on symmetric chaos under their
// names, and hexagonal ones named here.
extern const std::array<QuiltPattern, 14> QuiltGallery;

// The quilt's map, values and start point (0.01, 0.003) into the engine.
void LoadQuiltPattern(EngineState& s, const QuiltPattern& pattern);

} // namespace kvirla
