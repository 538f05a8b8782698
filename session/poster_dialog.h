#pragma once

#include "poster_command_line.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace kvirla {

// "Spara affisch": the poster's size, detail, colour and background, in the
// window's language. The request it gives is what kvirla-render --poster
// would be given for the same poster.
class PosterDialog : public QDialog {
    Q_OBJECT
public:
    explicit PosterDialog(QWidget* parent);

    PosterRequest request() const;

private:
    void sizeChosen(int index);

    QComboBox* size_;
    QSpinBox* width_;
    QSpinBox* height_;
    QComboBox* detail_;
    QComboBox* colour_;
    QComboBox* background_;
};

} // namespace kvirla
