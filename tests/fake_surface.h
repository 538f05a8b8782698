/*
 * Gives engine code a window to draw in during a test: a picture held in memory, and scroll bars
 * whose moves are written straight into the EngineState the surface was built with. What is drawn
 * between beginPicture and endPicture stays in the public pixels, so a test can read it
 * afterwards.
 */
#pragma once

#include "control_surface.h"
#include "engine_state.h"

#include <array>
#include <vector>

namespace kvirla::test {

// A window without Qt for engine tests: a small picture, scroll bars that run
// the window's handlers when they move, and a record of the cursors.
class FakeSurface : public ControlSurface {
public:
    static constexpr int Width = 762;
    static constexpr int Height = 514;

    // The state is held by reference, so it must outlive the surface.
    explicit FakeSurface(EngineState& s)
        : state(s), pixels(Width * Height), drawable(Width * Height, 1) {}

    // Just a real move reaches the state: setting the bar where it already stands, such as 1 on a
    // fresh surface, leaves Zoom alone, while a move to 150 makes it 1.5.
    void setScrollBar1Position(int p) override {
        if (bars[0] != p) {
            bars[0] = p;
            state.Zoom = p * 0.01L;
        }
    }
    void setScrollBar2Position(int p) override {
        if (bars[1] != p) {
            bars[1] = p;
            state.ShiftX = p;
        }
    }
    void setScrollBar3Position(int p) override {
        if (bars[2] != p) {
            bars[2] = p;
            state.ShiftY = p;
        }
    }
    void setControlVisible(Control, bool) override {}
    void setForegroundIndex(int index) override { foreground = index; }
    std::uint32_t foregroundRgb() const override { return 0xffffff00; }
    void checkVariantButton(int) override {}
    void setPlotCursors(bool b) override {
        busy = b;
        cursorChanges.push_back(b);
    }
    PixelTarget beginPicture() override {
        return {pixels.data(), drawable.data(), Width, Height, Width};
    }
    void endPicture() override { ++picturesEnded; }

    int setPixelCount() const {
        int n = 0;
        for (auto p : pixels) {
            n += p != 0;
        }
        return n;
    }

    EngineState& state;
    std::array<int, 3> bars{1, 100, 1};
    int foreground = 0;
    bool busy = false;
    std::vector<bool> cursorChanges;
    int picturesEnded = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> drawable;
};

} // namespace kvirla::test
