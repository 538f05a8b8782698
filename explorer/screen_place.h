#pragma once

#include <QByteArray>

class QWidget;

namespace kvirla {

// The size and place `kept` from the last session (saveGeometry), brought
// within the screen's free area; the first time, as much of it as is
// useful, up to 1280 × 800, centred.
void placeOnScreen(QWidget& window, const QByteArray& kept);

// Once a window is shown its frame is known: whatever of it lies off the
// screen's free area comes back in, the title bar's buttons with it.
void bringOnScreen(QWidget& window);

} // namespace kvirla
