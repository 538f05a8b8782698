#pragma once

#include <QString>

namespace kvirla {

// A file of the program's own that the tool loads or starts: beside the
// tool in the build, or at `installedAt` (relative to the tool's own
// folder) once installed; found from the tool's own place, never from PATH
// or the environment. Empty where it is in neither.
QString installedBeside(const QString& name, const QString& installedAt);

} // namespace kvirla
