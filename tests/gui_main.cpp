// Runs the window tests offscreen, in one QApplication set up as the program
// sets up its own.

#include "application.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kvirla::setUpApplication();
    return RUN_ALL_TESTS();
}
