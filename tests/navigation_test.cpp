// The canvas's gestures on the view: the point under the cursor stays under
// it while the wheel turns, and goes with the hand in a drag.

#include "navigation.h"

#include <gtest/gtest.h>

using namespace kvirla;

namespace {

struct PlanePoint {
    double x, y;
};

// The point of the plane at a place on the canvas.
PlanePoint pointAt(const poster::View& v, double atX, double atY, double aspect) {
    // Places run from 0 to 1 rightwards and downwards while the plane's y grows upwards, hence the
    // flipped sign; the view's height is width times aspect. With aspect 0.75, place (0.1, 0.9) of
    // the view below is (-0.7, -0.95).
    return {v.centreX + (atX - 0.5) * v.width, v.centreY + (0.5 - atY) * v.width * aspect};
}

} // namespace

TEST(Navigation, TheWheelZoomsAboutTheCursorAndADragCarriesThePicture) {
    const poster::View view{0.3, -0.2, 2.5};
    for (const double aspect : {0.75, 1.0, 1.6}) {
        // The middle, where a zoom leaves the centre alone, then places off it, where the centre
        // has to shift, down to the bottom left corner.
        for (const auto& [atX, atY] : {std::pair{0.5, 0.5}, std::pair{0.1, 0.9},
                                       std::pair{0.8, 0.25}, std::pair{0.0, 1.0}}) {
            // Above 1 narrows the view, below 1 widens it: 2.5 / 0.8 is 3.125.
            for (const double factor : {1.25, 0.8, 4.0}) {
                const poster::View zoomed = zoomedView(view, atX, atY, factor, aspect);
                EXPECT_DOUBLE_EQ(zoomed.width, view.width / factor);
                const PlanePoint before = pointAt(view, atX, atY, aspect);
                const PlanePoint after = pointAt(zoomed, atX, atY, aspect);
                EXPECT_NEAR(after.x, before.x, 1e-12) << atX << "," << atY << " x" << factor;
                EXPECT_NEAR(after.y, before.y, 1e-12) << atX << "," << atY << " x" << factor;
            }
            // Shares of the canvas's width and height, so this drag goes right and up. The centre
            // moves against it: centreX falls by 0.15 * 2.5, from 0.3 to -0.075.
            const double byX = 0.15, byY = -0.05;
            const poster::View panned = pannedView(view, byX, byY, aspect);
            EXPECT_EQ(panned.width, view.width);
            const PlanePoint held = pointAt(view, atX, atY, aspect);
            const PlanePoint moved = pointAt(panned, atX + byX, atY + byY, aspect);
            EXPECT_NEAR(moved.x, held.x, 1e-12);
            EXPECT_NEAR(moved.y, held.y, 1e-12);
        }
    }
}

TEST(Navigation, OnAQuiltTheWheelShowsOneCellMoreOrFewerWithinItsRange) {
    struct Case {
        int cells;
        double factor;
        // A factor above 1 takes one cell away and one below 1 adds one, except that 1 and 6, the
        // ends of the range, stay put.
        int after;
    } cases[] = {{3, 1.25, 2}, {3, 0.8, 4}, {1, 1.25, 1}, {6, 0.8, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(cellsAfterZoom(c.cells, c.factor, 6), c.after) << c.cells << " " << c.factor;
    }
}
