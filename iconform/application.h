#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace kvirla {

// What every program that builds the main window sets up once after creating
// its QApplication (or a tool its QCoreApplication, when it draws neither a
// window nor text): names, the style the window was drawn for, the fonts,
// and, for a program whose windows are shown, Qt's own texts in Swedish.
// A tool that shows none speaks English, its system messages too.
enum class Speaks { Swedish, English };
void setUpApplication(Speaks speaks = Speaks::Swedish);

// What the program keeps between runs (the poster dialog's choices, the last
// folders), in one file of its own: ~/.config/kvirla/kvirla.conf. Qt's file
// dialog keeps its history beside it, in the same folder, not in a file of
// Qt's own elsewhere.
std::unique_ptr<QSettings> openSettings();

} // namespace kvirla
