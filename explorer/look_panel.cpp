#include "look_panel.h"

#include "decimal_spin_box.h"

#include "ours.h"
#include "vga_palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPixmap>

#include <iterator>

namespace kvirla {

namespace {

const char* const ColourNames[16] = {"Svart",   "Rödbrun", "Grön", "Olivgrön", "Marinblå", "Lila",
                                     "Blågrön", "Silver",  "Grå",  "Röd",      "Limegrön", "Gul",
                                     "Blå",     "Cerise",  "Cyan", "Vit"};

QIcon swatch(std::uint32_t rgb) {
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor::fromRgb(rgb));
    return QIcon(pixmap);
}

// A gradient as a strip from its sparse end to its dense one.
QIcon strip(const gradients::Gradient& gradient) {
    QImage image(48, 16, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) {
        const QRgb rgb = gradients::colourAt(gradient, double(x) / (image.width() - 1));
        for (int y = 0; y < image.height(); ++y) {
            image.setPixel(x, y, rgb | 0xff000000);
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

LookPanel::LookPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Look"));
    auto* form = new QFormLayout(this);
    colour_ = new QComboBox;
    colour_->setObjectName(QStringLiteral("Colour"));
    colour_->addItem(QStringLiteral("Mönstrets egen"));
    background_ = new QComboBox;
    background_->setObjectName(QStringLiteral("Background"));
    for (int i = 0; i < 16; ++i) {
        colour_->addItem(swatch(VgaPalette[std::size_t(i)]), QString::fromUtf8(ColourNames[i]));
        background_->addItem(swatch(VgaPalette[std::size_t(i)]), QString::fromUtf8(ColourNames[i]));
    }
    form->addRow(QStringLiteral("&Färg:"), colour_);
    gradient_ = new QComboBox;
    gradient_->setObjectName(QStringLiteral("Gradient"));
    gradient_->setIconSize(QSize(48, 16));
    gradient_->addItem(QStringLiteral("Ingen: en färg"));
    for (const gradients::OurGradient& g : gradients::ours()) {
        gradient_->addItem(strip(g.gradient), QString::fromUtf8(g.swedish),
                           QString::fromLatin1(g.word));
    }
    gradient_->setMaxVisibleItems(16);
    form->addRow(QStringLiteral("Färg&skala:"), gradient_);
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
    form->addRow(QStringLiteral("&Bakgrund:"), background_);

    auto changed = [this] {
        if (!showing_) {
            emit lookChosen(look());
        }
    };
    for (QComboBox* box : {colour_, gradient_, colourBy_, tone_, background_}) {
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    }
    connect(white_, &QCheckBox::toggled, this, changed);
    connect(gamma_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(brightness_, &QDoubleSpinBox::valueChanged, this, changed);
}

void LookPanel::showLook(const PosterRequest& look) {
    showing_ = true;
    shown_ = look;
    const poster::Options& o = look.options;
    int colour = 0;
    if (look.colourIndex) {
        colour = *look.colourIndex + 1;
    } else if (look.colourRgb) {
        const auto* found = std::find(VgaPalette.begin(), VgaPalette.end(), *look.colourRgb);
        colour = found == VgaPalette.end() ? 0 : int(std::distance(VgaPalette.begin(), found)) + 1;
    }
    colour_->setCurrentIndex(colour);
    shownColour_ = colour;
    // A gradient that is not one of ours (from a file, or ours with other
    // colours in an older recipe) is kept as the list's last entry while it
    // is shown, so that showing a look and reading it back changes nothing.
    if (gradient_->count() > int(gradients::ours().size()) + 1) {
        gradient_->removeItem(gradient_->count() - 1);
    }
    other_.reset();
    int gradient = 0;
    if (o.gradient) {
        const gradients::OurGradient* ours = gradients::findOurs(o.gradient->name);
        if (ours && ours->gradient.sameColours(*o.gradient)) {
            gradient = gradient_->findData(QString::fromLatin1(ours->word));
        } else {
            other_ = o.gradient;
            gradient_->addItem(
                strip(*o.gradient),
                QStringLiteral("Annan: %1").arg(QString::fromStdString(o.gradient->name).left(40)));
            gradient = gradient_->count() - 1;
        }
    }
    gradient_->setCurrentIndex(gradient);
    colourBy_->setCurrentIndex(int(o.colourBy));
    white_->setChecked(o.densest == poster::Densest::White);
    white_->setEnabled(!o.gradient);
    colour_->setEnabled(!o.gradient);
    tone_->setCurrentIndex(o.tone == poster::Tone::Log ? 0 : 1);
    gamma_->setValue(o.gamma);
    brightness_->setValue(o.brightness);
    const auto* found = std::find(VgaPalette.begin(), VgaPalette.end(), o.background);
    shownBackground_ =
        found == VgaPalette.end() ? 0 : int(std::distance(VgaPalette.begin(), found));
    background_->setCurrentIndex(shownBackground_);
    showing_ = false;
}

PosterRequest LookPanel::look() const {
    PosterRequest look = shown_;
    poster::Options& o = look.options;
    // A colour or background that is not a cell of the grid stays as it was
    // until another is chosen.
    if (colour_->currentIndex() != shownColour_) {
        look.colourIndex.reset();
        look.colourRgb.reset();
    }
    if (colour_->currentIndex() > 0 && colour_->currentIndex() != shownColour_) {
        look.colourRgb = VgaPalette[std::size_t(colour_->currentIndex() - 1)];
        o.colour = *look.colourRgb;
    }
    if (other_ && gradient_->currentIndex() == gradient_->count() - 1) {
        o.gradient = other_;
    } else {
        o.gradient = gradients::sharedOurs(gradient_->currentData().toString().toStdString());
    }
    o.colourBy = poster::ColourBy(colourBy_->currentIndex());
    if (o.colourBy != poster::ColourBy::Density && !o.gradient) {
        // The orbit's colour is a place in a gradient, as on the command line.
        o.gradient = gradients::sharedOurs("rainbow");
    }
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
    return look;
}

} // namespace kvirla
