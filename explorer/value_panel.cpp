/*
 * Shows the values of an engine state and tells what the user wants changed, without changing any
 * state itself. User input goes out as a parameter's word and its new text, through edited() or,
 * during a drag, dragged(); showState() brings a state back into the widgets. While it fills them,
 * `showing_` keeps their change signals from going out as edits. The real values share one row
 * layout, made by addReal() and kept in `reals_`, each with a field for the exact value and a
 * slider for a rough one.
 */
#include "value_panel.h"

#include "family.h"
#include "parameters.h"
#include "quilt_map.h"
#include "values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kvirla {

namespace {

// Sliders count in whole steps, spread evenly between a value's two ends: from -2 to 2 a step is
// 0.004.
constexpr int SliderSteps = 1000;

// Each label's access key is a key of a Swedish keyboard, used once among
// what the window shows at a time: the menus and the tabs take A, R, V, M,
// E, U, T and K.
struct RealLabel {
    // The name the parameter table knows, sent with each edit and used to name the widgets.
    const char* word;
    // UTF-8. The sign comes first, followed by a space, because labelOf() cuts there.
    const char* label;
};

constexpr RealLabel IconReals[] = {{"lambda", "λ &lambda"},
                                   {"alpha", "α al&fa"},
                                   {"beta", "β &beta"},
                                   {"gamma", "γ &gamma"},
                                   {"omega", "ω &omega"}};
constexpr RealLabel SymmetricReals[] = {{"a11", "a11 (&1)"}, {"a12", "a12 (&2)"},
                                        {"a21", "a21 (&3)"}, {"a22", "a22 (&4)"},
                                        {"b1", "b1 (&5)"},   {"b2", "b2 (&6)"}};

// A decimal as the user's language writes it.
QString shownDecimal(QString text) {
    // For showing only: what the panel sends out has a point, whatever the language.
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

ValuePanel::ValuePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Values"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    mode_ = new QComboBox;
    mode_->setObjectName(QStringLiteral("Mode"));
    // The items in the order of the families' ids.
    mode_->addItems({QStringLiteral("Ikon"), QStringLiteral("Symmetrisk"),
                     QStringLiteral("Lapptäcke, kvadratiskt"),
                     QStringLiteral("Lapptäcke, sexkantigt")});
    top->addRow(QStringLiteral("L&äge:"), mode_);
    layout->addLayout(top);
    degreeRow_ = new QWidget;
    auto* degreeForm = new QFormLayout(degreeRow_);
    degreeForm->setContentsMargins(0, 0, 0, 0);
    degree_ = new QSpinBox;
    degree_->setObjectName(QStringLiteral("degree"));
    // The range before any state is shown; showState() sets the one that fits the family.
    degree_->setRange(1, MaxIconDegree);
    degreeRefusal_ = new QLabel;
    auto* degreeRow = new QHBoxLayout;
    degreeRow->addWidget(degree_);
    degreeRow->addWidget(degreeRefusal_, 1);
    auto* degreeLabel = new QLabel(QStringLiteral("Gra&d:"));
    degreeLabel->setBuddy(degree_);
    degreeForm->addRow(degreeLabel, degreeRow);
    layout->addWidget(degreeRow_);

    // A quilt's whole multiple of its point and, for a square one, its
    // shift by half a cell.
    quiltValues_ = new QWidget;
    auto* quiltForm = new QFormLayout(quiltValues_);
    quiltForm->setContentsMargins(0, 0, 0, 0);
    quiltM_ = new QSpinBox;
    quiltM_->setObjectName(QStringLiteral("m"));
    quiltM_->setRange(-quilts::MaxM, quilts::MaxM);
    auto* mLabel = new QLabel(QStringLiteral("&Heltal m:"));
    mLabel->setBuddy(quiltM_);
    quiltForm->addRow(mLabel, quiltM_);
    quiltV_ = new QCheckBox(QStringLiteral("Förskjuten en halv &cell (v = ½)"));
    quiltV_->setObjectName(QStringLiteral("v"));
    quiltForm->addRow(quiltV_);
    layout->addWidget(quiltValues_);

    iconValues_ = new QWidget;
    auto* iconForm = new QFormLayout(iconValues_);
    iconForm->setContentsMargins(0, 0, 0, 0);
    for (const RealLabel& r : IconReals) {
        addReal(iconForm, QLatin1String(r.word), QString::fromUtf8(r.label));
    }
    layout->addWidget(iconValues_);

    symmetricValues_ = new QWidget;
    auto* symmetricForm = new QFormLayout(symmetricValues_);
    symmetricForm->setContentsMargins(0, 0, 0, 0);
    for (const RealLabel& r : SymmetricReals) {
        addReal(symmetricForm, QLatin1String(r.word), QString::fromUtf8(r.label));
    }
    kind_ = new QSpinBox;
    kind_->setObjectName(QStringLiteral("kind"));
    kind_->setRange(0, 1);
    symmetricForm->addRow(QStringLiteral("Tabellty&p:"), kind_);
    reflect_ = new QCheckBox(QStringLiteral("&Spegling"));
    reflect_->setObjectName(QStringLiteral("reflect"));
    symmetricForm->addRow(reflect_);
    layout->addWidget(symmetricValues_);
    layout->addStretch(1);

    // activated() comes from the user's choice and not from setCurrentIndex(), so `showing_`
    // needn't be asked. The index is used directly in the table of families, so items and table
    // must keep the same order.
    connect(mode_, &QComboBox::activated, this,
            [this](int index) { emit familyChosen(families::Families[std::size_t(index)]); });
    // valueChanged() also fires when showState() sets the value; without the test, showing a state
    // would be reported as an edit of it. The connections below that ask `showing_` do it for the
    // same reason.
    connect(quiltM_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_) {
            emit edited(QStringLiteral("m"), QString::number(value));
        }
    });
    connect(quiltV_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) {
            emit edited(QStringLiteral("v"), on ? QStringLiteral("0.5") : QStringLiteral("0"));
        }
    });
    connect(degree_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_) {
            emit edited(QStringLiteral("degree"), QString::number(value));
        }
    });
    connect(kind_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_) {
            emit edited(QStringLiteral("kind"), QString::number(value));
        }
    });
    connect(reflect_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) {
            emit edited(QStringLiteral("reflect"), on ? QStringLiteral("1") : QStringLiteral("0"));
        }
    });
}

