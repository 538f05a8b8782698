#pragma once

#include <QLabel>

namespace kvirla {

// A line told over the foot of the canvas, as wide as it: laid out beside
// the canvas, it would shrink it, restart its drawing and change the next
// save. Hidden when it says nothing.
class CanvasNotice : public QLabel {
    Q_OBJECT
public:
    explicit CanvasNotice(QWidget* canvas);

    void tell(const QString& text);
    // What it says, or empty when hidden.
    QString told() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lay();
};

} // namespace kvirla
