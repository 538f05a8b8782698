#pragma once

#include <QImage>

namespace kvirla {

class MainForm;

// The form's pixels as an image, not a copy: it follows every later run.
// What the window shows and what a window picture's file keeps.
QImage pictureOf(const MainForm& form);

} // namespace kvirla
