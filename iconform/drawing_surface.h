#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace kvirla {

// The main window's client area: it shows the form's picture, which the plot
// runs draw and only an erase clears, and it is the parent of the window's
// controls.
class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 762;
    static constexpr int Height = 514;

    // `pixels` (0xffRRGGBB, Width a row) must outlive the surface.
    explicit DrawingSurface(const std::uint32_t* pixels, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {Width, Height}; }

    // The pixels as they stand, not a copy: it follows every later run.
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace kvirla
