/*
 * Runs the work on a second thread while the caller waits on a condition variable, calling the
 * tick after each wait of 100 ms that ends with the flag still unset.
 */
#include "background_work.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace kvirla {

void runInBackground(const std::function<void()>& work, const std::function<void()>& tick) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; })) {
        // The mutex is released for the tick, so a slow tick does not keep the worker from setting
        // the flag.
        lock.unlock();
        tick();
        lock.lock();
    }
    lock.unlock();
    worker.join();
    // Read after the join, so it needs no lock.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace kvirla
