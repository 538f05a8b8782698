#pragma once

#include "engine_state.h"
#include "family_id.h"

#include <QString>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace kvirla {

// The values of the picture: its mode (an icon, a symmetric pattern or a
// quilt of either lattice), degree or a quilt's m and v, and every real of
// the mode,
// each as a field that takes a decimal and shows what the engine keeps, and
// a slider over the range where that value makes pictures. The panel only
// tells what the user did; the window decides and shows the outcome.
class ValuePanel : public QWidget {
    Q_OBJECT
public:
    explicit ValuePanel(QWidget* parent = nullptr);

    // Shows the values of a state, sends nothing.
    void showState(const EngineState& state, std::int32_t tableKind);
    // Tells beside a value's field why what was typed was not taken.
    void setRefusal(const QString& word, const QString& why);
    // How the panel names a value: λ for lambda, a11 for a11.
    static QString labelOf(const QString& word);

signals:
    // The family of maps asked for.
    void familyChosen(kvirla::families::Family family);
    // A value given: typed, stepped or dropped where a slider was let go.
    void edited(const QString& word, const QString& text);
    // A slider being dragged: the picture follows, no step of undo yet.
    void dragged(const QString& word, const QString& text);

private:
    struct Real {
        QString word;
        QLineEdit* field;
        QSlider* slider;
        QLabel* refusal;
        double reach;     // where the value makes pictures, either side of zero
        double low, high; // the slider's ends now
    };
    void addReal(QFormLayout* form, const QString& word, const QString& label);
    static QString plainLabel(QString label);
    QString sliderText(const Real& real, int position) const;

    QComboBox* mode_;
    QSpinBox* degree_;
    QSpinBox* kind_;
    QCheckBox* reflect_;
    QLabel* degreeRefusal_;
    QWidget* degreeRow_;
    QSpinBox* quiltM_;
    QCheckBox* quiltV_;
    QWidget* quiltValues_;
    std::vector<Real> reals_;
    QWidget* iconValues_;
    QWidget* symmetricValues_;
    bool showing_ = false;
};

} // namespace kvirla
