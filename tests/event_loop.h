#pragma once

#include <QApplication>
#include <QTimer>

namespace kvirla::test {

// Runs the event loop until the program asks it to end; 99 if that has not
// happened within ten seconds.
inline int execUntilQuit() {
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(10000);
    return QApplication::exec();
}

} // namespace kvirla::test
