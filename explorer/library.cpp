#include "library.h"

#include "actions.h"
#include "image_pixels.h"
#include "poster_image.h"
#include "quilt_gallery.h"
#include "quilt_layout.h"
#include "render.h"
#include "replay.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace kvirla {

// The states replayed on the GUI thread, one an event-loop turn (a replay
// needs the window's widgets), handed to the worker that draws them.
struct PatternLibrary::Drawing {
    std::mutex mutex;
    std::condition_variable wake;
    struct Waiting {
        int row;
        std::uint64_t generation;
        ReplayedState state;
    };
    std::deque<Waiting> waiting;
    bool quit = false;
    poster::Progress progress; // its cancel stops the drawing at once
};

namespace {

// The gallery's icons keep their published names as action words (in
// recipes and on the command line); the library, whose other names are the
// menus' Swedish ones, shows them in Swedish too, the published name in the
// tooltip.
struct ShownName {
    const char* word;
    const char* shown;
};
constexpr ShownName GalleryNames[] = {
    {"Halloween", "Halloween"},
    {"Mayan Bracelet", "Mayaarmbandet"},
    {"Triple Clam", "Trippelmusslan"},
    {"The Trampoline", "Trampolinen"},
    {"Emperor's Cloak", "Kejsarmanteln"},
    {"Yin Yang", "Yin och yang"},
    {"Swirling Streamers", "Virvlande band"},
    {"Sand Dollar", "Sanddollarn"},
    {"Pentagon Attractor", "Femhörningen"},
    {"Chaotic Flower", "Kaotiska blomman"},
    {"Kachina Dolls", "Kachinadockorna"},
    {"French Glass", "Franska glaset"},
    {"The Pentacle", "Pentaklet"},
    {"Sixteen Fold Twist", "Sextonfaldig vridning"},
};

QString shownName(const QString& word) {
    for (const ShownName& name : GalleryNames) {
        if (word == QString::fromUtf8(name.word)) {
            return QString::fromUtf8(name.shown);
        }
    }
    for (const QuiltPattern& quilt : QuiltGallery) {
        if (word == QString::fromUtf8(quilt.caption)) {
            return QString::fromUtf8(quilt.swedish);
        }
    }
    return word;
}

// Every built-in pattern: the menus', the gallery's icons and its quilts.
QStringList builtInWords() {
    return patternWords() + quiltWords();
}

} // namespace

PatternLibrary::PatternLibrary(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("Library"));
    setViewMode(QListView::IconMode);
    // Shown smaller than drawn, two abreast in a side panel; the tooltip
    // and a click give the whole.
    setIconSize({ShownSide, ShownSide});
    // Wide enough for the longest single word of a name: a name may wrap
    // between words, but no word is cut off.
    int widest = ShownSide + 12;
    for (const QString& word : builtInWords()) {
        for (const QString& part : shownName(word).split(QLatin1Char(' '))) {
            // The item's text is laid out inside the grid's cell less the
            // view's margins: room enough for those and the focus frame.
            widest = std::max(widest, fontMetrics().horizontalAdvance(part) + 28);
        }
    }
    // Three lines of name below the thumbnail: "Sixteen Fold Twist" takes
    // them in a cell as wide as its longest word.
    setGridSize({widest, ShownSide + 3 * fontMetrics().lineSpacing() + 12});
    setMinimumWidth(2 * widest + 24);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWordWrap(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The thumbnail the keys are on is framed, chosen or not.
    setStyleSheet(
        QStringLiteral("QListWidget::item:focus { border: 2px solid palette(highlight); }"));
    QPixmap blank(Side, Side);
    blank.fill(Qt::black);
    for (const QString& word : builtInWords()) {
        auto* item = new QListWidgetItem(QIcon(blank), shownName(word), this);
        // Every item the whole cell: the view takes all items' size from
        // the first, whose name is one line.
        item->setSizeHint(gridSize());
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setData(Qt::UserRole, QStringList{word});
        item->setToolTip(shownName(word) == word
                             ? word
                             : QStringLiteral("%1 (i recept: %2)").arg(shownName(word), word));
    }
    builtIn_ = count();
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        emit patternChosen(item->data(Qt::UserRole).toStringList());
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        emit patternChosen(item->data(Qt::UserRole).toStringList());
    });

    drawing_ = std::make_shared<Drawing>();
    std::shared_ptr<Drawing> drawing = drawing_;
    QPointer<PatternLibrary> self(this);
    worker_ = std::thread([drawing, self] {
        for (;;) {
            Drawing::Waiting next;
            {
                std::unique_lock lock(drawing->mutex);
                drawing->wake.wait(lock,
                                   [&] { return drawing->quit || !drawing->waiting.empty(); });
                if (drawing->quit) {
                    return;
                }
                next = std::move(drawing->waiting.front());
                drawing->waiting.pop_front();
            }
            PosterRequest request;
            request.wanted = true;
            request.options.width = Side;
            request.options.height = Side;
            request.options.colour = next.state.foreground;
            poster::twiceAcross(request.options, next.state.state);
            const poster::Poster poster =
                poster::render(next.state.state, request.options, 1, drawing->progress);
            // A copy: the poster's image is a view of pixels that end here.
            QImage picture = poster.status == poster::Poster::Status::Done
                                 ? imageOf(posterPixels(poster, request))
                                 : QImage();
            const int row = next.row;
            const std::uint64_t generation = next.generation;
            QMetaObject::invokeMethod(
                self,
                [self, row, generation, picture] {
                    if (self && (row < self->builtIn_ || generation == self->generation_)) {
                        self->thumbnailDrawn(row, picture);
                    }
                },
                Qt::QueuedConnection);
        }
    });
    replaying_ = true;
    QTimer::singleShot(0, this, &PatternLibrary::replayNext);
}

