#pragma once

#include "memory.h"
#include "options.h"
#include "render.h"

#include <QString>

#include <cstdint>

namespace kvirla {

// The line that says a poster (or a film's frame: `what`) does not fit in
// the memory available now, with both figures in MB or GB.
inline QString memoryMessage(const QString& what, const poster::Options& options,
                             std::uint64_t available) {
    return QStringLiteral("a %1 of %2 x %3 with supersample %4 needs %5 of memory; %6 is "
                          "available; nothing written")
        .arg(what)
        .arg(options.width)
        .arg(options.height)
        .arg(options.supersample)
        .arg(QString::fromStdString(poster::memoryText(poster::bytesNeeded(options, 1))))
        .arg(available ? QString::fromStdString(poster::memoryText(available))
                       : QStringLiteral("less"));
}

} // namespace kvirla