// Adds one row of field, slider and refusal, and its entry in `reals_`. `word` must be one
// findParameter() knows, as the answer is used at once.
void ValuePanel::addReal(QFormLayout* form, const QString& word, const QString& label) {
    const double range = parameterReach(findParameter(word.toStdString())->name);
    // The last three are the usual reach and the slider's present ends. showState() may move the
    // ends; the reach stays, so that it can return to them.
    Real real{word, new QLineEdit, new QSlider(Qt::Horizontal), new QLabel, range, -range, range};
    real.field->setObjectName(word);
    // Room for a sign and twelve decimals, as many as sliderText() gives at most.
    real.field->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000000")));
    real.slider->setObjectName(word + QStringLiteral("Slider"));
    real.slider->setRange(0, SliderSteps);
    // A page is 50 steps, a twentieth of the whole slider.
    real.slider->setPageStep(SliderSteps / 20);
    real.slider->setAccessibleName(plainLabel(label) + QStringLiteral(" (reglage)"));
    real.refusal->setObjectName(word + QStringLiteral("Refusal"));
    real.refusal->setWordWrap(true);
    real.refusal->setStyleSheet(QStringLiteral("color: #c03030"));
    real.refusal->hide();
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    box->addWidget(real.field);
    box->addWidget(real.slider);
    box->addWidget(real.refusal);
    auto* name = new QLabel(label + QLatin1Char(':'));
    name->setBuddy(real.field);
    form->addRow(name, box);
    reals_.push_back(real);
    // The connections keep the index and not a reference, which could go stale when `reals_` grows
    // with the next row.
    const std::size_t at = reals_.size() - 1;

    // Enter and leaving the field both give the value: nothing typed is
    // dropped without a word.
    connect(real.field, &QLineEdit::editingFinished, this, [this, at] {
        // A comma is taken as a decimal point, so "0,5" goes out as "0.5". Whether the text is a
        // number is not judged here.
        if (!showing_) {
            emit edited(reals_[at].word, reals_[at].field->text().trimmed().replace(',', '.'));
        }
    });
    // During a drag the value goes out as dragged(), and only the release gives an edited(), so
    // listeners can tell the passing values from the final one.
    connect(real.slider, &QSlider::sliderMoved, this, [this, at](int position) {
        emit dragged(reals_[at].word, sliderText(reals_[at], position));
    });
    connect(real.slider, &QSlider::sliderReleased, this, [this, at] {
        emit edited(reals_[at].word, sliderText(reals_[at], reals_[at].slider->sliderPosition()));
    });
    // Keys and clicks beside the handle step the value: a step of undo each.
    connect(real.slider, &QSlider::actionTriggered, this, [this, at](int action) {
        // A drag also arrives here, as SliderMove, and is left to the two connections above. The
        // position is read rather than the value, since the signal is sent before the slider's
        // value has followed.
        if (action != QAbstractSlider::SliderMove && !showing_) {
            emit edited(reals_[at].word,
                        sliderText(reals_[at], reals_[at].slider->sliderPosition()));
        }
    });
}

