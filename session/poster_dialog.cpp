/*
 * Lets the user choose a poster's size, detail, colour and background, and turns the choices into
 * a PosterRequest. Each list is filled from a table in the table's order, so a list's current
 * index is also the index into its table. The constructor builds the widgets, then restores the
 * kept choices; accept() stores them again, and request() reads the widgets as they stand.
 */
#include "poster_dialog.h"

#include "application.h"
#include "options.h"
#include "ours.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <iterator>
#include <memory>

namespace kvirla {

namespace {

// One entry of the size list. A width of 0 marks the entry whose sides the user types in;
// sizeChosen() and restoreChoices() both test for it.
struct Preset {
    const char* name;
    int width, height;
    int dotsPerInch; // a print size states its resolution; a screen none
};

// A4 at 300 dots per inch is 2480 x 3508.
constexpr Preset Presets[] = {{"1920 × 1080 (skärm)", 1920, 1080, 0},
                              {"3840 × 2160 (4K-skärm)", 3840, 2160, 0},
                              {"A4 i 300 dpi (2480 × 3508)", 2480, 3508, 300},
                              {"Egen storlek", 0, 0, 0}};

// The dialog's choices as kept between runs: by position in its lists.
constexpr char SizeKey[] = "poster/size";
constexpr char WidthKey[] = "poster/width";
constexpr char HeightKey[] = "poster/height";
constexpr char DetailKey[] = "poster/detail";
constexpr char ColourKey[] = "poster/colour";
constexpr char BackgroundKey[] = "poster/background";

// A kept choice, or the default where none is kept or it is out of range
// (a file edited by hand, or from another version).
int kept(const QSettings& settings, const char* key, int low, int high, int otherwise) {
    bool ok = false;
    const int value = settings.value(QLatin1String(key)).toInt(&ok);
    return ok && value >= low && value <= high ? value : otherwise;
}

struct Detail {
    const char* name;
    std::uint64_t pointsPerPixel;
};

// The settings keep a position, not a name, so inserting or reordering entries here changes what
// an already stored number selects. The same holds for the size and colour tables.
constexpr Detail Details[] = {{"Skiss", 4}, {"Normal", 16}, {"Fin", 64}, {"Mycket fin", 256}};

struct Gradient {
    const char* name;
    const char* gradient; // the poster library's name; empty: the grid's colour
};

constexpr Gradient Colours[] = {
    {"Rutnätets förgrundsfärg", ""}, {"Eld", "fire"},         {"Is", "ice"},
    {"Norrsken", "aurora"},          {"Regnbåge", "rainbow"}, {"Grå", "grey"}};

} // namespace

PosterDialog::PosterDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PosterDialog"));
    setWindowTitle(QStringLiteral("Spara affisch"));
    auto* form = new QFormLayout;

    size_ = new QComboBox;
    size_->setObjectName(QStringLiteral("Size"));
    for (const Preset& p : Presets) {
        size_->addItem(QString::fromUtf8(p.name));
    }
    width_ = new QSpinBox;
    height_ = new QSpinBox;
    for (QSpinBox* side : {width_, height_}) {
        // The range has to be set before any value: a spin box starts with a maximum of 99 and
        // would clamp 1920 to it.
        side->setRange(1, poster::MaxSide);
        side->setSuffix(QStringLiteral(" px"));
    }
    width_->setObjectName(QStringLiteral("Width"));
    height_->setObjectName(QStringLiteral("Height"));
    auto* sides = new QHBoxLayout;
    sides->addWidget(width_);
    sides->addWidget(new QLabel(QStringLiteral("×")));
    sides->addWidget(height_);
    form->addRow(QStringLiteral("&Storlek:"), size_);
    form->addRow(QString(), sides);

    detail_ = new QComboBox;
    detail_->setObjectName(QStringLiteral("Detail"));
    for (const Detail& d : Details) {
        detail_->addItem(QStringLiteral("%1 (%2 punkter per bildpunkt)")
                             .arg(QString::fromUtf8(d.name))
                             .arg(d.pointsPerPixel));
    }
    detail_->setCurrentIndex(1);
    form->addRow(QStringLiteral("&Detalj:"), detail_);

    colour_ = new QComboBox;
    colour_->setObjectName(QStringLiteral("Colour"));
    for (const Gradient& g : Colours) {
        colour_->addItem(QString::fromUtf8(g.name));
    }
    form->addRow(QStringLiteral("&Färg:"), colour_);

