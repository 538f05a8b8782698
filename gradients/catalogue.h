#pragma once

#include "gradient.h"
#include "message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kvirla::gradients {

// Every gradient this machine has: ours, the palettes of flam3's file and
// GIMP's gradients where Debian installs them, and the user's own files in
// ~/.local/share/kvirla/gradients (.ggr, .map, or flam3's XML).
struct CatalogueEntry {
    QString word;   // what --palette takes: "fire", "flam3:12", "gimp:Sunrise", "user:mine",
                    // "user:mine:3"
    QString name;   // its own name: the Swedish one of ours, a palette's or a file's name
    QString source; // "kvirla", "flam3", "gimp" or "user"
    QString file;   // where it is read from; empty for ours
    // The gradient itself, where the catalogue was asked for the colours;
    // its name is `word`.
    std::shared_ptr<const Gradient> gradient;
};

// Where Debian's packages put the field's gradients, and where the user's go.
QString flam3PaletteFile();
QString gimpGradientFolder();
QString userGradientFolder();

// The whole catalogue, ours first. A file that cannot be read is left out,
// and why is added to `skipped`. With `colours`, each entry carries its
// gradient (for swatches: flam3's file is then read through once more).
QList<CatalogueEntry> catalogue(bool colours = false, std::vector<Message>* skipped = nullptr);

// The gradient of `name`: one of ours by its word, flam3:N or flam3:NAME,
// gimp:NAME (the file's name without .ggr, or the name inside it),
// user:NAME, user:FILE:N or user:FILE:NAME (a palette of the user's flam3
// file FILE.xml), or a path to a .ggr or .map file. Returns why it is refused,
// one line, or an empty string; `gradient.name` is `name`.
Message findGradient(const QString& name, Gradient& gradient);

} // namespace kvirla::gradients
