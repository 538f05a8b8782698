#pragma once

// The explorer's status line, from what the picture and its drawing are:
// how many points, how fast, how fine, on how many threads, and whether it
// is drawing, done, stopped or failed.

#include <QString>

#include <cstdint>

namespace kvirla {

struct StatusFacts {
    bool busy = false;              // a job is drawing
    bool finished = false;          // the job drew all it was asked to
    bool stopped = false;           // the user stopped it
    bool failed = false;            // the values could not be drawn: the picture is of others
    std::int64_t settledPixels = 0; // a finished orbit caught on so few pixels, or 0
    int threads = 1;
    std::uint64_t points = 0;
    double pointsPerSecond = 0;
    double pixels = 1; // of the canvas
};

QString statusLine(const StatusFacts& facts);

} // namespace kvirla
