#pragma once

#include "engine_state.h"
#include "main_window.h"

#include <QAction>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace kvirla::test {

// A main window of its own, with its own engine state, whose error reports
// are collected instead of shown in a box.
struct WindowTest : ::testing::Test {
    WindowTest() {
        form.setErrorReporter([this](const QString& message) { errors << message; });
    }

    // An error no test asked for fails the test; none opens a message box
    // that would wait for a click.
    void TearDown() override {
        if (!errorsExpected) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        }
    }

    template <typename W = QWidget> W* find(const char* name) {
        W* widget = form.findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void choose(const char* item) { find<QAction>(item)->trigger(); }

    template <typename Predicate> int countPixels(Predicate predicate, QRect area = {}) const {
        const QImage& picture = form.picture();
        if (area.isNull()) {
            area = picture.rect();
        }
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += predicate(picture.pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }

    EngineState state;
    TFormen form{state};
    QStringList errors;
    bool errorsExpected = false;
};

// For a window outside the fixture: every error fails the test.
inline void failOnErrors(TFormen& window) {
    window.setErrorReporter(
        [](const QString& message) { ADD_FAILURE() << "engine error: " << message.toStdString(); });
}

} // namespace kvirla::test
