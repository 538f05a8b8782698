#pragma once

#include <QString>

namespace kvirla {

// Where a save proposes to write: the folder chosen last while the program
// runs, else the user's Pictures folder, else the home folder; and a name of
// `stem` with the date and time, so that saves never overwrite each other.
QString proposedSavePath(const QString& lastFolder, const QString& stem);

// The chosen path with ".png" added when it has no suffix.
QString withPngSuffix(const QString& path);

} // namespace kvirla
