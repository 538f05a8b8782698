/*
 * Redraws one status line on stderr in place, showing share, speed and time left; finish() wipes
 * it so that later messages start on an empty line.
 */
#include "poster_progress.h"

#include <cstdio>

namespace kvirla {

void ProgressLine::draw(std::uint64_t done) {
    if (!shown_) {
        return;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = seconds > 0 ? double(done) / seconds : 0;
    // A total of zero counts as complete. 50 million of 200 million points after 4 s show 25.0 %
    // and 12.50 M points/s.
    const double share = total_ ? double(done) / double(total_) : 1;
    timeLeft_.sample(seconds, done, total_);
    const std::string left =
        timeLeft_.seconds() ? poster::durationText(*timeLeft_.seconds()) : std::string("--:--");
    std::fprintf(stderr, "\r\033[K%s%s%5.1f %%  %8.2f M points/s  %s left", label_.c_str(),
                 label_.empty() ? "" : "  ", share * 100, rate / 1e6, left.c_str());
    std::fflush(stderr);
}

void ProgressLine::finish() {
    if (shown_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
}

} // namespace kvirla
