#pragma once

#include "density_histogram.h"
#include "poster_command_line.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;

namespace kvirla {
class GradientChooser;
class GradientEditor;
class ToneHistogram;
} // namespace kvirla

namespace kvirla {

// The picture's look, as a poster's: one colour (the pattern's own or a cell
// of the grid) or a gradient, the densest pixels, the tone, gamma,
// brightness and the background. A new look only tone-maps the counts
// already there again.
class LookPanel : public QWidget {
    Q_OBJECT
public:
    explicit LookPanel(QWidget* parent = nullptr);

    // Shows a look, sends nothing.
    void showLook(const PosterRequest& look);
    // Offers colour by which map built each point only where there is more
    // than one map (a symmetric pattern); elsewhere the choice is shown
    // greyed, with `why` beside it.
    void offerMapColouring(bool offered, const QString& why);

    // The densities of the picture shown, under the tone controls.
    void showHistogram(const poster::DensityHistogram& histogram);

signals:
    void lookChosen(const PosterRequest& look);
    // A look being dragged into shape (a stop of the gradient dragged): to
    // show at once, no step of undo yet; lookChosen follows when it is let go.
    void lookPreviewed(const PosterRequest& look);

private:
    PosterRequest look() const;
    // The filters of the counts already drawn: a change filters them again.
    void addFilters(QFormLayout& form);

    QComboBox* colour_;
    GradientChooser* gradient_;
    GradientEditor* editor_;
    ToneHistogram* histogram_;
    QComboBox* colourBy_;
    QCheckBox* white_;
    QComboBox* tone_;
    QDoubleSpinBox* gamma_;
    QDoubleSpinBox* brightness_;
    QComboBox* background_;
    QComboBox* filter_;
    QDoubleSpinBox* filterRadius_;
    QCheckBox* estimator_;
    QDoubleSpinBox* estimatorRadius_;
    PosterRequest shown_;
    int shownColour_ = 0;
    int shownBackground_ = 0;
    bool showing_ = false;
};

} // namespace kvirla
