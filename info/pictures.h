#pragma once

#include <QImage>

namespace kvirla {

// The program's own pictures, drawn by the engine from catalogue patterns on
// engine states of their own: drawing them never moves the program's orbit
// or its random sequence.

// A ring-shaped icon embossed on a maroon gradient, 300 x 243, 256 colours.
QImage aboutPicture();

// A white dotted wheel of many-fold symmetry on black, 300 x 278, 256 colours.
QImage fractalsPicture();

// A purple six-fold icon on black, 161 x 242, 24-bit colour.
QImage computerPicture();

// The program's icon in the sixteen palette colours: 32 x 32 in the
// program, larger for the desktop's menus.
QImage programIcon(int size = 32);

} // namespace kvirla
