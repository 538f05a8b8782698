/*
 * Builds the controls for a picture's look and turns them into a PosterRequest and back. showLook
 * keeps the request in shown_ and sets the controls from it, with showing_ held true so that their
 * signals are not taken for the user's. A change by the user calls look(), which starts from
 * shown_ and lays over it what the controls say, and the result goes out as lookChosen, or as
 * lookPreviewed while a gradient edit is not done. What a control cannot show exactly, such as a
 * colour outside the palette, therefore survives a change made elsewhere in the panel.
 */
#include "look_panel.h"

#include "decimal_spin_box.h"
#include "gradient_chooser.h"
#include "gradient_editor.h"
#include "tone_histogram.h"

#include "option_text.h"
#include "orbit_colour.h"
#include "ours.h"
#include "vga_palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <iterator>

namespace kvirla {

namespace {

// Where the smoothing of sparse parts starts when it is first turned on:
// a radius that smooths a picture of a few points a pixel without blurring it.
constexpr double DefaultEstimatorRadius = 2;

// Name i belongs to VgaPalette entry i: the constructor pairs them by index, so neither order can
// change alone.
const char* const ColourNames[16] = {"Svart",   "Rödbrun", "Grön", "Olivgrön", "Marinblå", "Lila",
                                     "Blågrön", "Silver",  "Grå",  "Röd",      "Limegrön", "Gul",
                                     "Blå",     "Cerise",  "Cyan", "Vit"};

// A radius in pixels, in quarters.
QDoubleSpinBox* radiusBox(const QString& name, double least, double most, const QString& tip) {
    auto* box = new DecimalSpinBox;
    box->setObjectName(name);
    box->setRange(least, most);
    box->setSingleStep(0.25);
    // Without tracking, typing a number gives one valueChanged when the entry is finished, not one
    // for each digit on the way.
    box->setKeyboardTracking(false);
    box->setToolTip(tip);
    return box;
}

QIcon swatch(std::uint32_t rgb) {
    QPixmap pixmap(16, 16);
    // fromRgb ignores the alpha byte, so the swatch is opaque whatever the entry's top bits hold.
    pixmap.fill(QColor::fromRgb(rgb));
    return QIcon(pixmap);
}

} // namespace

LookPanel::LookPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Look"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    colour_ = new QComboBox;
    colour_->setObjectName(QStringLiteral("Colour"));
    // Row 0 stands for no chosen colour. It pushes the palette one row down in this box, so entry
    // i is row i + 1 here but row i in the background box; showLook and look() add and subtract
    // that one.
    colour_->addItem(QStringLiteral("Mönstrets egen"));
    background_ = new QComboBox;
    background_->setObjectName(QStringLiteral("Background"));
    for (int i = 0; i < 16; ++i) {
        colour_->addItem(swatch(VgaPalette[std::size_t(i)]), QString::fromUtf8(ColourNames[i]));
        background_->addItem(swatch(VgaPalette[std::size_t(i)]), QString::fromUtf8(ColourNames[i]));
    }
    form->addRow(QStringLiteral("&Färg:"), colour_);
    gradient_ = new GradientChooser;
    gradient_->setObjectName(QStringLiteral("Gradient"));
    colourBy_ = new QComboBox;
    colourBy_->setObjectName(QStringLiteral("ColourBy"));
    // In the order of poster::ColourBy.
    colourBy_->addItems({QStringLiteral("Täthet"), QStringLiteral("Avbildning"),
                         QStringLiteral("Fart"), QStringLiteral("Riktning"),
                         QStringLiteral("Avstånd från mitten")});
    colourBy_->setToolTip(
        QStringLiteral("Var färgen i skalan kommer ifrån: tätheten, eller banan som träffade "
                       "bildpunkten (vilken avbildning, hur långt och åt vilket håll den tog "
                       "sig dit, hur långt från mitten). Tätheten ger alltid ljusstyrkan. Ett "
                       "byte ritar om bilden."));
    form->addRow(QStringLiteral("F&ärg efter:"), colourBy_);
    white_ = new QCheckBox(QStringLiteral("Vitt i &det tätaste"));
    white_->setObjectName(QStringLiteral("White"));
    form->addRow(white_);
    tone_ = new QComboBox;
    tone_->setObjectName(QStringLiteral("Tone"));
    tone_->addItems({QStringLiteral("Logaritmisk"), QStringLiteral("Platt")});
    form->addRow(QStringLiteral("T&on:"), tone_);
    gamma_ = new DecimalSpinBox;
    gamma_->setObjectName(QStringLiteral("Gamma"));
    gamma_->setRange(0.2, 6);
    gamma_->setSingleStep(0.1);
    gamma_->setKeyboardTracking(false);
    form->addRow(QStringLiteral("&Gamma:"), gamma_);
    brightness_ = new DecimalSpinBox;
    brightness_->setObjectName(QStringLiteral("Brightness"));
    brightness_->setRange(0.1, 10);
    brightness_->setSingleStep(0.1);
    brightness_->setKeyboardTracking(false);
    form->addRow(QStringLiteral("&Ljusstyrka:"), brightness_);
    histogram_ = new ToneHistogram;
    histogram_->setObjectName(QStringLiteral("ToneHistogram"));
    form->addRow(histogram_);
    form->addRow(QStringLiteral("&Bakgrund:"), background_);
    // Makes the filter and estimator controls, so it must come before the connections below that
    // use them.
    addFilters(*form);
    // The gradients fill the rest of the panel: hundreds of them, grouped
    // by where they come from, with a search above.
    auto* scale = new QLabel(QStringLiteral("Färg&skala:"));
    // The label's mnemonic puts the focus in the search field, since the buddy takes it.
    scale->setBuddy(gradient_->searchField());
    editor_ = new GradientEditor;
    editor_->setObjectName(QStringLiteral("GradientEditor"));
    auto* header = new QHBoxLayout;
    header->addWidget(scale);
    header->addStretch();
    header->addWidget(editor_->saveButton());
    outer->addLayout(header);
    outer->addWidget(gradient_, 1);
    outer->addWidget(editor_);

