#include "poster_saving.h"

#include "main_window.h"
#include "memory.h"
#include "poster_dialog.h"
#include "recipe.h"
#include "render.h"
#include "save_path.h"
#include "session_record.h"
#include "time_left.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace kvirla {

PosterSaving::PosterSaving(TFormen& window, const SessionRecord& record)
    : QObject(&window), window_(window), record_(record) {
    asker_ = [this]() -> std::optional<PosterRequest> {
        PosterDialog dialog(&window_);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.request();
    };
    chooser_ = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(&window_, QStringLiteral("Spara affisch"), proposed,
                                            QStringLiteral("PNG-bilder (*.png)"));
    };
    connect(&window, &TFormen::savePosterRequested, this, &PosterSaving::save);
}

void PosterSaving::report(const QString& message) {
    QMessageBox::critical(&window_, QStringLiteral("Kvirla"), message);
}

void PosterSaving::reportMemory(const poster::Options& options, std::uint64_t available) {
    report(QStringLiteral("En affisch på %1 × %2 bildpunkter behöver %3 minne; %4 är ledigt.")
               .arg(options.width)
               .arg(options.height)
               .arg(QString::fromStdString(poster::memoryText(poster::bytesNeeded(options, 1))))
               .arg(available ? QString::fromStdString(poster::memoryText(available))
                              : QStringLiteral("mindre")));
}

void PosterSaving::save() {
    std::optional<PosterRequest> request = asker_();
    if (!request) {
        return;
    }
    QString path = chooser_(proposedSavePath(lastFolder_, QStringLiteral("kvirla-affisch")));
    if (path.isEmpty()) {
        return;
    }
    path = withPngSuffix(path);
    lastFolder_ = QFileInfo(path).absolutePath();

    // The next run's colour and state, taken now: whatever the user does
    // while the poster is drawn does not reach it.
    if (request->options.palette.empty()) {
        request->options.colour = window_.foregroundRgb();
    }
    const EngineState start = window_.engineState();
    const std::uint64_t points = poster::pointsFor(request->options);
    const std::uint64_t memory = poster::availableMemory();
    const int threads = poster::threadsThatFit(
        request->options, int(std::max(1u, std::thread::hardware_concurrency())), memory);
    if (threads == 0) {
        reportMemory(request->options, memory);
        return;
    }

    poster::Progress progress;
    poster::Poster result;
    std::atomic<bool> finished{false};
    bool outOfMemory = false;
    std::thread worker([&] {
        try {
            result = poster::render(start, request->options, threads, progress);
        } catch (const std::bad_alloc&) {
            outOfMemory = true; // the window and its picture stay
        }
        finished.store(true);
    });

    QProgressDialog dialog(QStringLiteral("Affischen ritas…"), QStringLiteral("&Avbryt"), 0, 1000,
                           &window_);
    dialog.setObjectName(QStringLiteral("PosterProgress"));
    dialog.setWindowTitle(QStringLiteral("Spara affisch"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    connect(&dialog, &QProgressDialog::canceled, [&] { progress.cancel.store(true); });
    const auto begun = std::chrono::steady_clock::now();
    poster::TimeLeft timeLeft;
    QEventLoop loop;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        if (dialog.wasCanceled()) {
            progress.cancel.store(true); // by the button, Escape or the close box
        }
        if (finished.load()) {
            loop.quit();
            return;
        }
        const std::uint64_t done = progress.done.load();
        dialog.setValue(int(done * 1000 / std::max<std::uint64_t>(points, 1)));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        timeLeft.sample(seconds, done, points);
        if (timeLeft.seconds()) {
            dialog.setLabelText(
                QStringLiteral("Affischen ritas…  Tid kvar: %1")
                    .arg(QString::fromStdString(poster::durationText(*timeLeft.seconds()))));
        }
    });
    timer.start(100);
    loop.exec(); // the window repaints and answers meanwhile
    worker.join();
    dialog.reset();

    using Status = poster::Poster::Status;
    if (outOfMemory) {
        reportMemory(request->options, poster::availableMemory());
        return;
    }
    if (result.status == Status::Cancelled) {
        return;
    }
    if (result.status == Status::Failed) {
        report(QStringLiteral("%1\n\nAffischen ritades inte: banan bröts efter %2 punkter.")
                   .arg(QString::fromStdString(result.error))
                   .arg(result.drawn));
        return;
    }
    const QImage picture(reinterpret_cast<const uchar*>(result.pixels.data()),
                         request->options.width, request->options.height,
                         qsizetype(request->options.width) * 4, QImage::Format_RGB32);
    // The dialog names no palette index: the colour comes from the actions.
    const QString why =
        recipe::writePng(picture, PosterCommandLine::words(*request) + record_.words(), path);
    if (!why.isEmpty()) {
        report(QStringLiteral("Affischen kunde inte sparas i\n%1\n\n%2")
                   .arg(QDir::toNativeSeparators(path), why));
    }
}

} // namespace kvirla
