#pragma once

#include "control_surface.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace kvirla {

// The main window's client area: the picture the plot runs draw, kept in an
// image so that it survives being covered or minimised, and the parent of the
// window's controls. Only an erase clears the picture.
class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 762;
    static constexpr int Height = 514;

    explicit DrawingSurface(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {Width, Height}; }

    const QImage& picture() const { return picture_; }

    // Black all over, shown at once.
    void erase();

    // The picture and the mask of the pixels under no visible control, as they
    // stand when a plot run begins; then the notice that it has ended.
    PixelTarget beginPicture();
    void endPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    std::vector<std::uint8_t> drawable_;
};

} // namespace kvirla
