// Runs the window tests offscreen, in one QApplication set up as the program
// sets up its own.

#include "application.h"
#include "memory.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

namespace {
// The offscreen platform remarks on every window hint it cannot follow.
void quietOffscreenRemarks(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!message.startsWith(QLatin1String("This plugin does not support"))) {
        std::fprintf(stderr, "%d: %s\n", int(type), message.toLocal8Bit().constData());
    }
}
} // namespace

int main(int argc, char* argv[]) {
    kvirla::poster::returnLargeBlocksWhenFreed(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreenRemarks);
    ::testing::InitGoogleTest(&argc, argv);
    // What the program keeps between runs goes to a test folder of this
    // process's own home: ctest runs several test processes at once, and
    // one emptying a shared folder would wipe what another just wrote.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder for the tests' home\n");
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    // No test sees a user's settings or another run's.
    QStandardPaths::setTestModeEnabled(true);
    kvirla::setUpApplication();
    QFile::remove(kvirla::openSettings()->fileName());
    return RUN_ALL_TESTS();
}
