#include "background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace kvirla;

// The ticks run on the caller's thread while the work runs (here the work
// waits for two of them), and the call returns once the work has ended.
TEST(BackgroundWork, TicksOnTheCallersThreadUntilTheWorkEnds) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> ticks{0};
    std::atomic<bool> ended{false};
    bool tickedElsewhere = false;
    runInBackground(
        [&] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (ticks.load() < 2 && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ended.store(true);
        },
        [&] {
            tickedElsewhere |= std::this_thread::get_id() != caller;
            ++ticks;
        });
    EXPECT_TRUE(ended.load());
    EXPECT_GE(ticks.load(), 2);
    EXPECT_FALSE(tickedElsewhere);
}

// An exception in the work reaches the caller, after the thread has ended.
TEST(BackgroundWork, AnExceptionFromTheWorkIsThrownToTheCaller) {
    EXPECT_THROW(runInBackground([] { throw std::runtime_error("no memory"); }, [] {}),
                 std::runtime_error);
}
