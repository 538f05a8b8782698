// The explorer as its user feels it, offscreen, with its canvas at
// 1280 x 800: from a value typed to the first new picture handed to the
// screen, and the longest the GUI thread is busy at a time while the
// picture refines (the longest gap between turns of its event loop).

#include "application.h"
#include "canvas.h"
#include "explorer_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using kvirla::ExplorerWindow;

struct Explorer {
    Explorer() {
        window.canvas().setFixedSize(1280, 800);
        window.show();
        settle();
    }
    void settle() {
        QTest::qWait(300); // the size settles, then a restart
        while (window.refining()) {
            QTest::qWait(10);
        }
    }
    // Types a value of λ into its field, as a user does.
    void type(const QString& text) {
        auto* field = window.findChild<QLineEdit*>(QStringLiteral("lambda"));
        field->setText(text);
        emit field->returnPressed();
    }
    ExplorerWindow window;
};

void valueToPicture(benchmark::State& bench) {
    Explorer e;
    int k = 0;
    for (auto _ : bench) {
        QSignalSpy shown(&e.window, &ExplorerWindow::pictureShown);
        QElapsedTimer clock;
        clock.start();
        e.type(k++ % 2 ? QStringLiteral("-2.7") : QStringLiteral("-2.71"));
        while (shown.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        bench.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

void longestTurnWhileRefining(benchmark::State& bench) {
    Explorer e;
    e.window.setDetail(64);
    int k = 0;
    qint64 longest = 0;
    for (auto _ : bench) {
        QElapsedTimer clock, turn;
        clock.start();
        turn.start();
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, turn.nsecsElapsed());
            turn.start();
        });
        ticker.start();
        e.type(k++ % 2 ? QStringLiteral("-2.7") : QStringLiteral("-2.71"));
        QCoreApplication::processEvents();
        while (e.window.refining()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ticker.stop();
        bench.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    bench.counters["longest_turn_ms"] = double(longest) / 1e6;
}

BENCHMARK(valueToPicture)
    ->Name("BM_ExplorerValueToPicture")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(longestTurnWhileRefining)
    ->Name("BM_ExplorerRefineTo64PerPixel")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvirla::setUpApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
