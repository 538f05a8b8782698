#pragma once

#include <QScrollBar>

namespace kvirla {

// The window's scroll bars: each sets a value (the scale, a position), not
// a view of content. The keys go the way they point: Right, Page Down and
// End add on a horizontal bar, Down, Page Down and End on a vertical one;
// Qt's own bars turn a horizontal bar's arrows round. A bar with the
// keyboard focus shows it with a dotted frame.
class ValueBar : public QScrollBar {
    Q_OBJECT
public:
    ValueBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kvirla