    // The one way out for plain controls. Without the test of showing_, the first setter in
    // showLook that changed a value would emit a look mixed from the new request and controls
    // still at their old values.
    auto changed = [this] {
        if (!showing_) {
            emit lookChosen(look());
        }
    };
    // The filter's box is left out of this list because its change must set the radius before the
    // look is read.
    for (QComboBox* box : {colour_, colourBy_, tone_, background_}) {
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    }
    connect(gradient_, &GradientChooser::chosenChanged, this, changed);
    connect(editor_, &GradientEditor::edited, this,
            [this](const std::shared_ptr<const gradients::Gradient>& gradient, bool done) {
                if (showing_) {
                    return;
                }
                // look() takes its gradient from the chooser, which is not told of the edit here,
                // so the edited gradient is put in its place afterwards.
                PosterRequest edited = look();
                edited.options.gradient = gradient;
                if (done) {
                    emit lookChosen(edited);
                } else {
                    emit lookPreviewed(edited);
                }
            });
    connect(editor_, &GradientEditor::saved, this, [this](const QString& word) {
        // The look takes the gradient as the list reads it from its file,
        // so that the picture is what choosing it later gives.
        if (gradient_->addUserGradient(word)) {
            gradient_->choose(word);
        }
    });
    connect(white_, &QCheckBox::toggled, this, changed);
    connect(estimator_, &QCheckBox::toggled, this, changed);
    connect(filterRadius_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(estimatorRadius_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(filter_, &QComboBox::currentIndexChanged, this, [this, changed](int kind) {
        if (showing_) {
            return;
        }
        // Each kind at its own radius: one step of undo for both.
        showing_ = true;
        // Setting the radius fires valueChanged, which the guard silences; the single call of
        // changed() below then sends the kind and its radius in one look.
        filterRadius_->setValue(poster::ownRadius(poster::FilterKind(kind)));
        showing_ = false;
        changed();
    });
    connect(gamma_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(brightness_, &QDoubleSpinBox::valueChanged, this, changed);
}

// Only makes and lays out the controls; the constructor connects them once this returns.
void LookPanel::addFilters(QFormLayout& form) {
    // The filters of the counts already drawn: a change filters them again.
    filter_ = new QComboBox;
    filter_->setObjectName(QStringLiteral("Filter"));
    // In the order of poster::FilterKind.
    filter_->addItems({QStringLiteral("Ruta"), QStringLiteral("Gauss"),
                       QStringLiteral("Mitchell–Netravali"), QStringLiteral("Lanczos-3")});
    filter_->setToolTip(QStringLiteral(
        "Hur en bildpunkt görs av sina översamplade celler: rutan tar bara sina egna, de andra "
        "väger in grannarna ut till radien och ger en mjukare bild."));
    filterRadius_ =
        radiusBox(QStringLiteral("FilterRadius"), poster::MinFilterRadius, poster::MaxFilterRadius,
                  QStringLiteral("Filtrets radie i bildpunkter"));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filter_, 1);
    filterRow->addWidget(filterRadius_);
    // A form row holding a layout gives its label no buddy by itself, so the label is made by hand
    // and tied to the kind's box.
    auto* filterLabel = new QLabel(QStringLiteral("Filter:"));
    filterLabel->setBuddy(filter_);
    form.addRow(filterLabel, filterRow);
    estimator_ = new QCheckBox(QStringLiteral("&Jämna ut glesa partier"));
    estimator_->setObjectName(QStringLiteral("Estimator"));
    estimator_->setToolTip(QStringLiteral(
        "Sprider varje cells träffar över en kärna som är bred där träffarna är få och smal där "
        "de är många: de glesa armarna blir släta, de täta förblir skarpa."));
    // The range starts above zero because a largest radius of 0 means that the estimator is off.
    estimatorRadius_ =
        radiusBox(QStringLiteral("EstimatorRadius"), 0.25, poster::MaxEstimatorRadius,
                  QStringLiteral("Den största radien i bildpunkter"));
    auto* estimatorRow = new QHBoxLayout;
    estimatorRow->addWidget(estimator_, 1);
    estimatorRow->addWidget(estimatorRadius_);
    form.addRow(estimatorRow);
}

// Bars or allows one row of the colouring box for the user. A row already current stays current,
// and look() goes on reading it.
void LookPanel::offerMapColouring(bool offered, const QString& why) {
    // A combo box has a standard item model unless given another; with any other model the row is
    // left as it is.
    auto* model = qobject_cast<QStandardItemModel*>(colourBy_->model());
    QStandardItem* map = model ? model->item(int(poster::ColourBy::Map)) : nullptr;
    if (!map) {
        return;
    }
    map->setEnabled(offered);
    map->setToolTip(offered ? QString() : why);
}

// The argument becomes the base that look() builds on, so shown_, shownColour_ and
// shownBackground_ must be set together with the controls.
void LookPanel::showLook(const PosterRequest& look) {
    showing_ = true;
    shown_ = look;
    const poster::Options& o = look.options;
    int colour = 0;
    if (look.colourIndex) {
        // An index wins over an RGB value. Index 9, for example, selects row 10, "Röd", as row 0
        // is the pattern's own.
        colour = *look.colourIndex + 1;
    } else if (look.colourRgb) {
        const auto* found = std::find(VgaPalette.begin(), VgaPalette.end(), *look.colourRgb);
        // An RGB value outside the palette shows as row 0. Since shownColour_ is then 0 too,
        // look() sees no change and keeps the value.
        colour = found == VgaPalette.end() ? 0 : int(std::distance(VgaPalette.begin(), found)) + 1;
    }
    colour_->setCurrentIndex(colour);
    shownColour_ = colour;
    // Both get the same gradient, but look() reads it back from the chooser alone.
    gradient_->showGradient(o.gradient);
    editor_->showGradient(o.gradient);
    // The enum's value is used as the row, and look() casts it back, so the rows must keep the
    // enum's order; the filter's kind below works the same way.
    colourBy_->setCurrentIndex(int(o.colourBy));
    white_->setChecked(o.densest == poster::Densest::White);
    // A gradient greys out both controls without clearing them, so their settings are still there
    // when the gradient goes.
    white_->setEnabled(!o.gradient);
    colour_->setEnabled(!o.gradient);
    tone_->setCurrentIndex(o.tone == poster::Tone::Log ? 0 : 1);
    gamma_->setValue(o.gamma);
    brightness_->setValue(o.brightness);
    // The histogram gets the look here and the counts through showHistogram, so either can change
    // without the other.
    histogram_->setLook(o);
    const auto* found = std::find(VgaPalette.begin(), VgaPalette.end(), o.background);
    // A background outside the palette shows as the first cell, and the row is remembered so that
    // look() can tell it was not picked.
    shownBackground_ =
        found == VgaPalette.end() ? 0 : int(std::distance(VgaPalette.begin(), found));
    background_->setCurrentIndex(shownBackground_);
    filter_->setCurrentIndex(int(o.filter.kind));
    filterRadius_->setValue(o.filter.radius);
    estimator_->setChecked(o.estimator.maxRadius > 0);
    // When the estimator is off the box is set to 2, the radius look() will read if the user ticks
    // it.
    estimatorRadius_->setValue(o.estimator.maxRadius > 0 ? o.estimator.maxRadius
                                                         : DefaultEstimatorRadius);
    // Follows the look and not the tick: toggling only emits a look, and the box is enabled when a
    // look with a radius above 0 is shown.
    estimatorRadius_->setEnabled(o.estimator.maxRadius > 0);
    showing_ = false;
}

void LookPanel::showHistogram(const poster::DensityHistogram& histogram) {
    histogram_->setHistogram(histogram);
}

PosterRequest LookPanel::look() const {
    PosterRequest look = shown_;
    poster::Options& o = look.options;
    // A colour or background that is not a cell of the grid stays as it was
    // until another is chosen.
    if (colour_->currentIndex() != shownColour_) {
        // Both forms of the colour are cleared first, so that choosing row 0 leaves neither and a
        // palette colour does not sit beside an old index.
        look.colourIndex.reset();
        look.colourRgb.reset();
    }
    if (colour_->currentIndex() > 0 && colour_->currentIndex() != shownColour_) {
        // A picked colour is stored as RGB even if the look had an index: row 10 gives
        // VgaPalette[9].
        look.colourRgb = VgaPalette[std::size_t(colour_->currentIndex() - 1)];
        o.colour = *look.colourRgb;
    }
    o.gradient = gradient_->chosen();
    o.colourBy = poster::ColourBy(colourBy_->currentIndex());
    // Must follow the two lines above: a gradient set any earlier would be overwritten by the
    // chooser's.
    poster::giveOrbitColourAGradient(o);
    o.densest = white_->isChecked() ? poster::Densest::White : poster::Densest::Colour;
    o.tone = tone_->currentIndex() == 0 ? poster::Tone::Log : poster::Tone::Flat;
    // The spin boxes show two decimals; an unchanged one keeps the value it
    // was given, which may have more.
    if (std::abs(gamma_->value() - o.gamma) >= 0.005) {
        o.gamma = gamma_->value();
    }
    if (std::abs(brightness_->value() - o.brightness) >= 0.005) {
        o.brightness = brightness_->value();
    }
    if (background_->currentIndex() != shownBackground_) {
        o.background = VgaPalette[std::size_t(background_->currentIndex())];
    }
    o.filter.kind = poster::FilterKind(filter_->currentIndex());
    // The kind in o is already the new one, so the old is read from shown_. After a change of kind
    // the box's radius is taken even if it is nearly equal, as the one in o belonged to the former
    // kind.
    if (o.filter.kind != shown_.options.filter.kind ||
        std::abs(filterRadius_->value() - o.filter.radius) >= 0.005) {
        o.filter.radius = filterRadius_->value();
    }
    if (!estimator_->isChecked()) {
        // Turning it off resets the least radius and the curve as well, not just the largest
        // radius.
        o.estimator = {};
    } else if (o.estimator.maxRadius <= 0 ||
               std::abs(estimatorRadius_->value() - o.estimator.maxRadius) >= 0.005) {
        // The least radius and the curve as the look had them, or the
        // estimator's own.
        o.estimator.maxRadius = estimatorRadius_->value();
        // Keeps the least radius from exceeding the largest: with a least of 1 and the box lowered
        // to 0.5, both become 0.5.
        o.estimator.minRadius = std::min(o.estimator.minRadius, o.estimator.maxRadius);
    }
    return look;
}

} // namespace kvirla
