#include "poster_saving.h"
#include "messages.h"

#include "cores.h"
#include "quilt_layout.h"

#include "main_window.h"
#include "memory.h"
#include "poster_dialog.h"
#include "poster_job.h"
#include "poster_plan.h"
#include "quilt_layout.h"
#include "recipe.h"
#include "render.h"
#include "save_path.h"
#include "session_record.h"
#include "threads.h"
#include "time_left.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace kvirla {

// One poster being drawn and written by its worker.
struct PosterSaving::Running {
    Job job;
    int threads = 1;
    poster::Progress progress;
    PosterWritten written;
    // Set last by work(), so when poll() sees it, the result, writeError and outOfMemory have
    // their final values.
    std::atomic<bool> finished{false};
    std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
    poster::TimeLeft timeLeft;
    std::thread worker;

    // The window and its picture stay whatever happens here: a poster that
    // does not fit in memory is said so, and a file not drawn and written
    // whole never takes its name.
    void work() {
        QSaveFile file(job.path);
        if (!file.open(QIODevice::WriteOnly)) {
            written = {PosterWritten::Outcome::NotWritten,
                       Message::text(file.errorString().toStdString())};
        } else {
            written = drawPosterInto(
                {std::move(job.shots), job.request, job.words, PosterFile::Png, {}, threads}, file,
                progress, {});
            if (written.outcome == PosterWritten::Outcome::Written && !file.commit()) {
                written = {PosterWritten::Outcome::NotWritten,
                           Message::text(file.errorString().toStdString())};
            }
        }
        finished.store(true);
    }
};

PosterSaving::PosterSaving(TFormen& window, const SessionRecord& record)
    : PosterSaving(window, [&window, &record] {
          // Runs at each call of source_, long after this constructor, and reads the window and
          // the record through references: both must still exist then.
          return Subject{window.engineState(), record.words(), window.foregroundRgb(), {}};
      }) {
    connect(&window, &TFormen::savePosterRequested, this, &PosterSaving::save);
}

PosterSaving::PosterSaving(QWidget& parent, Source source)
    : QObject(&parent), parent_(parent), source_(std::move(source)) {
    asker_ = [this]() -> std::optional<PosterRequest> {
        PosterDialog dialog(&parent_);
        const Subject subject = source_();
        if (subject.look) {
            // A quilt has no view: its poster is the canvas's pattern of cells.
            dialog.keepLook(subject.quiltCellsAcross > 0
                                ? QStringLiteral("som i Utforskaren, med dess mönster av celler")
                                : QStringLiteral("som i Utforskaren, med dess utsnitt"));
        }
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.request();
    };
    chooser_ = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(&parent_, QStringLiteral("Spara affisch"), proposed,
                                            QStringLiteral("PNG-bilder (*.png)"));
    };
    reporter_ = [this](const QString& message) {
        QMessageBox::critical(&parent_, QStringLiteral("Kvirla"), message);
    };
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &PosterSaving::poll);
}

// A std::thread destroyed before it is joined ends the program, so the worker is told to stop and
// waited for. This blocks until it does, and idle() is not emitted.
PosterSaving::~PosterSaving() {
    waiting_.clear();
    if (running_) {
        running_->progress.cancel.store(true);
        running_->worker.join();
    }
}

void PosterSaving::save() {
    std::optional<PosterRequest> request = asker_();
    if (!request) {
        return;
    }
    const QString kind = QStringLiteral("posters");
    QString path = chooser_(proposedSavePath(lastFolder(kind), QStringLiteral("kvirla-affisch")));
    if (path.isEmpty()) {
        return;
    }
    path = withPngSuffix(path);
    rememberFolder(kind, path);
    if (QFileInfo(path).suffix().toLower() != QLatin1String("png")) {
        reporter_(QStringLiteral("En affisch sparas som PNG, med sitt recept. Välj ett namn som "
                                 "slutar på .png i stället för\n%1")
                      .arg(QDir::toNativeSeparators(path)));
        return;
    }

    // The next run's colour, state and record, taken now: whatever the user
    // does while the poster is drawn does not reach it. The dialog names no
    // palette index: the colour comes from the actions.
    const Subject subject = source_();
    if (subject.look) {
        // The dialog's size and detail, the window's look and view.
        const poster::Options& o = request->options;
        PosterRequest look = *subject.look;
        look.wanted = true;
        look.options.width = o.width;
        look.options.height = o.height;
        look.options.points = o.points;
        look.dotsPerInch = request->dotsPerInch;
        // A poster wider than the window that framed the view still shows
        // all that the window showed: its view widens until the window's
        // height fits. A taller one shows more above and below.
        const double posterAspect = double(o.height) / std::max(1, o.width);
        if (look.options.frame == poster::Framing::View && subject.frameAspect > posterAspect) {
            look.options.view.width *= subject.frameAspect / posterAspect;
        }
        if (subject.quiltCellsAcross > 0) {
            // The window's pattern of cells at the dialog's size, not one
            // cell stretched to it.
            look.options.cell = poster::cellOf(subject.start);
            look.options.cellSide =
                poster::cellSideFor(o.width, o.height, look.options.cell, subject.quiltCellsAcross);
            look.options.tilesAcross = look.options.tilesDown = 1;
        }
        request = look;
    } else if (!request->options.gradient) {
        request->options.colour = subject.colour;
    }
    Job job{
        *request, subject.start, PosterCommandLine::words(*request) + subject.actions, path, {}};
    if (running_) {
        waiting_.push_back(std::move(job));
        showProgress();
        return;
    }
    waiting_.push_back(std::move(job));
    startWaiting();
    if (!running_) {
        emit idle();
    }
}

