/*
 * Computes new views and cell counts from the old ones as pure functions, holding no state.
 */
#include "navigation.h"

#include <algorithm>

namespace kvirla {

poster::View zoomedView(const poster::View& view, double atX, double atY, double factor,
                        double aspect) {
    const double dx = atX - 0.5, dy = 0.5 - atY;
    poster::View next = view;
    next.width = view.width / factor;
    // With width 4, factor 2 and atX 0.75, the centre moves 0.25 * 2 = 0.5; the point stays 1
    // right of the old centre.
    next.centreX = view.centreX + dx * (view.width - next.width);
    next.centreY = view.centreY + dy * (view.width - next.width) * aspect;
    return next;
}

poster::View pannedView(const poster::View& view, double byX, double byY, double aspect) {
    poster::View next = view;
    next.centreX = view.centreX - byX * view.width;
    next.centreY = view.centreY + byY * view.width * aspect;
    return next;
}

int cellsAfterZoom(int cells, double factor, int most) {
    return std::clamp(cells + (factor > 1 ? -1 : 1), 1, most);
}

} // namespace kvirla
