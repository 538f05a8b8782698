#pragma once

#include "search.h"

#include <QString>
#include <QStringList>

namespace kvirla::discover {

// A find's actions in kvirla-render's words: the base command's caption,
// then the values.
QStringList findWords(const Find& find);

// One line of the list of finds, fields apart by tabs: its number (the
// line's own), the Lyapunov exponent in bits per step, the correlation
// dimension, and the actions, one blank apart. The fourth field on is a
// command line: kvirla-render $(sed -n 3p found.txt | cut -f4-) -o it.png
QString foundLine(const Find& find, int number);

} // namespace kvirla::discover
