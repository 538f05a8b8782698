/*
 * Builds a two-level list of gradients, drawn as colour strips and filtered by a search field, and
 * keeps track of which one is chosen. The items hold an index into a vector of shared gradients,
 * and the tree sees them through a filtering proxy, so indexes are mapped between proxy and model
 * on the way in and out. A new current row is what changes the choice, whether it comes from a
 * click or from code. Two flags guard that path: one ignores the row changes a search causes, the
 * other lets a gradient be shown without a signal.
 */
#include "gradient_chooser.h"

#include "catalogue.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include <string_view>

namespace kvirla {

namespace {

// These roles must differ from each other and from AlwaysShownRole, which is Qt::UserRole + 4 on
// the same items.
constexpr int GradientIndex = Qt::UserRole + 1; // into gradients_, or -1
constexpr int WordRole = Qt::UserRole + 2;      // what --palette takes
constexpr int SearchRole = Qt::UserRole + 3;    // the name and the word, searched
const QSize StripSize(64, 14);

// A gradient as a strip from its sparse end to its dense one.
QIcon strip(const gradients::Gradient& gradient) {
    QImage image(StripSize, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) {
        // Dividing by width - 1 makes both ends of the gradient visible: at 64 pixels, x = 0 gives
        // 0 and x = 63 gives exactly 1.
        const QRgb rgb = gradients::colourAt(gradient, double(x) / (image.width() - 1));
        for (int y = 0; y < image.height(); ++y) {
            image.setPixel(x, y, rgb | 0xff000000);
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

// A group's title gets no WordRole, and that absence is how picked() tells it from a row that can
// be chosen.
QStandardItem* group(const QString& title) {
    auto* item = new QStandardItem(title);
    item->setSelectable(false);
    item->setData(-1, GradientIndex);
    return item;
}

} // namespace

// With recursive filtering on, a group is also kept when one of its children is accepted, so this
// test need not look at children.
bool GradientListFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
    return sourceModel()->index(row, 0, parent).data(AlwaysShownRole).toBool() ||
           QSortFilterProxyModel::filterAcceptsRow(row, parent);
}

GradientChooser::GradientChooser(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("GradientSearch"));
    search_->setPlaceholderText(QStringLiteral("Sök bland färgskalorna"));
    search_->setClearButtonEnabled(true);
    tree_ = new QTreeView;
    tree_->setObjectName(QStringLiteral("Gradients"));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setIconSize(StripSize);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(search_);
    layout->addWidget(tree_, 1);

    none_ = new QStandardItem(QStringLiteral("Ingen färgskala: en färg"));
    none_->setData(-1, GradientIndex);
    // The word is set, though empty, so that picked() accepts this row; the index -1 then makes
    // the choice null.
    none_->setData(QString(), WordRole);
    none_->setData(QStringLiteral("ingen en färg"), SearchRole);
    model_.appendRow(none_);
    const struct {
        const char* source;
        QString title;
    } groups[] = {
        {"kvirla", QStringLiteral("Kvirlas egna")},
        {"flam3", QStringLiteral("flam3 (paketet flam3-palette)")},
        {"gimp", QStringLiteral("GIMP (paketet gimp-data)")},
        {"user", QStringLiteral("Dina egna filer")},
    };
    const QList<gradients::CatalogueEntry> all = gradients::catalogue(true);
    for (const auto& g : groups) {
        QStandardItem* parent = group(g.title);
        for (const gradients::CatalogueEntry& e : all) {
            // An entry without a gradient is left out, since entry() dereferences it to draw the
            // strip.
            if (e.source == QLatin1String(g.source) && e.gradient) {
                parent->appendRow(entry(e.name, e.word, e.gradient));
            }
        }
        if (parent->rowCount() > 0) {
            model_.appendRow(parent);
            if (std::string_view(g.source) == "user") {
                user_ = parent;
            }
        } else {
            // The model owns only the groups appended to it, so an empty one must be freed here.
            delete parent;
        }
    }
    proxy_.setSourceModel(&model_);
    proxy_.setFilterRole(SearchRole);
    proxy_.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy_.setRecursiveFilteringEnabled(true);
    tree_->setModel(&proxy_);
    tree_->expand(proxy_.index(1, 0)); // ours

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The rows the filter hides take the current row with them; the
        // choice stays, and is shown again where the search keeps it.
        filtering_ = true;
        proxy_.setFilterFixedString(text);
        if (!text.isEmpty()) {
            tree_->expandAll();
        }
        // Filtering may have moved the current row to a neighbour; this puts it back on the
        // choice, or clears it if that row is hidden. It runs while filtering_ is still set, so
        // picked() changes nothing.
        select(chosenItem_);
        filtering_ = false;
    });
    // Down from the search goes on to the list it filters.
    search_->installEventFilter(this);
    // Connected after setModel(), because that call gives the view a new selection model.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { picked(current); });
}

