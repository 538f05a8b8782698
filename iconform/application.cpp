#include "application.h"

#include "fonts.h"
#include "qt_swedish.h"

#include <QApplication>
#include <QStyleFactory>

namespace kvirla {

void setUpApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Kvirla"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVIRLA_VERSION));
    // One style everywhere, so that the controls look and measure the same on
    // every desktop and offscreen.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installFontSubstitutions();
    // Qt's own dialogs and buttons (the file dialog, "Ja"/"Nej") in the
    // window's language.
    auto* translator = new QtSwedish(qApp);
    if (translator->loadCatalogue()) {
        QCoreApplication::installTranslator(translator);
    }
}

} // namespace kvirla
