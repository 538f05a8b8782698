#include "icon_patterns.h"

#include "start_values.h"
#include "view.h"

namespace kvirla {

// clang-format off
const IconPattern StartupIcon =
    {"", "", 11, 10000, 6, -2.7L, 5.0L, 1.5L, 1.0L, 0.0L, 4.0L};

const std::array<IconPattern, 11> IconPatterns = {{
    // item            caption               colour iterations degree  lambda    alpha    beta     gamma    omega   zoom
    {"CitrusSlice1",   "&Citrus",            11, 10000,  6,  -2.7L,   5.0L,   1.5L,    1.0L,    0.0L,    2.0L},
    {"Pentagon1",      "&HexagonRosor",       9, 50000,  5,   2.6L,  -2.0L,   0.0L,   -0.5L,    0.0L,    1.0L},
    {"FrenchGlass1",   "&Kejsarens Mantel",   5, 70000,  5,  -1.806L, 1.806L, 0.0L,    1.0L,    0.0L,    2.0L},
    {"MayanBracelet1", "&MayaHalsbandet",     7, 10000,  6,  -2.08L,  1.0L,  -0.1L,    0.167L,  0.0L,    1.0L},
    {"Aperture1",      "&Bländaren",          6, 35000,  5,  -2.5L,   5.0L,  -1.9L,    1.0L,    0.188L,  1.3L},
    {"Noveaux1",       "&Noveaux",            8, 30000, 57,  -2.225L, 1.5L,  -0.014L,  0.002L, -0.02L,   1.0L},
    {"LastCall1",      "&Profiler",          11,  8000,  4,  -1.888L, 2.08L,  0.9L,    0.1L,    0.444L,  1.0L},
    {"Multipel1",      "&Grönområde",         2, 40000,  3,   2.4L,  -2.51L,  0.02L,   0.9L,    0.02L,   1.0L},
    {"Santa_Chiara",   "&Santa Chiara",       5, 250000, 24,  2.409L,-2.5L,  -0.2L,    0.81L,   0.0L,    1.0L},
    {"Trinity1",       "&Trefald",            1, 15000,  2,   1.5L,  -1.0L,   0.1L,   -0.805L,  0.0L,    4.0L},
    {"SandShapes1",    "&UFO",                4, 60000, 16,   2.39L, -2.5L,  -0.1L,    0.9L,    0.0L,    3.0L},
}};
// clang-format on

namespace {

void storeIconValues(EngineState& s, const IconPattern& p) {
    s.Iterations = p.iterations;
    s.Degree = p.degree;
    s.Lambda = p.lambda;
    s.Alpha = p.alpha;
    s.Beta = p.beta;
    s.Gamma = p.gamma;
    s.Omega = p.omega;
}

} // namespace

void LoadIconPattern(EngineState& s, ControlSurface& surface, const IconPattern& pattern) {
    EnterIconMode(s, surface);
    surface.setForegroundIndex(pattern.colour);
    storeIconValues(s, pattern);
    s.Zoom = pattern.zoom;
    UpdatePixelFactor(s);
}

void LoadStartValues(EngineState& s, ControlSurface& surface) {
    s.PiValue = PiApproximation();
    EnterIconMode(s, surface);
    surface.setForegroundIndex(StartupIcon.colour);
    storeIconValues(s, StartupIcon);
    s.X = IconStartX();
    s.Y = IconStartY();
    s.AreaWidth = StandingAreaWidth;
    s.AreaHeight = StandingAreaHeight;
    s.Zoom = StartupIcon.zoom;
    s.CentreX = StandingCentreX;
    UpdatePixelFactor(s);
}

} // namespace kvirla
