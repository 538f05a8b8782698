#pragma once

#include "poster_command_line.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QSpinBox;

namespace kvirla {

// "Spara affisch": the poster's size, detail, colour and background, in the
// window's language, opening with the choices made last. The request it gives is what kvirla-render
// --poster would be given for the same poster.
class PosterDialog : public QDialog {
    Q_OBJECT
public:
    explicit PosterDialog(QWidget* parent);

    PosterRequest request() const;
    // The poster takes its colours from elsewhere, described in `how`: the
    // dialog asks for its size and detail only.
    void keepLook(const QString& how);

    // Keeps the choices for the next time the dialog opens, in this run or
    // a later one.
    void accept() override;

private:
    void sizeChosen(int index);
    void restoreChoices();

    QComboBox* size_;
    QSpinBox* width_;
    QSpinBox* height_;
    QComboBox* detail_;
    QComboBox* colour_;
    QComboBox* background_;
    QFormLayout* form_;
    QLabel* look_;
};

} // namespace kvirla
