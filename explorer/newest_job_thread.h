#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kvirla {

// A thread of a panel that draws only what was asked for last: a new job
// cancels the one being drawn (through the flag its work watches) and
// replaces any that waits. Posting never waits, so the GUI thread never
// does; the thread is idle between jobs.
template <typename Job> class NewestJobThread {
public:
    using Work = std::function<void(Job& job)>;

    NewestJobThread(std::atomic<bool>& cancel, Work work)
        : cancel_(cancel), work_(std::move(work)), thread_([this] { loop(); }) {}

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
        }
        cancel_.store(true);
        wake_.notify_all();
    }

private:
    void loop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || next_.has_value(); });
                if (quit_) {
                    return;
                }
                job = std::move(*next_);
                next_.reset();
                cancel_.store(false);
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
    std::thread thread_; // last: it starts once the rest is made
};

} // namespace kvirla
