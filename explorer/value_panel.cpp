#include "value_panel.h"

#include "parameters.h"
#include "values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kvirla {

namespace {

constexpr int SliderSteps = 1000;

struct RealLabel {
    const char* word;
    const char* label;
    double range; // the slider's reach either side of zero
};

constexpr RealLabel IconReals[] = {{"lambda", "&λ", 3},
                                   {"alpha", "&α", 3},
                                   {"beta", "&β", 1},
                                   {"gamma", "&γ", 1},
                                   {"omega", "&ω", 1}};
constexpr RealLabel SymmetricReals[] = {{"a11", "a&11", 1.5}, {"a12", "a1&2", 1.5},
                                        {"a21", "a&21", 1.5}, {"a22", "a2&2", 1.5},
                                        {"b1", "b&1", 1.5},   {"b2", "b&2", 1.5}};

} // namespace

ValuePanel::ValuePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Values"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    mode_ = new QComboBox;
    mode_->setObjectName(QStringLiteral("Mode"));
    mode_->addItems({QStringLiteral("Ikon"), QStringLiteral("Symmetrisk")});
    top->addRow(QStringLiteral("&Läge:"), mode_);
    degree_ = new QSpinBox;
    degree_->setObjectName(QStringLiteral("degree"));
    degree_->setRange(1, MaxIconDegree);
    degreeRefusal_ = new QLabel;
    auto* degreeRow = new QHBoxLayout;
    degreeRow->addWidget(degree_);
    degreeRow->addWidget(degreeRefusal_, 1);
    auto* degreeLabel = new QLabel(QStringLiteral("&Grad:"));
    degreeLabel->setBuddy(degree_);
    top->addRow(degreeLabel, degreeRow);
    layout->addLayout(top);

    iconValues_ = new QWidget;
    auto* iconForm = new QFormLayout(iconValues_);
    iconForm->setContentsMargins(0, 0, 0, 0);
    for (const RealLabel& r : IconReals) {
        addReal(iconForm, QLatin1String(r.word), QString::fromUtf8(r.label), r.range);
    }
    layout->addWidget(iconValues_);

    symmetricValues_ = new QWidget;
    auto* symmetricForm = new QFormLayout(symmetricValues_);
    symmetricForm->setContentsMargins(0, 0, 0, 0);
    for (const RealLabel& r : SymmetricReals) {
        addReal(symmetricForm, QLatin1String(r.word), QString::fromUtf8(r.label), r.range);
    }
    kind_ = new QSpinBox;
    kind_->setObjectName(QStringLiteral("kind"));
    kind_->setRange(0, 1);
    symmetricForm->addRow(QStringLiteral("&Tabellsort:"), kind_);
    reflect_ = new QCheckBox(QStringLiteral("&Spegling"));
    reflect_->setObjectName(QStringLiteral("reflect"));
    symmetricForm->addRow(reflect_);
    layout->addWidget(symmetricValues_);
    layout->addStretch(1);

    connect(mode_, &QComboBox::activated, this, [this](int index) { emit modeChosen(index == 1); });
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

void ValuePanel::addReal(QFormLayout* form, const QString& word, const QString& label,
                         double range) {
    Real real{word, new QLineEdit, new QSlider(Qt::Horizontal), new QLabel, -range, range};
    real.field->setObjectName(word);
    real.field->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000000")));
    real.slider->setObjectName(word + QStringLiteral("Slider"));
    real.slider->setRange(0, SliderSteps);
    real.slider->setPageStep(SliderSteps / 20);
    real.slider->setAccessibleName(label + QStringLiteral(" (reglage)"));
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
    const std::size_t at = reals_.size() - 1;

    connect(real.field, &QLineEdit::returnPressed, this, [this, at] {
        emit edited(reals_[at].word, reals_[at].field->text().trimmed().replace(',', '.'));
    });
    connect(real.slider, &QSlider::sliderMoved, this, [this, at](int position) {
        emit dragged(reals_[at].word, sliderText(reals_[at], position));
    });
    connect(real.slider, &QSlider::sliderReleased, this, [this, at] {
        emit edited(reals_[at].word, sliderText(reals_[at], reals_[at].slider->sliderPosition()));
    });
    // Keys and clicks beside the handle step the value: a step of undo each.
    connect(real.slider, &QSlider::actionTriggered, this, [this, at](int action) {
        if (action != QAbstractSlider::SliderMove && !showing_) {
            emit edited(reals_[at].word,
                        sliderText(reals_[at], reals_[at].slider->sliderPosition()));
        }
    });
}

QString ValuePanel::sliderText(const Real& real, int position) const {
    const double value = real.low + (real.high - real.low) * position / SliderSteps;
    const double step = (real.high - real.low) / SliderSteps;
    const int decimals = std::clamp(int(std::ceil(-std::log10(step))) + 1, 1, 12);
    return QString::number(value, 'f', decimals);
}

void ValuePanel::showState(const EngineState& state, std::int32_t tableKind) {
    showing_ = true;
    const bool symmetric = state.Mode != 1;
    mode_->setCurrentIndex(symmetric ? 1 : 0);
    iconValues_->setVisible(!symmetric);
    symmetricValues_->setVisible(symmetric);
    degree_->setRange(1, symmetric ? MaxSymmetricDegree : MaxIconDegree);
    degree_->setValue(std::max(1, state.Degree));
    degreeRefusal_->clear();
    kind_->setValue(tableKind);
    reflect_->setChecked(state.Reflect != 0);
    for (Real& real : reals_) {
        Real6 EngineState::*field = realField(findParameter(real.word.toStdString())->name);
        const Real6 kept = state.*field;
        if (!real.slider->isSliderDown()) {
            real.field->setText(QString::fromStdString(film::exactDecimal(kept)));
            // A value beyond the slider's reach widens it.
            const double value = kept.asDouble();
            const double reach = std::max(real.high, std::abs(value) * 1.25);
            real.low = -reach;
            real.high = reach;
            real.slider->setValue(
                int(std::lround((value - real.low) / (real.high - real.low) * SliderSteps)));
        }
        real.refusal->hide();
    }
    showing_ = false;
}

void ValuePanel::setRefusal(const QString& word, const QString& why) {
    if (word == QLatin1String("degree") || word == QLatin1String("kind") ||
        word == QLatin1String("reflect")) {
        degreeRefusal_->setText(why);
        return;
    }
    for (Real& real : reals_) {
        if (real.word == word) {
            real.refusal->setText(why);
            real.refusal->show();
        }
    }
}

} // namespace kvirla
