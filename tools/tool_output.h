#pragma once

// What kvirla-render tells the shell: its exit statuses, and its one-line
// messages on standard error.

#include <QString>

#include <cstdio>

namespace kvirla {

enum ExitStatus { Success = 0, Failure = 1, BadInput = 2, Interrupted = 130 };

inline void say(const QString& line) {
    std::fprintf(stderr, "kvirla-render: %s\n", line.toLocal8Bit().constData());
}

} // namespace kvirla
