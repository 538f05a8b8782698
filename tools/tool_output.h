#pragma once

// What kvirla-render tells the shell: its exit statuses, and its one-line
// messages on standard error.

#include "messages.h"

#include <QString>

#include <cstdio>

namespace kvirla {

enum ExitStatus { Success = 0, Failure = 1, BadInput = 2, Interrupted = 130 };

// A line as it may reach a terminal: control characters and the invisible
// ones that reorder or hide text (bidirectional overrides and the like),
// which a file name or a recipe could carry, shown as \u{XXXX} instead.
inline QString printable(const QString& line) {
    QString shown;
    shown.reserve(line.size());
    for (const QChar c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            shown += QStringLiteral("\\u{%1}").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

inline void say(const QString& line) {
    std::fprintf(stderr, "kvirla-render: %s\n", printable(line).toLocal8Bit().constData());
}

inline void say(const Message& message) {
    say(inEnglish(message));
}

} // namespace kvirla
