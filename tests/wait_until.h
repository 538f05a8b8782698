#pragma once

// Waiting, with the events processed, until something holds. Qt's QTRY_
// macros report a timeout to QTest's own log and return, which a gtest test
// takes for a pass; this one fails the test, and says what it waited for.

#include <QTest>

#include <gtest/gtest.h>

#define WAIT_UNTIL(condition, milliseconds)                                                        \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, milliseconds))                    \
        << "waited " << (milliseconds) << " ms for " #condition