bool PosterSaving::start(Job job) {
    PosterPlan plan = planPoster(job.request, job.start, 0, poster::Drawn::Poster);
    if (plan.refusal) {
        reporter_(inSwedish(plan.refusal));
        return false;
    }
    const int threads = plan.threads;
    job.shots = std::move(plan.shots);
    running_ = std::make_unique<Running>();
    running_->job = std::move(job);
    running_->threads = threads;
    Running* running = running_.get();
    running_->worker = std::thread([running] { running->work(); });

    if (!dialog_) {
        // Beside the window, not over it: the window stays in use, and the
        // dialog keeps its cancel button and Escape whenever it is active.
        dialog_ = new QProgressDialog(QStringLiteral("Affischen ritas…"), QStringLiteral("&Avbryt"),
                                      0, 1000, &parent_);
        dialog_->setObjectName(QStringLiteral("PosterProgress"));
        dialog_->setWindowTitle(QStringLiteral("Spara affisch"));
        dialog_->setWindowModality(Qt::NonModal);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        connect(dialog_, &QProgressDialog::canceled, this, &PosterSaving::cancelCurrent);
    }
    dialog_->reset(); // a cancel of the poster before is forgotten
    dialog_->setMinimumDuration(0);
    dialog_->setValue(0);
    showProgress();
    dialog_->show();
    timer_.start();
    return true;
}

// Goes on past jobs that start() refuses, each reported there, until one runs or none is left. A
// job leaves the queue before it starts, so showProgress() counts only those behind it.
void PosterSaving::startWaiting() {
    while (!running_ && !waiting_.empty()) {
        Job next = std::move(waiting_.front());
        waiting_.pop_front();
        start(std::move(next));
    }
    if (!running_) {
        timer_.stop();
        if (dialog_) {
            dialog_->hide();
        }
    }
}

// Only raises the flag. The worker ends in its own time, and the next poll() after that starts the
// waiting poster through finish().
void PosterSaving::cancelCurrent() {
    if (running_) {
        running_->progress.cancel.store(true);
    }
}

void PosterSaving::showProgress() {
    if (!running_ || !dialog_) {
        return;
    }
    QString label = QStringLiteral("Affischen ritas…");
    if (const std::optional<double> left = running_->timeLeft.seconds()) {
        label += QStringLiteral("  Tid kvar: %1")
                     .arg(QString::fromStdString(poster::durationText(*left)));
    }
    if (!waiting_.empty()) {
        label += QStringLiteral("\n%1 till väntar.").arg(waiting_.size());
    }
    dialog_->setLabelText(label);
}

void PosterSaving::poll() {
    if (!running_) {
        return;
    }
    if (running_->finished.load()) {
        finish();
        return;
    }
    const std::uint64_t points = poster::pointsFor(running_->job.request.options);
    const std::uint64_t done = running_->progress.done.load();
    // In thousandths, to match the dialog's range: 25 of 100 million points gives 250. The lower
    // bound of 1 avoids a division by zero.
    dialog_->setValue(int(done * 1000 / std::max<std::uint64_t>(points, 1)));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - running_->begun).count();
    running_->timeLeft.sample(seconds, done, points);
    showProgress();
}

void PosterSaving::finish() {
    running_->worker.join();
    const std::unique_ptr<Running> ended = std::move(running_);
    startWaiting();

    const QString path = QDir::toNativeSeparators(ended->job.path);
    const PosterWritten& written = ended->written;
    switch (written.outcome) {
    case PosterWritten::Outcome::OutOfMemory:
        reporter_(inSwedish(written.why));
        break;
    case PosterWritten::Outcome::OrbitFailed:
        // The arithmetic error in the words of the window's own error box.
        reporter_(QStringLiteral("%1\n\nAffischen ritades inte: banan bröts efter %2 punkter.")
                      .arg(inEnglish(written.why))
                      .arg(written.drawn));
        break;
    case PosterWritten::Outcome::NotWritten:
        reporter_(QStringLiteral("Affischen kunde inte sparas i\n%1\n\n%2")
                      .arg(path, inSwedish(written.why)));
        break;
    case PosterWritten::Outcome::Interrupted:
    case PosterWritten::Outcome::Written:
        break;
    }
    if (!running_) {
        emit idle();
    }
}

} // namespace kvirla
