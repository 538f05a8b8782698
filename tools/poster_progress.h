#pragma once

#include "time_left.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace kvirla {

// The poster's progress on a terminal: one line with the share done, the
// points per second and the time left. The caller redraws it at most ten
// times a second.
class ProgressLine {
public:
    ProgressLine(std::uint64_t total, bool shown)
        : total_(total), shown_(shown), start_(std::chrono::steady_clock::now()) {}

    void draw(std::uint64_t done);

    // Words shown before the share, such as "frame 3 of 120".
    void setLabel(std::string label) { label_ = std::move(label); }

    // Clears the line, so that what follows starts on an empty one.
    void finish();

private:
    std::uint64_t total_;
    bool shown_;
    std::chrono::steady_clock::time_point start_;
    poster::TimeLeft timeLeft_;
    std::string label_;
};

} // namespace kvirla
