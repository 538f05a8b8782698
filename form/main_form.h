#pragma once

#include "control_surface.h"
#include "engine_state.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kvirla {

class PlotObserver;
struct IconPattern;
struct SymmetricPattern;

// What the main window's handlers change, without a widget: the three bars'
// positions in their ranges, which controls show, the colour grid's cells,
// the variant buttons, and the drawing surface's pixels. The window is a
// view of it, and a recipe is replayed on it alone, on any thread.
//
// It keeps the controls' own rules: a position set from anywhere is first
// brought into the bar's range, and runs the bar's handler inside the
// assignment when, and only when, it changes; a variant button's handler
// runs when it becomes checked, never for the one already checked. An
// arithmetic error of a handler goes on to the caller as FloatingPointError.
class MainForm : public ControlSurface {
public:
    static constexpr int Width = 762; // the drawing surface
    static constexpr int Height = 514;

    // The controls on the drawing surface, in creation order (the stacking
    // order: each lies above those before it).
    enum class Part {
        RadioGroup1,
        ColorGrid1,
        Button1,
        Button2,
        Panel1,
        ScrollBar2,
        ScrollBar3,
        RadioButton1,
        RadioButton2,
        RadioButton3,
        RadioButton4,
        GroupBox1,
        SpinButton1,
        ScrollBar1,
    };
    static constexpr int Parts = 14;
    struct Rect {
        int left, top, width, height;
    };
    // Where each control lies on the surface; the window places its widgets
    // there, and a plot run draws nowhere a shown one covers.
    static Rect placeOf(Part part);

    enum class Bar { Scale, Across, Down }; // ScrollBar1, ScrollBar2, ScrollBar3
    struct Range {
        int minimum, maximum, smallStep, largeStep;
    };
    static Range rangeOf(Bar bar);

    // Told of every change the form makes, to show it; a view changes nothing
    // back while it is told.
    class View {
    public:
        virtual ~View() = default;
        virtual void barMoved(Bar bar, int position) = 0;
        virtual void partShown(Part part, bool shown) = 0;
        virtual void foregroundChosen(int paletteIndex) = 0;
        virtual void backgroundChosen(int paletteIndex) = 0;
        virtual void variantChecked(int button) = 0;
        virtual void plotCursors(bool busy) = 0;
        virtual void pictureChanged() = 0;
    };

    // The state after the controls are made, before the creation handler.
    explicit MainForm(EngineState& state);

    EngineState& engineState() { return state_; }
    const EngineState& engineState() const { return state_; }
    void setView(View* view) { view_ = view; }
    // Watches the passes of every following plot run; null for none.
    void setPlotObserver(PlotObserver* observer) { observer_ = observer; }

    int position(Bar bar) const { return positions_[index(bar)]; }
    bool shown(Part part) const { return shown_[std::size_t(part)]; }
    int foregroundIndex() const { return foreground_; }
    int backgroundIndex() const { return background_; }
    int checkedVariant() const { return checkedVariant_; } // 0: none yet
    bool busy() const { return busy_; }
    // 0xffRRGGBB, Width a row.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // What the user does, each through its control's handler.
    void create();   // FormCreate: the start values
    void plot();     // "Skapa Fraktal"
    void erase();    // "RADERA"
    void zoomUp();   // the spin button's arrows
    void zoomDown(); //
    void moveBar(Bar bar, int position);
    void checkVariant(int button); // 1..4
    void chooseForeground(int paletteIndex);
    void chooseBackground(int paletteIndex);
    void iconPattern(const IconPattern& pattern);
    void symmetricPattern(const SymmetricPattern& pattern);

    // ControlSurface: what the engine and the pattern commands do to it.
    void setScrollBar1Position(int position) override { moveBar(Bar::Scale, position); }
    void setScrollBar2Position(int position) override { moveBar(Bar::Across, position); }
    void setScrollBar3Position(int position) override { moveBar(Bar::Down, position); }
    void setControlVisible(Control control, bool visible) override;
    void setForegroundIndex(int paletteIndex) override { chooseForeground(paletteIndex); }
    std::uint32_t foregroundRgb() const override;
    void checkVariantButton(int button) override { checkVariant(button); }
    void setPlotCursors(bool busy) override;
    PixelTarget beginPicture() override;
    void endPicture() override;

private:
    static std::size_t index(Bar bar) { return std::size_t(bar); }
    void handleBar(Bar bar, int position);

    EngineState& state_;
    View* view_ = nullptr;
    PlotObserver* observer_ = nullptr;
    std::array<int, 3> positions_;
    std::array<bool, Parts> shown_;
    int foreground_ = 0;
    int background_ = 0;
    int checkedVariant_ = 0;
    bool busy_ = false;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint8_t> drawable_;
};

} // namespace kvirla
