#pragma once

#include "contact_sheet.h"

#include <QCoreApplication>

#include <memory>

namespace kvirla {

// The tool's application object: of Qt's core alone, or, for a run that
// draws a contact sheet, one with Qt's GUI made by the module of the
// sheet's text, loaded then and only then.
std::unique_ptr<QCoreApplication> startApplication(int& argc, char** argv, bool drawsText);

// What draws a sheet's texts: empty where the module was not loaded (not
// asked for, or not installed).
const discover::TextPainter& sheetTextPainter();

} // namespace kvirla
