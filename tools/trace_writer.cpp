/*
 * Builds each pass as one CSV row in a stack buffer and writes it in one call; runStarted must
 * precede the first pass, so that runs count from 0.
 */
#include "trace_writer.h"

#include <cstdio>

namespace kvirla {

namespace {
// Adds no terminator; the returned end is where the caller continues the row.
char* hexBytes(char* out, Real6 value) {
    static const char digits[] = "0123456789ABCDEF";
    for (const std::uint8_t byte : value.bytes()) {
        *out++ = digits[byte >> 4];
        *out++ = digits[byte & 0x0f];
    }
    return out;
}
} // namespace

TraceWriter::TraceWriter(QIODevice& out) : out_(out) {
    out_.write("run,pass,X,Y,px,py,drawn\n");
}

void TraceWriter::pass(std::int64_t pass, Real6 x, Real6 y, std::int64_t px, std::int64_t py,
                       bool drawn) {
    // The longest row takes 103 characters plus the terminator, so it fits.
    char line[128];
    int n = std::snprintf(line, sizeof line, "%d,%lld,", run_, static_cast<long long>(pass));
    char* end = hexBytes(line + n, x);
    *end++ = ',';
    end = hexBytes(end, y);
    n = int(end - line);
    n += std::snprintf(end, sizeof line - std::size_t(n), ",%lld,%lld,%d\n",
                       static_cast<long long>(px), static_cast<long long>(py), drawn ? 1 : 0);
    out_.write(line, n);
}

} // namespace kvirla
