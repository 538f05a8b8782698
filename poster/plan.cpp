/*
 * Cuts a number of points into consecutive chunks that cover it without gaps.
 */
#include "plan.h"

#include <algorithm>

namespace kvirla::poster {

std::vector<Chunk> planChunks(std::uint64_t points, std::uint64_t windowPoints,
                              std::uint64_t chunkPoints) {
    std::vector<Chunk> plan;
    // With 100 points, a window run of 30 and chunks of 40: {0, 40}, {40, 40}, {80, 20}.
    const std::uint64_t first = std::min(points, std::max(chunkPoints, windowPoints));
    plan.push_back({0, first});
    for (std::uint64_t at = first; at < points; at += chunkPoints) {
        plan.push_back({at, std::min(chunkPoints, points - at)});
    }
    return plan;
}

} // namespace kvirla::poster
