#pragma once

#include "exploration_document.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace kvirla {

// Where the canvas looks: the view of the plane that the wheel and a drag
// move (each a step of the document's undo), and for a quilt, whose cells
// go on for ever, how many of them the canvas shows and whether one is
// outlined.
class Navigator : public QObject {
    Q_OBJECT
public:
    explicit Navigator(ExplorationDocument& document, QObject* parent = nullptr);

    // The menu of a quilt's cells, added to `view`.
    void addCellMenu(QMenu* view);
    int cellsAcross() const { return cellsAcross_; }
    void setCellsAcross(int cells);

    // A turn of the wheel at `at` of a canvas of `canvas` pixels that shows
    // `now`: the view nearer or farther, or on a quilt more or fewer cells.
    void zoom(const poster::View& now, QPointF at, double factor, QSize canvas);
    // A drag: the picture goes with the hand; a quilt has nowhere to go.
    void pan(const poster::View& now, QPointF by, QSize canvas);
    // The orbit fitted to the canvas again.
    void fit();
    // The outline of one cell of a quilt's counts laid out as `layout`, in
    // fractions of the canvas; empty when it is not asked for.
    QRectF cellOutline(const poster::Options& layout) const;

signals:
    void cellsChanged();
    void outlineToggled();

private:
    static constexpr int MostCellsAcross = 6;
    ExplorationDocument& document_;
    int cellsAcross_ = 2; // the short way
    QActionGroup* cellChoices_ = nullptr;
    QAction* outlineCell_ = nullptr;
};

} // namespace kvirla
