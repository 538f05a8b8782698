/*
 * Turns zooming, panning and fitting into changes of the document's view, or of the number of
 * cells shown where the state lies on a torus. Views go through the document, while cellsAcross_
 * is kept here and announced by cellsChanged. The menu is optional: until addCellMenu() has run,
 * its pointers are tested before use.
 */
#include "navigator.h"

#include "family.h"
#include "navigation.h"
#include "quilt_layout.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>

namespace kvirla {

namespace {

double aspectOf(QSize canvas) {
    // The divisor is at least 1, so a canvas without width gives no division by zero.
    return double(canvas.height()) / std::max(1, canvas.width());
}

} // namespace

Navigator::Navigator(ExplorationDocument& document, QObject* parent)
    : QObject(parent), document_(document) {}

void Navigator::addCellMenu(QMenu* view) {
    // A quilt's canvas repeats its cell: how often, and the cell outlined.
    QMenu* cells = view->addMenu(QStringLiteral("&Lapptäckets celler"));
    cellChoices_ = new QActionGroup(this);
    for (int n = 1; n <= MostCellsAcross; ++n) {
        QAction* action = cells->addAction(n == 1 ? QStringLiteral("&1 cell")
                                                  : QStringLiteral("&%1 × %1 celler").arg(n));
        action->setCheckable(true);
        action->setChecked(n == cellsAcross_);
        action->setData(n);
        cellChoices_->addAction(action);
        // Listens to triggered, not toggled: setCellsAcross() sets the checks itself, and
        // setChecked() doesn't emit triggered, so it can't call itself again.
        connect(action, &QAction::triggered, this, [this, n] { setCellsAcross(n); });
    }
    cells->addSeparator();
    outlineCell_ = cells->addAction(QStringLiteral("Visa cellens &kant"));
    outlineCell_->setObjectName(QStringLiteral("OutlineCell"));
    outlineCell_->setCheckable(true);
    connect(outlineCell_, &QAction::toggled, this, &Navigator::outlineToggled);
}

void Navigator::setCellsAcross(int cells) {
    cellsAcross_ = cells;
    if (cellChoices_) {
        for (QAction* action : cellChoices_->actions()) {
            action->setChecked(action->data().toInt() == cells);
        }
    }
    emit cellsChanged();
}

void Navigator::zoom(const poster::View& now, QPointF at, double factor, QSize canvas) {
    // On a torus only the direction of the factor counts, one cell a turn, and the view is left as
    // it is.
    if (families::onTorus(document_.state())) {
        setCellsAcross(cellsAfterZoom(cellsAcross_, factor, MostCellsAcross));
        return;
    }
    document_.changeView(zoomedView(now, at.x(), at.y(), factor, aspectOf(canvas)),
                         QStringLiteral("zoom"), ZoomMerge);
}

void Navigator::pan(const poster::View& now, QPointF by, QSize canvas) {
    if (!families::onTorus(document_.state())) {
        document_.changeView(pannedView(now, by.x(), by.y(), aspectOf(canvas)),
                             QStringLiteral("flytta"));
    }
}

void Navigator::fit() {
    document_.changeView(std::nullopt, QStringLiteral("anpassa"));
}

QRectF Navigator::cellOutline(const poster::Options& layout) const {
    if (!outlineCell_ || !outlineCell_->isChecked() || layout.cell == poster::QuiltCell::None) {
        return {};
    }
    const poster::Size cell = poster::cellSize(layout);
    const poster::Size file = poster::fileSize(layout);
    // A share of the whole picture from its top left: a cell 400 wide in a file 1200 wide gives a
    // width of 1/3. An empty rectangle means no outline.
    return QRectF(0, 0, double(cell.width) / file.width, double(cell.height) / file.height);
}

} // namespace kvirla
