#pragma once

#include "engine_state.h"
#include "options.h"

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
// move, and for a quilt, whose cells go on for ever, how many of them the
// canvas shows and whether one is outlined.
class Navigator : public QObject {
    Q_OBJECT
public:
    explicit Navigator(QObject* parent = nullptr);

    // The menu of a quilt's cells, added to `view`.
    void addCellMenu(QMenu* view);
    int cellsAcross() const { return cellsAcross_; }
    void setCellsAcross(int cells);

    // The view after a turn of the wheel at `at` of a canvas of `canvas`
    // pixels; on a quilt none, as the wheel shows more or fewer cells.
    std::optional<poster::View> zoomed(const EngineState& state, const poster::View& now,
                                       QPointF at, double factor, QSize canvas);
    // The view after a drag; on a quilt none, as there is nowhere to go.
    std::optional<poster::View> panned(const EngineState& state, const poster::View& now,
                                       QPointF by, QSize canvas) const;
    // The outline of one cell of a quilt's counts laid out as `layout`, in
    // fractions of the canvas; empty when it is not asked for.
    QRectF cellOutline(const poster::Options& layout) const;

signals:
    void cellsChanged();
    void outlineToggled();

private:
    static constexpr int MostCellsAcross = 6;
    int cellsAcross_ = 2; // the short way
    QActionGroup* cellChoices_ = nullptr;
    QAction* outlineCell_ = nullptr;
};

} // namespace kvirla
