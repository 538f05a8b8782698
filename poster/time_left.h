#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace kvirla::poster {

// The time a long job has left, told only once it is steady. The rate is
// taken over the last few seconds, not since the start (the start is slow:
// the orbit is probed and the threads start), and no figure is given until
// the estimates of the last seconds agree: a figure that jumps from hours
// to minutes tells the user nothing.
class TimeLeft {
public:
    // Work done out of `total` at `seconds` since the start; the caller
    // feeds it a few times a second.
    void sample(double seconds, std::uint64_t done, std::uint64_t total);

    // Seconds left, once steady.
    std::optional<double> seconds() const { return steady_; }

private:
    struct Sample {
        double seconds;
        std::uint64_t done;
    };
    std::deque<Sample> samples_;
    std::deque<double> estimates_; // one a second
    double lastEstimateAt_ = -1;
    std::optional<double> steady_;
};

// "1:02:03" for hours, "2:03" below an hour.
std::string durationText(double seconds);

} // namespace kvirla::poster
