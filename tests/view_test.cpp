/*
 * Checks how the zoom becomes a whole pixel factor and how the view is set at the start and on a
 * reset. The fake surface stands for the window: it holds the bars and the colour and acts on the
 * engine state when a bar moves. The scale bar at 100 means a zoom of 1, yet the start values end
 * with 100 on the bar and a zoom of 4, so the bar alone does not tell the zoom.
 */
#include "fake_surface.h"
#include "icon_patterns.h"
#include "view.h"

#include <gtest/gtest.h>

using namespace kvirla;

namespace {

TEST(UpdatePixelFactor, GivesTheFactorOfEachZoom) {
    const struct {
        long double zoom;
        int centreX;
        int factor;
    } cases[] = {
        {4, 300, 48}, {2, 300, 95},     {1, 300, 190},    {0.5L, 300, 380}, {1.5L, 300, 127},
        {3, 300, 63}, {1.3L, 300, 146}, {1.1L, 300, 173}, {2, 230, 112},    {-1, 300, -190},
    };
    for (const auto& c : cases) {
        EngineState s;
        s.AreaWidth = 680;
        s.CentreX = c.centreX;
        s.Zoom = c.zoom;
        UpdatePixelFactor(s);
        EXPECT_EQ(s.PixelFactor, c.factor) << double(c.zoom) << " " << c.centreX;
    }
}

TEST(UpdatePixelFactor, ZeroZoomIsADivisionByZero) {
    EngineState s;
    s.AreaWidth = 680;
    s.CentreX = 300;
    s.PixelFactor = 7;
    EXPECT_THROW(UpdatePixelFactor(s), FloatingPointDivisionByZero);
    // The exception comes before the factor is stored, so the old value survives.
    EXPECT_EQ(s.PixelFactor, 7);
    EXPECT_STREQ(FloatingPointDivisionByZero().what(), "Floating point division by zero");
}

TEST(StartValues, LeaveTheStateTheUserFirstMeets) {
    EngineState s;
    test::FakeSurface surface(s);
    LoadStartValues(s, surface);
    EXPECT_EQ(s.Mode, 1);
    EXPECT_EQ(s.Iterations, 10000);
    EXPECT_EQ(s.Degree, 6);
    EXPECT_EQ(s.Zoom.value(), 4.0L);
    EXPECT_EQ(s.PixelFactor, 48);
    EXPECT_EQ(s.ShiftX, 0);
    EXPECT_EQ(s.ShiftY, -50);
    // Compared as bytes, because a difference in the last bit of a start value would lead to
    // another orbit.
    EXPECT_EQ(s.X.bytes(), (Real6::Bytes{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}));
    EXPECT_EQ(s.Y.bytes(), (Real6::Bytes{0x78, 0x54, 0xE3, 0xA5, 0x9B, 0x44}));
    EXPECT_EQ(s.PiValue.bytes(), (Real6::Bytes{0x82, 0x91, 0xC0, 0xDB, 0x0F, 0x49}));
    EXPECT_EQ(s.Lambda, Real6::keep(-2.7L));
    EXPECT_EQ(s.AreaWidth, 680);
    EXPECT_EQ(s.AreaHeight, 480);
    EXPECT_EQ(s.CentreX, 300);
    EXPECT_EQ(surface.bars, (std::array<int, 3>{100, 50, 0}));
    EXPECT_EQ(surface.foreground, 11);
    EXPECT_EQ(s.RandSeed, 0u);
}

TEST(ResetView, RunsOnlyTheHandlersOfBarsThatMove) {
    EngineState s;
    test::FakeSurface surface(s);
    surface.bars = {100, 50, 0};
    s.Zoom = 2.5L;
    ResetView(s, surface);
    EXPECT_EQ(s.Zoom.value(), 2.5L); // the scale bar stood at 100 already
    EXPECT_EQ(s.ShiftX, 0);
    EXPECT_EQ(s.ShiftY, -50);

    surface.bars = {7, 50, 0};
    ResetView(s, surface);
    // Moving the bar from 7 to 100 runs its handler, which sets the zoom to 1 and overwrites the
    // 2.5.
    EXPECT_EQ(s.Zoom.value(), 1.0L);
}

} // namespace
