#pragma once

#include "density_histogram.h"
#include "options.h"

#include <QWidget>

namespace kvirla {

// What the tone map does to the picture: its pixels by density (the log
// tone's scale, sparse on the left, densest on the right) as bars, on a
// scale of their own logarithm so that the few dense pixels show beside the
// many faint ones, and over them the curve that the tone, gamma and
// brightness make: how bright a pixel of each density is drawn.
class ToneHistogram : public QWidget {
    Q_OBJECT
public:
    explicit ToneHistogram(QWidget* parent = nullptr);

    void setHistogram(poster::DensityHistogram histogram);
    void setLook(const poster::Options& options);
    const poster::DensityHistogram& histogram() const { return histogram_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Bins as many as the widget is wide, at most this many.
    static constexpr int Bins = 128;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    poster::DensityHistogram histogram_;
    poster::Options look_;
};

} // namespace kvirla
