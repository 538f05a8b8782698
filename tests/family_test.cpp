// The registry of the families: every id reaches its own traits, and each
// family's stepper is its map, the one the engine's own routines step.

#include "candidate.h"
#include "family.h"
#include "quilt_gallery.h"

#include <gtest/gtest.h>

#include <set>

using namespace kvirla;
using families::Family;

namespace {

// A state of each family, from its gallery or its menu's base command.
EngineState stateOf(Family f) {
    EngineState s;
    switch (f) {
    case Family::Icon:
        return discover::stateOf(discover::Kind::Icon, {"lambda=-2.5", "degree=5"});
    case Family::Symmetric:
        return discover::stateOf(discover::Kind::Symmetric, {});
    case Family::SquareQuilt:
        LoadQuiltPattern(s, QuiltGallery[0]);
        return s;
    case Family::HexQuilt:
        LoadQuiltPattern(s, QuiltGallery[11]);
        return s;
    }
    return s;
}

// The engine's own step of the state's map, outside the registry: the plot
// run's dispatch for the plane, the quilts' steps for the torus.
void engineStep(EngineState& s) {
    if (s.Mode == quilts::SquareMode) {
        SquareQuiltStep(s, quilts::squareValues(s));
    } else if (s.Mode == quilts::HexMode) {
        HexQuiltStep(s, quilts::hexValues(s));
    } else {
        (s.Mode == 1 ? IconStep : SymmetricStep)(s);
    }
    s.X = s.NextX;
    s.Y = s.NextY;
}

} // namespace

TEST(Families, EachIdReachesItsOwnTraitsAndStepsItsOwnMap) {
    std::set<std::int32_t> modes;
    for (Family f : families::Families) {
        EXPECT_EQ(families::visitFamily(f, []<Family F>() { return F; }), f);
        const EngineState start = stateOf(f);
        ASSERT_EQ(families::familyOf(start), f) << families::wordOf(f);
        modes.insert(start.Mode);

        EngineState byFamily = start, byEngine = start;
        for (int step = 0; step < 2000; ++step) {
            families::advanceAny(byFamily);
            engineStep(byEngine);
        }
        EXPECT_EQ(byFamily.X.value(), byEngine.X.value()) << families::wordOf(f);
        EXPECT_EQ(byFamily.Y.value(), byEngine.Y.value()) << families::wordOf(f);
        EXPECT_EQ(byFamily.RandSeed, byEngine.RandSeed) << families::wordOf(f);
        EXPECT_NE(byFamily.X.value(), start.X.value()) << families::wordOf(f);
    }
    EXPECT_EQ(modes.size(), families::Families.size()) << "two families share a mode";
}

TEST(Families, AModeThatNamesNoFamilyIsTheSymmetricMapAsThePlotRunHasIt) {
    for (std::int32_t mode : {0, 2, 5, -1, 1 << 30}) {
        EngineState s;
        s.Mode = mode;
        EXPECT_EQ(families::familyOf(s), Family::Symmetric) << mode;
    }
}
