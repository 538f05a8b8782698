/*
 * Starts the work on a pool thread and holds the caller in a local event loop until it ends, first
 * quietly and then behind a progress dialog. The worker and the dialog meet only in the atomics of
 * `progress`: the worker counts, the dialog reads the counts and sets the stop flag.
 */
#include "replay_away.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent>

namespace kvirla {

namespace {
// How long a work goes unshown: most files open faster.
constexpr int QuietMs = 300;
} // namespace

bool runAway(QWidget* parent, const QString& label,
             const std::function<void(AwayProgress& progress)>& work) {
    AwayProgress progress;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    // Connected before the future is set, so that even a work that ends at once is noticed.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&work, &progress] { work(progress); }));

    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    quiet.start(QuietMs);
    if (!watcher.isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!watcher.isFinished()) {
        QProgressDialog dialog(label, QStringLiteral("Avbryt"), 0, 0, parent);
        dialog.setWindowTitle(QStringLiteral("Kvirla"));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        // Only a request: the loop runs on until the work itself returns.
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog,
                         [&progress] { progress.stop = true; });
        QTimer tick;
        // Widgets belong to the GUI thread, so the counts are fetched by a timer. While the total
        // is 0 the bar shows as busy, without a percentage.
        QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
            dialog.setMaximum(progress.total.load());
            dialog.setValue(progress.done.load());
        });
        tick.start(50);
        dialog.show();
        if (!watcher.isFinished()) {
            loop.exec();
        }
    }
    // The worker holds references to `work` and `progress`, so it must have ended before this
    // function returns.
    watcher.waitForFinished();
    return !progress.stop.load();
}

} // namespace kvirla
