// Writes the explorer's picture of Sand Dollar, refined to the end at a small
// size, for the golden outputs: the save a user makes once the picture
// stands still.
//   explorer_save OUT.png

#include "exploration.h"
#include "canvas.h"
#include "explorer_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: explorer_save OUT.png\n");
        return 2;
    }
    kvirla::ExplorerWindow explorer;
    explorer.resize(480, 320);
    explorer.setDetail(4);
    explorer.show();
    explorer.explore(kvirla::explorationOf({QStringLiteral("Sand Dollar")}, kvirla::defaultLook()));
    QElapsedTimer waited;
    waited.start();
    // Until the refinement has ended and its last tone map is on the canvas.
    while (explorer.refining() || explorer.canvas().picture().isNull()) {
        if (waited.elapsed() > 120000) {
            std::fprintf(stderr, "explorer_save: the picture did not finish in two minutes\n");
            return 1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    const QString why = explorer.savePicture(QString::fromLocal8Bit(argv[1]));
    if (!why.isEmpty()) {
        std::fprintf(stderr, "explorer_save: %s\n", why.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
