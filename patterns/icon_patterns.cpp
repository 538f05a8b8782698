/*
 * Puts icon parameter sets into the engine, from the menu table or from the start-up row. Both
 * loaders enter icon mode first, then set the colour and share StoreIconValues for the map's
 * values. They finish with UpdatePixelFactor, after the zoom is in place, because the factor has
 * to match it.
 */
#include "icon_patterns.h"

#include "start_values.h"
#include "view.h"

namespace kvirla {

#define D KVIRLA_DECIMAL
// clang-format off
const IconPattern StartupIcon =
    {"", "", 11, 10000, 6, D(-2.7), D(5.0), D(1.5), D(1.0), D(0.0), D(4.0)};

// Rows are not interchangeable with the gallery's: the one with lambda -1.806 has degree 5 and
// zoom 2.0 here, but 4 and 1.0 there.
const std::array<IconPattern, 11> IconPatterns = {{
    // item            caption               colour iterations degree  lambda    alpha    beta     gamma    omega   zoom
    {"CitrusSlice1",   "&Citrus",            11, 10000,  6,  D(-2.7),   D(5.0),   D(1.5),    D(1.0),    D(0.0),    D(2.0)},
    {"Pentagon1",      "&HexagonRosor",       9, 50000,  5,   D(2.6),  D(-2.0),   D(0.0),   D(-0.5),    D(0.0),    D(1.0)},
    {"FrenchGlass1",   "&Kejsarens Mantel",   5, 70000,  5,  D(-1.806), D(1.806), D(0.0),    D(1.0),    D(0.0),    D(2.0)},
    {"MayanBracelet1", "&MayaHalsbandet",     7, 10000,  6,  D(-2.08),  D(1.0),  D(-0.1),    D(0.167),  D(0.0),    D(1.0)},
    {"Aperture1",      "&Bländaren",          6, 35000,  5,  D(-2.5),   D(5.0),  D(-1.9),    D(1.0),    D(0.188),  D(1.3)},
    {"Noveaux1",       "&Noveaux",            8, 30000, 57,  D(-2.225), D(1.5),  D(-0.014),  D(0.002), D(-0.02),   D(1.0)},
    {"LastCall1",      "&Profiler",          11,  8000,  4,  D(-1.888), D(2.08),  D(0.9),    D(0.1),    D(0.444),  D(1.0)},
    {"Multipel1",      "&Grönområde",         2, 40000,  3,   D(2.4),  D(-2.51),  D(0.02),   D(0.9),    D(0.02),   D(1.0)},
    {"Santa_Chiara",   "&Santa Chiara",       5, 250000, 24,  D(2.409),D(-2.5),  D(-0.2),    D(0.81),   D(0.0),    D(1.0)},
    {"Trinity1",       "&Trefald",            1, 15000,  2,   D(1.5),  D(-1.0),   D(0.1),   D(-0.805),  D(0.0),    D(4.0)},
    {"SandShapes1",    "&UFO",                4, 60000, 16,   D(2.39), D(-2.5),  D(-0.1),    D(0.9),    D(0.0),    D(3.0)},
}};
// clang-format on
#undef D

// Zoom is left to the callers, since a new zoom also calls for a new pixel factor.
void StoreIconValues(EngineState& s, const IconPattern& p) {
    s.Iterations = p.iterations;
    s.Degree = p.degree;
    s.Lambda = p.lambda;
    s.Alpha = p.alpha;
    s.Beta = p.beta;
    s.Gamma = p.gamma;
    s.Omega = p.omega;
}

// Writes no X or Y itself, unlike LoadStartValues.
void LoadIconPattern(EngineState& s, ControlSurface& surface, const IconPattern& pattern) {
    EnterIconMode(s, surface);
    surface.setForegroundIndex(pattern.colour);
    StoreIconValues(s, pattern);
    s.Zoom = pattern.zoom;
    UpdatePixelFactor(s);
}

// The area, zoom and centre are all stored before the pixel factor is worked out. StartupIcon has
// the coefficients of the "&Citrus" row but zoom 4.0 instead of 2.0.
void LoadStartValues(EngineState& s, ControlSurface& surface) {
    s.PiValue = PiApproximation();
    EnterIconMode(s, surface);
    surface.setForegroundIndex(StartupIcon.colour);
    StoreIconValues(s, StartupIcon);
    s.X = IconStartX();
    s.Y = IconStartY();
    s.AreaWidth = StandingAreaWidth;
    s.AreaHeight = StandingAreaHeight;
    s.Zoom = StartupIcon.zoom;
    s.CentreX = StandingCentreX;
    UpdatePixelFactor(s);
}

} // namespace kvirla
