#pragma once

#include "control_surface.h"

namespace kvirla {

// A surface that is only a picture, for drawing away from the window: there
// are no controls, so everything said to them is ignored, and every run draws
// into the same pixels in one colour.
class PictureSurface : public ControlSurface {
public:
    PictureSurface(PixelTarget target, std::uint32_t rgb) : target_(target), rgb_(rgb) {}

    void setScrollBar1Position(int) override {}
    void setScrollBar2Position(int) override {}
    void setScrollBar3Position(int) override {}
    void setControlVisible(Control, bool) override {}
    void setForegroundIndex(int) override {}
    std::uint32_t foregroundRgb() const override { return rgb_; }
    void checkVariantButton(int) override {}
    void setPlotCursors(bool) override {}
    PixelTarget beginPicture() override { return target_; }
    void endPicture() override {}

private:
    PixelTarget target_;
    std::uint32_t rgb_;
};

} // namespace kvirla
