#pragma once

#include "memory.h"
#include "options.h"
#include "quilt_layout.h"
#include "render.h"

#include <QString>

#include <cstdint>

namespace kvirla {

// The line that says a poster (or a film's frame: `what`) does not fit in
// the memory available now, with both figures in MB or GB.
inline QString memoryMessage(const QString& what, const poster::Options& options,
                             std::uint64_t available) {
    const poster::Size file = poster::fileSize(options);
    const poster::Size cell = poster::cellSize(options);
    const QString layout =
        options.cell == poster::QuiltCell::None
            ? QString()
            : QStringLiteral(" of cells of %1 x %2").arg(cell.width).arg(cell.height);
    return QStringLiteral("a %1 of %2 x %3%4 with supersample %5 needs %6 of memory; %7 is "
                          "available; nothing written")
        .arg(what)
        .arg(file.width)
        .arg(file.height)
        .arg(layout)
        .arg(options.supersample)
        .arg(QString::fromStdString(poster::memoryText(poster::bytesNeeded(options, 1))))
        .arg(available ? QString::fromStdString(poster::memoryText(available))
                       : QStringLiteral("less"));
}

} // namespace kvirla
