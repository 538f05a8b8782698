#pragma once

#include <QFont>

namespace kvirla {

// The window was laid out for "MS Sans Serif" and "Times New Roman", which a
// Linux desktop does not have; Liberation Sans and Liberation Serif have the
// same metrics family and stand in for them under their original names.
void installFontSubstitutions();

QFont sansFont(int pixelHeight, bool bold = false);
QFont serifFont(int pixelHeight, bool bold = false);

} // namespace kvirla
