/*
 * Runs one search at a time on a worker thread and shows how it goes. search() starts the thread,
 * each find comes back as a queued call that emits found(), and a timer lets poll() read the
 * counters until the thread says it is done. poll() then joins it, notes where the next batch
 * begins and emits finished(). The state of a running search lives in `running_`, which is also
 * the sign that one is going on.
 */
#include "search_box.h"

#include "cores.h"
#include "found_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <atomic>

namespace kvirla {

// What the worker and the GUI thread share during one search. The worker has a bare pointer to it,
// so it is destroyed only after a join. `result` is a plain value: the GUI thread reads it once
// `done` is set and the worker joined.
struct SearchBox::Running {
    discover::SearchProgress progress;
    discover::Search result;
    std::atomic<bool> done{false};
    std::thread worker;
};

SearchBox::SearchBox(QWidget* parent) : QGroupBox(QStringLiteral("Sök nya"), parent) {
    setObjectName(QStringLiteral("Search"));
    auto* layout = new QGridLayout(this);
    kindLabel_ = new QLabel;
    kindLabel_->setObjectName(QStringLiteral("SearchKind"));
    layout->addWidget(kindLabel_, 0, 0, 1, 3);
    auto* seedLabel = new QLabel(QStringLiteral("&Frö:"));
    seed_ = new QSpinBox;
    seed_->setObjectName(QStringLiteral("Seed"));
    seed_->setRange(0, 999999999);
    seed_->setValue(1);
    seedLabel->setBuddy(seed_);
    layout->addWidget(seedLabel, 1, 0);
    layout->addWidget(seed_, 1, 1, 1, 2);
    search_ = new QPushButton(QStringLiteral("&Sök"));
    search_->setObjectName(QStringLiteral("SearchButton"));
    more_ = new QPushButton(QStringLiteral("F&ler"));
    more_->setObjectName(QStringLiteral("MoreButton"));
    // Stays off until a search has ended with all the finds it was asked for.
    more_->setEnabled(false);
    cancel_ = new QPushButton(QStringLiteral("Av&bryt"));
    cancel_->setObjectName(QStringLiteral("CancelSearch"));
    cancel_->setEnabled(false);
    layout->addWidget(search_, 2, 0);
    layout->addWidget(more_, 2, 1);
    layout->addWidget(cancel_, 2, 2);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("SearchStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_, 3, 0, 1, 3);
    connect(search_, &QPushButton::clicked, this, [this] { search(false); });
    connect(more_, &QPushButton::clicked, this, [this] { search(true); });
    connect(cancel_, &QPushButton::clicked, this, &SearchBox::cancel);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &SearchBox::poll);
    // Last, since it writes to the label made above.
    setKind(discover::Kind::Icon);
}

SearchBox::~SearchBox() {
    // A std::thread that is still joinable ends the program when destroyed. The flag goes first,
    // or the join would wait for the whole batch.
    if (running_) {
        running_->progress.cancel.store(true);
        running_->worker.join();
    }
}

// Leaves a running search alone. The kind that was searched is kept apart, so the next "Fler" sees
// that the two differ.
void SearchBox::setKind(discover::Kind kind) {
    kind_ = kind;
    kindLabel_->setText(kind == discover::Kind::Icon ? QStringLiteral("Ikoner (som läget)")
                        : kind == discover::Kind::Symmetric
                            ? QStringLiteral("Symmetriska (som läget)")
                            : QStringLiteral("Lapptäcken (som läget)"));
}

void SearchBox::setSeed(int seed) {
    seed_->setValue(seed);
}

void SearchBox::search(bool more) {
    if (running_) {
        return;
    }
    // "Fler" can only go on in the series it came from. With seed 1 searched and 2 now in the box,
    // it becomes a search afresh: numbering and candidates start from 0 again.
    if (!more || searchedKind_ != kind_ || searchedSeed_ != std::uint64_t(seed_->value())) {
        more = false;
        nextCandidate_ = 0;
        finds_ = 0;
        searchedKind_ = kind_;
        searchedSeed_ = std::uint64_t(seed_->value());
    }
    running_ = std::make_unique<Running>();
    Running* running = running_.get();
    // Copies for the worker, so that it reads no member the GUI thread may change meanwhile.
    const discover::Kind kind = searchedKind_;
    const std::uint64_t seed = searchedSeed_;
    const std::uint64_t first = nextCandidate_;
    const int threads = poster::usableCores();
    QPointer<SearchBox> self(this);
    const int numberBefore = finds_;
    running->worker = std::thread([running, kind, seed, first, threads, self, numberBefore] {
        // The numbers go on from earlier batches: after 12 finds the next one is number 13.
        int number = numberBefore;
        auto tell = [&](const discover::Find& find) {
            const QStringList actions = discover::findWords(find);
            const QLocale locale;
            // One short line under the thumbnail; the tooltip tells the rest.
            const QString label = QStringLiteral("%1 · D %2")
                                      .arg(++number)
                                      .arg(locale.toString(find.verdict.dimension, 'f', 2));
            const QString tip = QStringLiteral("Fynd %1 med frö %2: Ljapunovexponent %3 bit per "
                                               "steg, dimension %4\n%5")
                                    .arg(number)
                                    .arg(seed)
                                    .arg(locale.toString(find.verdict.lyapunov, 'f', 4))
                                    .arg(locale.toString(find.verdict.dimension, 'f', 3))
                                    .arg(actions.join(QLatin1Char(' ')));
            // The find is told away from the GUI thread, so the signal is queued to be emitted
            // from the GUI thread's event loop. The texts are copied into the call, as the find
            // itself may be gone by then.
            QMetaObject::invokeMethod(
                self,
                [self, actions, label, tip] {
                    if (self) {
                        emit self->found(actions, label, tip);
                    }
                },
                Qt::QueuedConnection);
        };
        running->result = discover::search(kind, seed, Batch, threads, running->progress,
                                           discover::TriesPerFind, first, tell);
        // The worker's last act: whoever sees it set can also read the finished result.
        running->done.store(true);
    });
    search_->setEnabled(false);
    more_->setEnabled(false);
    cancel_->setEnabled(true);
    status_->setText(QStringLiteral("Söker…"));
    timer_.start();
    // `more` may have been cleared above, so a "Fler" that had to start over is announced as
    // afresh too.
    emit started(!more);
}

// Only raises the flag. The box counts as searching until poll() sees that the worker has ended,
// and finds already told stay.
void SearchBox::cancel() {
    if (running_) {
        running_->progress.cancel.store(true);
    }
}

void SearchBox::poll() {
    if (!running_) {
        return;
    }
    const QLocale locale;
    if (!running_->done.load()) {
        status_->setText(QStringLiteral("%1 provade, %2 fynd")
                             .arg(locale.toString(qulonglong(running_->progress.tested.load())))
                             .arg(running_->progress.accepted.load()));
        return;
    }
    // The worker has nothing left to do after setting `done`, so this hardly holds up the GUI
    // thread.
    running_->worker.join();
    // The search's result goes with it: what is needed is taken first.
    const std::unique_ptr<Running> ended = std::move(running_);
    const discover::Search& result = ended->result;
    finds_ += int(result.finds.size());
    // The next batch starts just past the last find: if that was candidate 40, at 41. Without
    // finds the start stays where it was.
    if (!result.finds.empty()) {
        nextCandidate_ = result.finds.back().index + 1;
    }
    using Status = discover::Search::Status;
    status_->setText(result.status == Status::Done
                         ? QStringLiteral("%1 fynd med frö %2.").arg(finds_).arg(searchedSeed_)
                     : result.status == Status::Cancelled
                         ? QStringLiteral("Avbruten efter %1 fynd.").arg(finds_)
                         : QStringLiteral("Bara %1 fynd; pröva ett annat frö.").arg(finds_));
    timer_.stop();
    search_->setEnabled(true);
    // Going on is offered only after a full batch, not after a cancelled search or one that ran
    // out of tries.
    more_->setEnabled(result.status == Status::Done);
    cancel_->setEnabled(false);
    // `running_` is already empty here, so a listener finds searching() false and may start the
    // next search at once.
    emit finished();
}

} // namespace kvirla
