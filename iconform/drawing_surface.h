#pragma once

#include "form_picture.h"

#include <QImage>
#include <QWidget>

namespace kvirla {

// The main window's client area: it shows the form's picture, which the plot
// runs draw and only an erase clears, and it is the parent of the window's
// controls.
class DrawingSurface : public QWidget {
    Q_OBJECT
public:
    // `form` must outlive the surface.
    explicit DrawingSurface(const MainForm& form, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The pixels as they stand, not a copy: it follows every later run.
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

} // namespace kvirla
