#pragma once

// How the canvas's gestures move the view of the plane: the wheel zooms
// about the point under the cursor, a drag carries the picture with the
// hand, and on a quilt the wheel shows more or fewer of its cells. Places
// on the canvas are fractions of its width and height, from its top left;
// `aspect` is its height over its width. No Qt here.

#include "options.h"

namespace kvirla {

// The view zoomed by `factor` (above 1 nearer) about the canvas's place
// (atX, atY), which stays over the same point of the plane.
poster::View zoomedView(const poster::View& view, double atX, double atY, double factor,
                        double aspect);

// The view moved with a drag of (byX, byY) of the canvas: the point under
// the hand goes with it.
poster::View pannedView(const poster::View& view, double byX, double byY, double aspect);

// The cells across a quilt's canvas after a turn of the wheel: nearer shows
// one fewer, farther one more, from 1 to `most`.
int cellsAfterZoom(int cells, double factor, int most);

} // namespace kvirla
