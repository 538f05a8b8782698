/*
 * Estimates a job's remaining time from its recent rate. Samples enter a short sliding window, and
 * about once a second its oldest and newest ones give a rate and from it an estimate. The first
 * figure appears when three estimates agree; after that it follows the newest.
 */
#include "time_left.h"

#include <algorithm>
#include <cstdio>

namespace kvirla::poster {

namespace {

constexpr double Window = 3;      // seconds the rate is taken over
constexpr int Agreeing = 3;       // estimates, a second apart, that must agree
constexpr double Tolerance = 0.2; // as a share of the largest

} // namespace

void TimeLeft::sample(double seconds, std::uint64_t done, std::uint64_t total) {
    samples_.push_back({seconds, done});
    // Two samples stay whatever their age, so widely spaced calls still give a rate.
    while (samples_.size() > 2 && samples_.front().seconds < seconds - Window) {
        samples_.pop_front();
    }
    const Sample& first = samples_.front();
    // Skipping stalled work also keeps the rate used as divisor below above zero.
    if (seconds - first.seconds < 0.5 || done <= first.done || done >= total) {
        if (done >= total) {
            steady_ = 0;
        }
        return;
    }
    if (seconds - lastEstimateAt_ < 1) {
        return;
    }
    lastEstimateAt_ = seconds;
    const double rate = double(done - first.done) / (seconds - first.seconds);
    estimates_.push_back(double(total - done) / rate);
    if (estimates_.size() > Agreeing) {
        estimates_.pop_front();
    }
    if (!steady_ && estimates_.size() == Agreeing) {
        const auto [low, high] = std::minmax_element(estimates_.begin(), estimates_.end());
        // Estimates of 100, 90 and 85 spread by 15, within 20, and pass.
        if (*high - *low > Tolerance * *high) {
            return;
        }
    }
    // Once shown, the figure follows the latest estimate.
    if (steady_ || estimates_.size() == Agreeing) {
        steady_ = estimates_.back();
    }
}

std::string durationText(double seconds) {
    // Rounds to the nearest second: 59.6 becomes 1:00.
    const auto total = static_cast<long long>(std::max(0.0, seconds) + 0.5);
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                      total % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    }
    return text;
}

} // namespace kvirla::poster
