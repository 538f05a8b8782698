#pragma once

// Qt reads a program's arguments as UTF-8 and puts a replacement character
// for every byte that is not: a file name in another encoding would be
// written, or looked for, under another name, and the run would say it
// succeeded. Such an argument is refused before anything reads it.

#include <QString>

namespace kvirla {

// The first of argv[1] to argv[argc - 1] that does not come back as its own
// bytes from Qt's reading, its other bytes shown as \xNN; an empty string
// when every argument is kept.
QString firstUnkeptArgument(int argc, const char* const* argv);

// The English message for it.
QString unkeptArgumentMessage(const QString& shown);

} // namespace kvirla
