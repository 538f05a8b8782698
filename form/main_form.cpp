/*
 * Holds the form's pixels, bar positions, choices and shown controls, and turns input into changes
 * of the EngineState it was given. Plotting and pattern loading are passed on to functions that
 * receive both that state and this form. Drawing is bracketed: beginPicture lends out the pixel
 * buffer with a mask of where points may land, and endPicture tells the view. The view is
 * optional, so each notice to it is guarded.
 */
#include "main_form.h"

#include "icon_patterns.h"
#include "plot_run.h"
#include "start_values.h"
#include "symmetric_patterns.h"
#include "vga_palette.h"

#include <algorithm>

namespace kvirla {

namespace {

// Indexed by Part, so the rows must keep the enum's order. RadioGroup1 and GroupBox1 have the same
// rectangle.
constexpr MainForm::Rect Places[MainForm::Parts] = {
    {632, 368, 105, 113}, // RadioGroup1
    {624, 8, 112, 104},   // ColorGrid1
    {624, 128, 113, 33},  // Button1
    {624, 176, 113, 33},  // Button2
    {624, 232, 113, 121}, // Panel1
    {632, 240, 81, 17},   // ScrollBar2
    {712, 264, 17, 81},   // ScrollBar3
    {648, 384, 81, 17},   // RadioButton1
    {648, 408, 81, 17},   // RadioButton2
    {648, 432, 81, 17},   // RadioButton3
    {648, 456, 81, 17},   // RadioButton4
    {632, 368, 105, 113}, // GroupBox1
    {656, 392, 57, 57},   // SpinButton1
    {640, 456, 89, 17},   // ScrollBar1
};

constexpr MainForm::Range Ranges[3] = {
    {1, 700, 1, 1},     // ScrollBar1, the scale
    {-300, 300, 5, 20}, // ScrollBar2, across
    {-275, 225, 5, 20}, // ScrollBar3, down
};

constexpr std::uint32_t Unlit = 0xff000000u; // black, as the surface starts and erases

// Names the part for each control whose visibility can be switched; ScrollBar1 leaves the switch
// and takes the final return.
MainForm::Part partOf(ControlSurface::Control control) {
    using Control = ControlSurface::Control;
    switch (control) {
    case Control::RadioGroup1:
        return MainForm::Part::RadioGroup1;
    case Control::GroupBox1:
        return MainForm::Part::GroupBox1;
    case Control::SpinButton1:
        return MainForm::Part::SpinButton1;
    case Control::ScrollBar1:
        break;
    }
    return MainForm::Part::ScrollBar1;
}

} // namespace

MainForm::Rect MainForm::placeOf(Part part) {
    return Places[std::size_t(part)];
}

MainForm::Range MainForm::rangeOf(Bar bar) {
    return Ranges[index(bar)];
}

// The starting bar positions are stored without going through handleBar, so they set neither the
// zoom nor the shifts.
MainForm::MainForm(EngineState& state)
    : state_(state), positions_{1, 100, 1}, pixels_(std::size_t(Width) * Height, Unlit),
      drawable_(std::size_t(Width) * Height) {
    shown_.fill(true);
    // Its place is the one GroupBox1 starts out showing in.
    shown_[std::size_t(Part::RadioGroup1)] = false;
}

void MainForm::create() {
    LoadStartValues(state_, *this);
}

void MainForm::plot() {
    PlotRun(state_, *this, observer_);
}

// Clears pixels only; the engine state stays, so a later plot goes on from it.
void MainForm::erase() {
    std::fill(pixels_.begin(), pixels_.end(), Unlit);
    if (view_) {
        view_->pictureChanged();
    }
}

// Leaves the scale bar where it stands; the bar's next move replaces Zoom with its position times
// ScaleBarUnit.
void MainForm::zoomUp() {
    state_.Zoom = state_.Zoom + ZoomStep;
}

void MainForm::zoomDown() {
    state_.Zoom = state_.Zoom - ZoomStep;
}

void MainForm::moveBar(Bar bar, int position) {
    const Range range = rangeOf(bar);
    // Clamping comes before the comparison: 400 on the Across bar becomes 300, and does nothing if
    // the bar is already there.
    position = std::clamp(position, range.minimum, range.maximum);
    if (position == positions_[index(bar)]) {
        return;
    }
    // Stored before the view is told, so a view that answers by setting the same position returns
    // early above instead of looping.
    positions_[index(bar)] = position;
    if (view_) {
        view_->barMoved(bar, position);
    }
    handleBar(bar, position);
}

void MainForm::handleBar(Bar bar, int position) {
    switch (bar) {
    case Bar::Scale: // ScrollBar1Change
        state_.Zoom = position * ScaleBarUnit;
        break;
    case Bar::Across: // ScrollBar2Change
        state_.ShiftX = position;
        break;
    case Bar::Down: // ScrollBar3Change
        state_.ShiftY = position;
        break;
    }
}

// Buttons 1 to 4 give SkipRotateX and SkipRotateY as 0 0, 1 0, 0 1 and 1 1. Choosing the checked
// button again returns early and does not rewrite them.
void MainForm::checkVariant(int button) {
    if (button < 1 || button > 4 || button == checkedVariant_) {
        return;
    }
    checkedVariant_ = button;
    if (view_) {
        view_->variantChecked(button);
    }
    // A-, B-, C-, D-variant: which of the two rotations the symmetric step
    // skips.
    state_.SkipRotateX = (button == 2 || button == 4) ? 1 : 0;
    state_.SkipRotateY = (button == 3 || button == 4) ? 1 : 0;
}

// Refusing anything outside 0 to 15 lets foregroundRgb index the palette without a check of its
// own.
void MainForm::chooseForeground(int paletteIndex) {
    if (paletteIndex < 0 || paletteIndex >= 16 || paletteIndex == foreground_) {
        return;
    }
    foreground_ = paletteIndex;
    if (view_) {
        view_->foregroundChosen(paletteIndex);
    }
}

void MainForm::chooseBackground(int paletteIndex) {
    if (paletteIndex < 0 || paletteIndex >= 16 || paletteIndex == background_) {
        return;
    }
    background_ = paletteIndex;
    if (view_) {
        view_->backgroundChosen(paletteIndex);
    }
}

void MainForm::iconPattern(const IconPattern& pattern) {
    LoadIconPattern(state_, *this, pattern);
}

void MainForm::symmetricPattern(const SymmetricPattern& pattern) {
    LoadSymmetricPattern(state_, *this, pattern);
}

// A mask already made by beginPicture does not change; the new visibility counts from the next
// one.
void MainForm::setControlVisible(Control control, bool visible) {
    const Part part = partOf(control);
    shown_[std::size_t(part)] = visible;
    if (view_) {
        view_->partShown(part, visible);
    }
}

std::uint32_t MainForm::foregroundRgb() const {
    return VgaPalette[foreground_];
}

void MainForm::setPlotCursors(bool busy) {
    busy_ = busy;
    if (view_) {
        view_->plotCursors(busy);
    }
}

// The mask is rebuilt on each call from the controls shown at that moment. The returned pointers
// lead into this form's own buffers, so they are good only while the form lives.
PixelTarget MainForm::beginPicture() {
    // A point lands only where no shown control lies over the surface.
    std::fill(drawable_.begin(), drawable_.end(), std::uint8_t{1});
    for (int p = 0; p < Parts; ++p) {
        if (!shown_[std::size_t(p)]) {
            continue;
        }
        const Rect r = Places[p];
        // Clipped to the surface. ColorGrid1, for example, covers columns 624 to 735 and rows 8 to
        // 111 before clipping.
        const int left = std::max(0, r.left), right = std::min(Width, r.left + r.width);
        const int top = std::max(0, r.top), bottom = std::min(Height, r.top + r.height);
        for (int y = top; y < bottom; ++y) {
            auto row = drawable_.begin() + std::ptrdiff_t(y) * Width;
            // For a rectangle wholly beyond the right edge, right is less than left; the max makes
            // the range empty instead of reversed.
            std::fill(row + left, row + std::max(left, right), std::uint8_t{0});
        }
    }
    PixelTarget target;
    target.pixels = pixels_.data();
    target.drawable = drawable_.data();
    target.width = Width;
    target.height = Height;
    target.pixelsPerRow = Width;
    return target;
}

// The view hears once per picture, not once per point.
void MainForm::endPicture() {
    if (view_) {
        view_->pictureChanged();
    }
}

} // namespace kvirla
