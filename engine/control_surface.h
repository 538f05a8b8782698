#pragma once

#include <cstdint>

namespace kvirla {

// Where the picture goes: the pixels of the drawing surface and a mask of the
// pixels that no visible control covers, both row by row. The plot run writes
// straight into it; the surface shows it when the run ends.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;        // 0xffRRGGBB
    const std::uint8_t* drawable = nullptr; // 1 where a point may be set
    int width = 0;
    int height = 0;
    int pixelsPerRow = 0; // stride of `pixels`; the mask is packed (width per row)

    void set(std::int64_t px, std::int64_t py, std::uint32_t rgb) const {
        if (px < 0 || py < 0 || px >= width || py >= height) {
            return;
        }
        const auto x = static_cast<int>(px);
        const auto y = static_cast<int>(py);
        if (drawable[y * width + x]) {
            pixels[y * pixelsPerRow + x] = rgb;
        }
    }
};

// The few things the engine and the pattern commands do to the main window.
// The window implements it; the engine never sees a widget. Setting a scroll
// bar's position or checking a variant button runs that control's handler at
// once when, and only when, it changes.
class ControlSurface {
public:
    enum class Control { RadioGroup1, GroupBox1, SpinButton1, ScrollBar1 };

    virtual ~ControlSurface() = default;

    virtual void setScrollBar1Position(int position) = 0; // scale bar
    virtual void setScrollBar2Position(int position) = 0; // horizontal position bar
    virtual void setScrollBar3Position(int position) = 0; // vertical position bar
    virtual void setControlVisible(Control control, bool visible) = 0;

    // The colour grid's foreground cell.
    virtual void setForegroundIndex(int paletteIndex) = 0;
    virtual std::uint32_t foregroundRgb() const = 0;

    // Checked := true on RadioButton1..RadioButton4.
    virtual void checkVariantButton(int button) = 0;

    // The wait cursor on the window and both buttons while a plot run lasts,
    // the default cursor after it.
    virtual void setPlotCursors(bool busy) = 0;

    // The picture for one plot run, and the notice that the run is over.
    virtual PixelTarget beginPicture() = 0;
    virtual void endPicture() = 0;
};

} // namespace kvirla