    background_ = new QComboBox;
    background_->setObjectName(QStringLiteral("Background"));
    background_->addItems({QStringLiteral("Svart"), QStringLiteral("Vit")});
    form->addRow(QStringLiteral("&Bakgrund:"), background_);
    look_ = new QLabel;
    look_->setObjectName(QStringLiteral("KeptLook"));
    form->addRow(QStringLiteral("Utseende:"), look_);
    // Hidden until keepLook() has a text to show in it.
    form->setRowVisible(look_, false);
    form_ = form;

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("S&para…"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Avbryt"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Installing the layout on the dialog makes the dialog the parent of the widgets created above
    // without one, so it deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(size_, &QComboBox::currentIndexChanged, this, &PosterDialog::sizeChosen);
    // The list already stood at index 0 before the connection was made, and restoring index 0
    // emits no change signal. Without this direct call the side boxes would then keep their
    // initial values and stay editable.
    sizeChosen(0);
    restoreChoices();
}

void PosterDialog::restoreChoices() {
    const std::unique_ptr<QSettings> settings = openSettings();
    const int last = int(std::size(Presets)) - 1;
    // A changed index runs sizeChosen() at once, which fills and locks the sides for a preset or
    // unlocks them for the free size. The kept sides are therefore read afterwards, and only for
    // the free size.
    size_->setCurrentIndex(kept(*settings, SizeKey, 0, last, 0));
    if (Presets[size_->currentIndex()].width == 0) {
        width_->setValue(kept(*settings, WidthKey, 1, poster::MaxSide, 1920));
        height_->setValue(kept(*settings, HeightKey, 1, poster::MaxSide, 1080));
    }
    detail_->setCurrentIndex(kept(*settings, DetailKey, 0, int(std::size(Details)) - 1, 1));
    colour_->setCurrentIndex(kept(*settings, ColourKey, 0, int(std::size(Colours)) - 1, 0));
    background_->setCurrentIndex(kept(*settings, BackgroundKey, 0, 1, 0));
}

// Overrides the virtual slot that the save button is connected to, so the choices are stored just
// before the dialog closes; cancelling stores nothing. The sides are written for presets too:
// accepting A4 stores 2480 and 3508.
void PosterDialog::accept() {
    const std::unique_ptr<QSettings> settings = openSettings();
    settings->setValue(QLatin1String(SizeKey), size_->currentIndex());
    settings->setValue(QLatin1String(WidthKey), width_->value());
    settings->setValue(QLatin1String(HeightKey), height_->value());
    settings->setValue(QLatin1String(DetailKey), detail_->currentIndex());
    settings->setValue(QLatin1String(ColourKey), colour_->currentIndex());
    settings->setValue(QLatin1String(BackgroundKey), background_->currentIndex());
    QDialog::accept();
}

// Shows the given text in place of the colour and background rows. The hidden lists keep their
// selections, and accept() and request() still read them.
void PosterDialog::keepLook(const QString& how) {
    look_->setText(how);
    form_->setRowVisible(look_, true);
    form_->setRowVisible(colour_, false);
    form_->setRowVisible(background_, false);
}

// On a change to the free size the boxes keep the numbers they had, so the previous preset's sides
// are the starting point for editing.
void PosterDialog::sizeChosen(int index) {
    const Preset& p = Presets[index];
    const bool free = p.width == 0;
    width_->setEnabled(free);
    height_->setEnabled(free);
    if (!free) {
        width_->setValue(p.width);
        height_->setValue(p.height);
    }
}

PosterRequest PosterDialog::request() const {
    PosterRequest request;
    request.wanted = true;
    poster::Options& o = request.options;
    o.width = width_->value();
    o.height = height_->value();
    // Stays 0 for the screen presets and the free size, which state no resolution.
    request.dotsPerInch = Presets[size_->currentIndex()].dotsPerInch;
    // The sides are widened to 64 bits before they are multiplied, so the product is not formed in
    // int. A4 at the normal detail gives 2480 x 3508 x 16 = 139,197,440 points.
    o.points = std::uint64_t(o.width) * std::uint64_t(o.height) *
               Details[detail_->currentIndex()].pointsPerPixel;
    o.gradient = gradients::sharedOurs(Colours[colour_->currentIndex()].gradient);
    // Both values have a full alpha byte; position 0 in the list is black, the other white.
    o.background = background_->currentIndex() == 0 ? 0xff000000 : 0xffffffff;
    return request;
}

} // namespace kvirla
