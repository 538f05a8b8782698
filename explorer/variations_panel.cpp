/*
 * Shows a state's variants as thumbnails round the current picture and reports which one is
 * clicked. A call to vary blanks the cells and posts a numbered job; work draws the variants on
 * the worker's thread, and a queued call brings them to show, which fills the cells and emits
 * shown. The panel never starts a drawing itself: a change of strength or seed only emits wanted,
 * and its owner answers by calling vary. The job number, lastId_, ties the two threads together,
 * as a result with any other number is dropped.
 */
#include "variations_panel.h"

#include "cores.h"
#include "image_pixels.h"
#include "parameters.h"
#include "poster_image.h"
#include "quilt_layout.h"
#include "render.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvirla {

namespace {

// The cell of the current picture, counted row by row: 4 / 3 and 4 % 3 both give 1, the centre.
// Variants skip this cell, so their numbers and the cells' differ by one after it.
constexpr int Middle = 4;

QString valueName(ParameterName name) {
    switch (name) {
    case ParameterName::Lambda:
        return QStringLiteral("λ");
    case ParameterName::Alpha:
        return QStringLiteral("α");
    case ParameterName::Beta:
        return QStringLiteral("β");
    case ParameterName::Gamma:
        return QStringLiteral("γ");
    case ParameterName::Omega:
        return QStringLiteral("ω");
    default:
        return QString::fromLatin1(wordOf(name));
    }
}

// What a variant changed, a line a value: "λ: -2,34 → -2,3412 (-0,0012)".
QString changesText(const discover::Variant& v) {
    const QLocale locale;
    QStringList lines;
    for (const discover::Change& c : v.changes) {
        // A fall carries its own minus sign, so only a rise is given a plus. With a decimal comma,
        // 0.5 to 0.75 reads "0,5 → 0,75 (+0,25)".
        lines << QStringLiteral("%1: %2 → %3 (%4%5)")
                     .arg(valueName(c.name))
                     .arg(locale.toString(double(c.before), 'g', 8))
                     .arg(locale.toString(double(c.after), 'g', 8))
                     .arg(c.after > c.before ? QStringLiteral("+") : QString())
                     .arg(locale.toString(double(c.after - c.before), 'g', 4));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

VariationsPanel::VariationsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Variations"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < 9; ++i) {
        auto* cell = new QToolButton;
        cell->setObjectName(QStringLiteral("Variant%1").arg(i));
        // Icons are 72 pixels across, from thumbnails drawn at 96.
        cell->setIconSize({Side * 3 / 4, Side * 3 / 4});
        cell->setAutoRaise(i != Middle);
        cell->setEnabled(false);
        // Reached by Tab, and seen to be: a raised-on-hover button shows
        // no frame of its own when the keys reach it.
        cell->setFocusPolicy(Qt::StrongFocus);
        cell->setStyleSheet(
            QStringLiteral("QToolButton:focus { border: 2px solid palette(highlight); }"));
        grid->addWidget(cell, i / 3, i % 3);
        cells_[std::size_t(i)] = cell;
    }
    cells_[Middle]->setToolTip(QStringLiteral("Bilden nu"));
    layout->addLayout(grid);

    auto* row = new QGridLayout;
    strength_ = new QComboBox;
    strength_->setObjectName(QStringLiteral("Strength"));
    // The order must follow discover::Strength, since vary casts the chosen index straight to it.
    strength_->addItems({QStringLiteral("Liten: ett värde lite"),
                         QStringLiteral("Mellan: några värden"),
                         QStringLiteral("Stor: alla värden")});
    strength_->setCurrentIndex(1);
    auto* strengthLabel = new QLabel(QStringLiteral("St&yrka:"));
    strengthLabel->setBuddy(strength_);
    row->addWidget(strengthLabel, 0, 0);
    row->addWidget(strength_, 0, 1, 1, 2);
    seed_ = new QSpinBox;
    seed_->setObjectName(QStringLiteral("VariationSeed"));
    seed_->setRange(0, 999999999);
    seed_->setValue(1);
    auto* seedLabel = new QLabel(QStringLiteral("&Frö:"));
    seedLabel->setBuddy(seed_);
    row->addWidget(seedLabel, 1, 0);
    row->addWidget(seed_, 1, 1);
    auto* again = new QPushButton(QStringLiteral("&Nya"));
    again->setObjectName(QStringLiteral("NewVariants"));
    row->addWidget(again, 1, 2);
    layout->addLayout(row);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("VariationStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    layout->addStretch(1);

    // Connected after the starting values are set, so that building the panel emits no wanted.
    connect(strength_, &QComboBox::currentIndexChanged, this, &VariationsPanel::wanted);
    connect(seed_, &QSpinBox::valueChanged, this, &VariationsPanel::wanted);
    // Stepping the seed is enough: its valueChanged emits wanted.
    connect(again, &QPushButton::clicked, this, [this] { seed_->setValue(seed_->value() + 1); });
    for (int i = 0; i < 9; ++i) {
        if (i == Middle) {
            continue;
        }
        connect(cells_[std::size_t(i)], &QToolButton::clicked, this, [this, i] {
            // Cells 0 to 3 hold variants 0 to 3, and cells 5 to 8 hold variants 4 to 7; show
            // places them by the inverse rule.
            const std::size_t k = std::size_t(i < Middle ? i : i - 1);
            if (k < shown_.size()) {
                QStringList words;
                for (const std::string& w : shown_[k].words) {
                    words << QString::fromStdString(w);
                }
                emit variantChosen(words, QStringLiteral("variation"));
            }
        });
    }
    worker_ = std::make_unique<NewestJobThread<Job>>(cancel_, [this](Job& job) { work(job); });
}

// Members are destroyed in reverse order of declaration, so worker_ goes first, while cancel_ and
// the other members its job uses still exist. Keep it declared last.
VariationsPanel::~VariationsPanel() = default;

// A new value emits wanted, just as if the user had typed it; the value already set emits nothing.
void VariationsPanel::setSeed(int seed) {
    seed_->setValue(seed);
}

void VariationsPanel::setMiddle(const QImage& picture) {
    // A null picture leaves the middle as it was.
    if (!picture.isNull()) {
        // The middle is no button to press, and shows its picture undimmed.
        const QPixmap pixmap = QPixmap::fromImage(
            picture.scaled(Side, Side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QIcon icon(pixmap);
        // The middle cell stays disabled, and without a pixmap for that state Qt would draw the
        // icon greyed.
        icon.addPixmap(pixmap, QIcon::Disabled);
        cells_[Middle]->setIcon(icon);
    }
}

void VariationsPanel::vary(const EngineState& base, const PosterRequest& look,
                           const QImage& picture) {
    setMiddle(picture);
    for (int i = 0; i < 9; ++i) {
        if (i != Middle) {
            cells_[std::size_t(i)]->setIcon({});
            cells_[std::size_t(i)]->setEnabled(false);
            cells_[std::size_t(i)]->setToolTip({});
        }
    }
    // Until show fills it again, variants() is empty and a click finds nothing to send.
    shown_.clear();
    if (!discover::canVaryAny(base)) {
        drawing_ = false;
        worker_->stop(); // what was asked before is not wanted
        // A finished result may already be queued for this thread, where stopping the worker can't
        // reach it; a new number makes show drop it.
        ++lastId_;
        status_->setText(QStringLiteral("Inga varianter: varje värde är större än 10⁷ till "
                                        "beloppet, och så stora värden varieras inte."));
        return;
    }
    drawing_ = true;
    status_->setText(QStringLiteral("Varianter ritas…"));
    // The variants being drawn are not wanted any more.
    worker_->post(Job{base, look, discover::Strength(strength_->currentIndex()),
                      std::uint64_t(seed_->value()), ++lastId_});
}

// Runs on the worker's thread, so it reads the job and cancel_ but touches no widget.
void VariationsPanel::work(const Job& job) {
    const int threads = poster::usableCores();
    std::vector<discover::Variant> variants =
        discover::vary(job.base, job.strength, job.seed, discover::VariantsShown, threads, cancel_);
    // One picture for each variant, at the same index. A render that doesn't end as Done leaves
    // its picture null, so the pairing holds.
    std::vector<QImage> pictures(variants.size());
    // The job's look is kept, but its size and framing give way to those of a square thumbnail.
    PosterRequest request = job.look;
    request.wanted = true;
    request.options.width = Side;
    request.options.height = Side;
    request.options.points = 0;
    request.options.frame = poster::Framing::Fit;
    poster::Progress progress;
    for (std::size_t i = 0; i < variants.size() && !cancel_.load(); ++i) {
        poster::twiceAcross(request.options, variants[i].start);
        const poster::Poster poster =
            poster::render(variants[i].start, request.options, threads, progress);
        if (poster.status == poster::Poster::Status::Done) {
            pictures[i] = imageOf(posterPixels(poster, request));
        }
    }
    // After a cancel some pictures may be missing, so the whole set is dropped.
    if (cancel_.load()) {
        return;
    }
    QPointer<VariationsPanel> self(this);
    // Copied out because the queued call may run after the job is gone.
    const std::uint64_t id = job.id;
    QMetaObject::invokeMethod(
        this,
        [self, id, variants = std::move(variants), pictures = std::move(pictures)] {
            if (self) {
                self->show(id, variants, pictures);
            }
        },
        Qt::QueuedConnection);
}

void VariationsPanel::show(std::uint64_t id, const std::vector<discover::Variant>& variants,
                           const std::vector<QImage>& pictures) {
    // If job 4 is queued here when vary posts job 5, lastId_ is 5 and the pictures of 4 are
    // dropped.
    if (id != lastId_) {
        return; // asked for again since
    }
    shown_ = variants;
    for (std::size_t k = 0; k < variants.size(); ++k) {
        // Variant 3 goes to cell 3 and variant 4 to cell 5, past the middle.
        QToolButton* cell = cells_[k < Middle ? k : k + 1];
        cell->setIcon(QIcon(QPixmap::fromImage(pictures[k])));
        cell->setToolTip(changesText(variants[k]));
        cell->setEnabled(true);
    }
    drawing_ = false;
    // With fewer variants than asked for, the remaining cells stay blank and disabled, as vary
    // left them.
    status_->setText(variants.size() == discover::VariantsShown
                         ? QStringLiteral("Åtta varianter med frö %1.").arg(seed_->value())
                         : QStringLiteral("%1 varianter fanns bland de dragna; pröva Nya.")
                               .arg(variants.size()));
    emit shown();
}

} // namespace kvirla
