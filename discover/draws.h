#pragma once

#include <cstdint>

namespace kvirla::discover {

// The random numbers of one candidate. Each candidate has its own stream,
// made from the search's seed and the candidate's number alone, so that any
// thread can draw any candidate and a search gives the same candidates
// however it is split. The mixing is SplitMix64's, written out here because
// the standard library leaves the output of its distributions to each
// implementation, and a find must be the same everywhere.
class Draws {
public:
    Draws(std::uint64_t seed, std::uint64_t index)
        // Far-apart starting points: a candidate takes a dozen numbers, and
        // the streams of neighbouring candidates must not share them.
        : state_(mix(mix(seed ^ 0x6b76697266615eedULL) ^ (index * 0xd1b54a32d192ed03ULL))) {}

    std::uint64_t next() {
        state_ += Gamma;
        return mix(state_);
    }

    // A whole number from low to high, both included; high - low below 2^32.
    std::int64_t whole(std::int64_t low, std::int64_t high) {
        const auto span = std::uint64_t(high - low) + 1;
        // The top 32 bits scaled to the span: no division, and a bias below
        // span / 2^32, far too small to matter for a search.
        return low + std::int64_t(((next() >> 32) * span) >> 32);
    }

    bool coin() { return (next() >> 63) != 0; }

private:
    static constexpr std::uint64_t Gamma = 0x9e3779b97f4a7c15ULL;

    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

} // namespace kvirla::discover