PatternLibrary::~PatternLibrary() {
    {
        std::lock_guard lock(drawing_->mutex);
        drawing_->quit = true;
        drawing_->progress.cancel.store(true);
    }
    drawing_->wake.notify_all();
    worker_.join();
}

void PatternLibrary::replayNext() {
    if (replayed_ >= count()) {
        replaying_ = false;
        return;
    }
    ReplayedState replayed;
    const int row = replayed_++;
    if (!replayActions(item(row)->data(Qt::UserRole).toStringList(), replayed)) {
        std::lock_guard lock(drawing_->mutex);
        drawing_->waiting.push_back({row, generation_, std::move(replayed)});
    } else {
        thumbnailDrawn(row, {});
    }
    drawing_->wake.notify_all();
    QTimer::singleShot(0, this, &PatternLibrary::replayNext);
}

void PatternLibrary::addPattern(const QStringList& actions, const QString& label,
                                const QString& tip) {
    QPixmap blank(Side, Side);
    blank.fill(Qt::black);
    auto* item = new QListWidgetItem(QIcon(blank), label, this);
    item->setSizeHint(gridSize());
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    item->setData(Qt::UserRole, actions);
    item->setToolTip(tip);
    // The finds are a section of their own, tinted, and the first of a
    // search is brought into view: they come below every built-in pattern.
    item->setBackground(palette().color(QPalette::AlternateBase));
    if (row(item) == firstOfSearch_) {
        scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
    if (!replaying_) {
        replaying_ = true;
        QTimer::singleShot(0, this, &PatternLibrary::replayNext);
    }
}

void PatternLibrary::removeAdded() {
    ++generation_; // their thumbnails on the way are dropped
    {
        std::lock_guard lock(drawing_->mutex);
        std::erase_if(drawing_->waiting,
                      [this](const Drawing::Waiting& w) { return w.row >= builtIn_; });
    }
    while (count() > builtIn_) {
        delete takeItem(count() - 1);
    }
    replayed_ = std::min(replayed_, builtIn_);
    drawn_ = std::min(drawn_, builtIn_);
}

QImage PatternLibrary::thumbnail(int row) const {
    return item(row)->data(Qt::UserRole + 1).value<QImage>();
}

void PatternLibrary::thumbnailDrawn(int row, const QImage& picture) {
    if (!picture.isNull()) {
        item(row)->setIcon(QIcon(QPixmap::fromImage(picture)));
        item(row)->setData(Qt::UserRole + 1, picture);
    }
    if (++drawn_ == count()) {
        emit thumbnailsDrawn();
    }
}

} // namespace kvirla
