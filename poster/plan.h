#pragma once

#include <cstdint>
#include <vector>

namespace kvirla::poster {

// The points of a poster, split into orbits of their own that threads can
// draw in any order. The plan depends on the number of points and on the
// window's run alone, never on the number of threads, so the poster does not
// either.
//
// Chunk 0 is the window's next run continued: it starts from the state after
// the actions, settles for the window's 51 points and then draws at least as
// many points as that run would. Every other chunk starts from a point of the
// same orbit, nudged, with a generator state of its own, and settles longer,
// until it has drifted away from the orbit it was taken from.
struct Chunk {
    std::uint64_t first; // index of its first drawn point among all of them
    std::uint64_t count; // drawn points
};

inline constexpr std::uint64_t ChunkPoints = std::uint64_t{1} << 20;
inline constexpr std::uint64_t FirstChunkSettle = 51;
inline constexpr std::uint64_t OtherChunkSettle = 256;

// `windowPoints` is what the window's next run draws: Iterations - 50, or 0.
// `chunkPoints` is the size of the chunks after the first.
std::vector<Chunk> planChunks(std::uint64_t points, std::uint64_t windowPoints,
                              std::uint64_t chunkPoints = ChunkPoints);

} // namespace kvirla::poster