// Turns a slider position into text with just enough decimals to tell neighbouring steps apart,
// and one more. With ends -2 and 2 the step is 0.004, whose -log10 is about 2.4; rounded up to 3,
// plus one, that is 4 decimals, so position 250 gives "-1.0000". The clamp keeps at least one
// decimal when the steps are large.
QString ValuePanel::sliderText(const Real& real, int position) const {
    const double value = real.low + (real.high - real.low) * position / SliderSteps;
    const double step = (real.high - real.low) / SliderSteps;
    const int decimals = std::clamp(int(std::ceil(-std::log10(step))) + 1, 1, 12);
    return QString::number(value, 'f', decimals);
}

// Fills every widget from the state, the hidden ones too. The order matters: `showing_` is set
// before the first widget is touched and cleared after the last, so a return in between would
// leave the panel mute.
void ValuePanel::showState(const EngineState& state, std::int32_t tableKind) {
    showing_ = true;
    const families::Family family = families::familyOf(state);
    const bool quilt = families::onTorus(family);
    const bool symmetric = !families::takesIconValues(family);
    // Family ids double as positions in the list.
    mode_->setCurrentIndex(int(family));
    // A quilt takes the icon's five names, within a narrower reach.
    iconValues_->setVisible(!symmetric);
    symmetricValues_->setVisible(symmetric);
    degreeRow_->setVisible(!quilt);
    quiltValues_->setVisible(quilt);
    quiltM_->setValue(state.QuiltM);
    quiltV_->setChecked(state.QuiltV.value() != 0);
    quiltV_->setVisible(family == families::Family::SquareQuilt);
    // Range before value, since a spin box cuts a value to the range it has at that moment.
    degree_->setRange(1, symmetric ? MaxSymmetricDegree : MaxIconDegree);
    // The box starts at 1, so a state with a lower degree is shown as 1.
    degree_->setValue(std::max(1, state.Degree));
    degreeRefusal_->clear();
    kind_->setValue(tableKind);
    reflect_->setChecked(state.Reflect != 0);
    for (Real& real : reals_) {
        // Finds the member of the state that holds this parameter, so one loop serves all the real
        // values.
        Real6 EngineState::*field = realField(findParameter(real.word.toStdString())->name);
        const Real6 kept = state.*field;
        // While the user holds the handle, its field, ends and position are left alone. Otherwise
        // a state shown in answer to the drag could shift the scale under the hand.
        if (!real.slider->isSliderDown()) {
            real.field->setText(shownDecimal(QString::fromStdString(film::exactDecimal(kept))));
            // A value beyond the slider's reach widens it, for as long as
            // that value is shown: the next pattern has the usual reach.
            const double value = kept.asDouble();
            const double usual = quilt ? QuiltReach : real.reach;
            // The margin of a quarter keeps the handle off the very end. With a usual reach of 2,
            // the value 1 leaves it at 2 and lands on step 750; the value 3 widens it to 3.75 and
            // lands on step 900. Widening thus starts once a value passes four fifths of the usual
            // reach.
            const double reach = std::max(usual, std::abs(value) * 1.25);
            real.low = -reach;
            real.high = reach;
            real.slider->setValue(
                int(std::lround((value - real.low) / (real.high - real.low) * SliderSteps)));
        }
        // Hidden even for a slider being held: a state that is shown has replaced the refused
        // value.
        real.refusal->hide();
    }
    showing_ = false;
}

// Takes away the access key marks, for texts that are read out: "α al&fa" becomes "α alfa".
QString ValuePanel::plainLabel(QString label) {
    return label.remove(QLatin1Char('&'));
}

// The short name of a parameter for use in running text: the part of its label before the first
// space, so "lambda" gives "λ" and "a11" gives "a11". A word known nowhere here comes back
// unchanged.
QString ValuePanel::labelOf(const QString& word) {
    for (const RealLabel& r : IconReals) {
        if (word == QLatin1String(r.word)) {
            return QString::fromUtf8(r.label).section(QLatin1Char(' '), 0, 0);
        }
    }
    for (const RealLabel& r : SymmetricReals) {
        if (word == QLatin1String(r.word)) {
            return QString::fromUtf8(r.label).section(QLatin1Char(' '), 0, 0);
        }
    }
    if (word == QLatin1String("degree")) {
        return QStringLiteral("grad");
    }
    if (word == QLatin1String("m") || word == QLatin1String("v")) {
        return word;
    }
    if (word == QLatin1String("kind")) {
        return QStringLiteral("tabelltyp");
    }
    if (word == QLatin1String("reflect")) {
        return QStringLiteral("spegling");
    }
    return word;
}

void ValuePanel::setRefusal(const QString& word, const QString& why) {
    if (word == QLatin1String("degree") || word == QLatin1String("kind") ||
        word == QLatin1String("reflect") || word == QLatin1String("m") ||
        word == QLatin1String("v")) {
        degreeRefusal_->setText(why);
        return;
    }
    // The reason stands under its own slider until the next showState() hides it. A word that
    // matches no row changes nothing.
    for (Real& real : reals_) {
        if (real.word == word) {
            real.refusal->setText(why);
            real.refusal->show();
        }
    }
}

} // namespace kvirla