bool GradientChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        tree_->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QStandardItem* GradientChooser::entry(const QString& text, const QString& word,
                                      std::shared_ptr<const gradients::Gradient> gradient) {
    auto* item = new QStandardItem(strip(*gradient), text);
    // The index is the place the gradient is about to take: with three already held, the new one
    // gets 3. Nothing is removed from gradients_, so the indexes in other items stay right when
    // rows come and go.
    item->setData(int(gradients_.size()), GradientIndex);
    item->setData(word, WordRole);
    item->setData(text + u' ' + word, SearchRole);
    item->setToolTip(word);
    gradients_.push_back(std::move(gradient));
    return item;
}

void GradientChooser::picked(const QModelIndex& index) {
    if (filtering_ || !index.isValid() || !index.data(WordRole).isValid()) {
        return; // a search at work, or a group's title
    }
    // The choice is recorded even while showing_ is set; only the signal is held back.
    chosenItem_ = model_.itemFromIndex(proxy_.mapToSource(index));
    const int at = index.data(GradientIndex).toInt();
    chosen_ = at < 0 ? nullptr : gradients_[std::size_t(at)];
    if (!showing_) {
        emit chosenChanged();
    }
}

// Moving the current row runs picked() at once, so the caller's flags decide whether this counts
// as a choice and whether it is told.
void GradientChooser::select(QStandardItem* item) {
    const QModelIndex index =
        item ? proxy_.mapFromSource(model_.indexFromItem(item)) : QModelIndex();
    if (index.isValid()) {
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index);
    } else {
        // Hidden by the search: nothing else may look chosen meanwhile.
        tree_->selectionModel()->clear();
    }
}

void GradientChooser::showGradient(const std::shared_ptr<const gradients::Gradient>& gradient) {
    showing_ = true;
    chosen_ = gradient;
    // The group from the last call goes first, so the search below cannot match it. Its removal
    // deletes the items, so the pointers to them are reset.
    if (other_) {
        model_.removeRow(other_->row());
        other_ = nullptr;
        chosenItem_ = nullptr;
    }
    QStandardItem* found = gradient ? nullptr : none_;
    // Row 0 is the row for no gradient and has no children, so the groups start at 1.
    for (int g = 1; gradient && !found && g < model_.rowCount(); ++g) {
        QStandardItem* parent = model_.item(g);
        for (int r = 0; r < parent->rowCount() && !found; ++r) {
            QStandardItem* item = parent->child(r);
            const auto& candidate = gradients_[std::size_t(item->data(GradientIndex).toInt())];
            // Both must agree: a gradient with a listed name but edited colours counts as unlisted
            // and gets a group of its own.
            if (candidate->name == gradient->name && candidate->sameColours(*gradient)) {
                found = item;
            }
        }
    }
    // Only a non-null gradient gets here, as null has already found none_.
    if (!found) {
        other_ = group(QStringLiteral("Bildens egen"));
        const QString name = QString::fromStdString(gradient->name);
        found = entry(name == QLatin1String("custom") ? QStringLiteral("Ändrad, inte sparad")
                                                      : name.left(60),
                      name, gradient);
        other_->setData(true, GradientListFilter::AlwaysShownRole);
        found->setData(true, GradientListFilter::AlwaysShownRole);
        other_->appendRow(found);
        // The groups below move down one row, which is harmless because they are kept as item
        // pointers, not row numbers.
        model_.insertRow(1, other_);
        tree_->expand(proxy_.mapFromSource(model_.indexFromItem(other_)));
    }
    chosenItem_ = found;
    select(found);
    // select() may have let picked() put the listed copy in chosen_; this restores the very object
    // the caller passed.
    chosen_ = gradient;
    showing_ = false;
}

bool GradientChooser::addUserGradient(const QString& word) {
    auto gradient = std::make_shared<gradients::Gradient>();
    // A true result from findGradient() means the word could not be read, and the list is then
    // left as it was.
    if (gradients::findGradient(word, *gradient)) {
        return false;
    }
    if (!user_) {
        user_ = group(QStringLiteral("Dina egna filer"));
        model_.appendRow(user_);
    }
    for (int r = 0; r < user_->rowCount(); ++r) {
        if (user_->child(r)->data(WordRole).toString() == word) {
            // removeRow() deletes the item, so chosenItem_ must let go of it first.
            if (chosenItem_ == user_->child(r)) {
                chosenItem_ = nullptr;
            }
            user_->removeRow(r); // saved over: its new colours
            break;
        }
    }
    // mid(5) drops the prefix "user:", so "user:dawn" is listed as "dawn".
    user_->appendRow(entry(word.mid(5), word, std::move(gradient)));
    tree_->expand(proxy_.mapFromSource(model_.indexFromItem(user_)));
    return true;
}

bool GradientChooser::choose(const QString& word) {
    for (int g = 1; g < model_.rowCount(); ++g) {
        QStandardItem* parent = model_.item(g);
        for (int r = 0; r < parent->rowCount(); ++r) {
            if (parent->child(r)->data(WordRole).toString() == word) {
                // The search is cleared first, since a row it hides has no index in the proxy and
                // could not be made current.
                search_->clear();
                // showing_ is not set here, so a move to another row emits chosenChanged, as a
                // click does.
                select(parent->child(r));
                return true;
            }
        }
    }
    return false;
}

} // namespace kvirla
