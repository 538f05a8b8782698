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
    const double share = total_ ? double(done) / double(total_) : 1;
    char left[32] = "--:--";
    if (rate > 0 && done > 0) {
        const auto remaining = static_cast<long long>(double(total_ - done) / rate);
        std::snprintf(left, sizeof left, "%lld:%02lld", remaining / 60, remaining % 60);
    }
    std::fprintf(stderr, "\r%5.1f %%  %8.2f M points/s  %s left  ", share * 100, rate / 1e6, left);
    std::fflush(stderr);
}

void ProgressLine::finish() {
    if (shown_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
}

} // namespace kvirla
