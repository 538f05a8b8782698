#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace kvirla {

// Where a save proposes to write: `lastFolder` (the folder chosen last, kept
// between runs), else the user's Pictures folder, else the home folder; and
// a name of `stem` with the date and time, so that saves never overwrite
// each other.
QString proposedSavePath(const QString& lastFolder, const QString& stem);

// The folder a kind of save ("pictures", "posters") went to last, kept in
// the program's settings; empty the first time.
QString lastFolder(const QString& kind);
void rememberFolder(const QString& kind, const QString& path);

// The chosen path with ".png" added when it has no suffix.
QString withPngSuffix(const QString& path);

// Writes the picture where the user chose: as PNG with the recipe, or, when
// the name says another format that Qt writes (bild.jpg), in that format,
// with the recipe as its text where the format keeps text. Never PNG bytes
// under another format's name. Returns why it was not written (in Swedish),
// or an empty string.
QString writeChosen(const QImage& picture, const QStringList& words, const QString& path);

} // namespace kvirla
