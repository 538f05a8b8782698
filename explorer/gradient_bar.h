#pragma once

#include "gradient.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace kvirla {

// A gradient's stops on a bar, to edit by hand: a click on the bar adds a
// stop in the colour already there, a stop is dragged along it (past others
// if it goes that far), a double click asks for its colour, Delete takes it
// away, the arrow keys nudge it. The stops at the ends stay at the ends.
class GradientBar : public QWidget {
    Q_OBJECT
public:
    explicit GradientBar(QWidget* parent = nullptr);

    // Shows stops, sending nothing; the selection stays where it still can.
    void showStops(std::vector<gradients::Stop> stops);
    const std::vector<gradients::Stop>& stops() const { return stops_; }
    std::optional<std::size_t> selected() const { return selected_; }
    void select(std::optional<std::size_t> index);
    // Takes the chosen stop away, as Delete does; the ends stay.
    void removeChosen();
    // Where stop `index` is drawn, and the place on [0, 1] of a point.
    QPoint handleCentre(std::size_t index) const;
    QPoint pointAt(double at) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The stops as edited: `done` once an edit is whole (a drag let go), a
    // step of undo; while a stop is dragged, each move without it.
    void edited(const std::vector<gradients::Stop>& stops, bool done);
    void selectionChanged();
    // A double click on the stop: its colour is to be chosen.
    void colourWanted(std::size_t index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect barRect() const;
    double placeOf(int x) const;
    std::optional<std::size_t> handleAt(QPoint point) const;
    void setStops(std::vector<gradients::Stop> stops, bool done);

    std::vector<gradients::Stop> stops_;
    std::optional<std::size_t> selected_;
    bool dragging_ = false;
    bool dragMoved_ = false;
};

} // namespace kvirla
