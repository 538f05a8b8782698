#pragma once

namespace kvirla {

// What every program that builds the main window sets up once after creating
// its QApplication: names, the style the window was drawn for, the fonts.
void setUpApplication();

} // namespace kvirla
