#pragma once

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace kvirla::poster {

// Runs work(part, begin, end) on `threads` threads over [0, n), split into
// as many ranges of nearly equal size; part 0 runs on the calling thread.
// For work whose result does not depend on how it is split.
template <typename Work> void forRanges(int threads, std::uint64_t n, Work work) {
    const auto parts = std::uint64_t(std::max(1, threads));
    auto range = [&](std::uint64_t part) {
        work(int(part), n * part / parts, n * (part + 1) / parts);
    };
    std::vector<std::thread> pool;
    for (std::uint64_t part = 1; part < parts; ++part) {
        pool.emplace_back(range, part);
    }
    range(0);
    for (std::thread& t : pool) {
        t.join();
    }
}

} // namespace kvirla::poster
