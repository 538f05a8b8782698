/*
 * Decides at the start of the program which application object it gets, and with it whether text
 * can be drawn. When text is wanted, startApplication() looks up two functions in a module: one
 * makes the application, the other is wrapped as the painter that sheetTextPainter() hands out.
 * Otherwise the program runs on a plain QCoreApplication and the painter stays empty.
 */
#include "sheet_text.h"

#include "installed_beside.h"
#include "sheet_text_abi.h"

#include <QLibrary>

namespace kvirla {

namespace {

// Set once at the start, before any other thread, and read after.
discover::TextPainter painter;

} // namespace

std::unique_ptr<QCoreApplication> startApplication(int& argc, char** argv, bool drawsText) {
    if (drawsText) {
        const QString path =
            installedBeside(QStringLiteral("kvirla-sheet-text.so"), QStringLiteral(KVIRLA_HELPERS));
        // Kept loaded to the end: the application object's code is the
        // module's.
        static QLibrary module;
        module.setFileName(path);
        // resolve() loads the library on first use and returns null on failure, so no separate
        // load step is needed.
        const auto application = path.isEmpty() ? nullptr
                                                : reinterpret_cast<KvirlaSheetApplication>(
                                                      module.resolve("kvirlaSheetApplication"));
        const auto draw =
            path.isEmpty()
                ? nullptr
                : reinterpret_cast<KvirlaDrawSheetText>(module.resolve("kvirlaDrawSheetText"));
        // Both functions are required: with one missing, the plain application below is made and
        // the painter stays unset.
        if (application && draw) {
            painter = [draw](discover::Sheet& sheet, const discover::SheetText& text) {
                // The struct borrows the pixels and the UTF-16 text, so its pointers are good only
                // during the call.
                const KvirlaSheetText t{
                    sheet.pixels.data(),  sheet.width,
                    sheet.height,         text.box.left(),
                    text.box.top(),       text.box.width(),
                    text.box.height(),    text.wrapped ? 1 : 0,
                    text.colour,          reinterpret_cast<const char16_t*>(text.text.utf16()),
                    int(text.text.size())};
                draw(&t);
            };
            // The module converts to QCoreApplication* before returning void*, so this cast must
            // name that same type. The caller owns the object.
            return std::unique_ptr<QCoreApplication>(
                static_cast<QCoreApplication*>(application(&argc, argv)));
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

const discover::TextPainter& sheetTextPainter() {
    return painter;
}

} // namespace kvirla
