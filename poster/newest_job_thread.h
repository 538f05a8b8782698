#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kvirla {

// A thread that works only on what was asked for last: a new job cancels the
// one being worked on (through the flag its work watches) and replaces any
// that waits. Posting never waits, so a window's thread never does; the
// thread is idle between jobs. The refining picture and the explorer's
// panels each have one.
template <typename Job> class NewestJobThread {
public:
    using Work = std::function<void(Job& job)>;

    NewestJobThread(std::atomic<bool>& cancel, Work work)
        : cancel_(cancel), work_(std::move(work)), thread_([this] { loop(); }) {}

    // Cancels the job being worked on and waits for the thread.
    ~NewestJobThread() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            next_.reset();
        }
        cancel_.store(true);
        wake_.notify_all();
        thread_.join();
    }

    NewestJobThread(const NewestJobThread&) = delete;
    NewestJobThread& operator=(const NewestJobThread&) = delete;

    void post(Job job) {
        {
            std::lock_guard lock(mutex_);
            next_ = std::move(job);
            busy_.store(true);
        }
        cancel_.store(true); // the job being worked on ends at its next check
        wake_.notify_all();
    }

    // Drops a job that waits and cancels the one being worked on.
    void stop() {
        std::lock_guard lock(mutex_);
        next_.reset();
        cancel_.store(true);
        // A job posted and taken back before the thread woke leaves it idle.
        busy_.store(working_);
    }

    // Whether a job waits or is being worked on.
    bool busy() const { return busy_.load(); }

private:
    void loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                working_ = false;
                busy_.store(next_.has_value());
                wake_.wait(lock, [this] { return quit_ || next_.has_value(); });
                if (quit_) {
                    return;
                }
                job = std::move(*next_);
                next_.reset();
                cancel_.store(false);
                working_ = true;
            }
            work_(job);
        }
    }

    std::atomic<bool>& cancel_;
    Work work_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> next_;
    bool quit_ = false;
    bool working_ = false; // under mutex_
    std::atomic<bool> busy_{false};
    std::thread thread_; // last: it starts once the rest is made
};

} // namespace kvirla
