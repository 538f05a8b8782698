#include "application.h"

#include "fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace kvirla {

void setUpApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Kvirla"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVIRLA_VERSION));
    // One style everywhere, so that the controls look and measure the same on
    // every desktop and offscreen.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installFontSubstitutions();
    // Qt's own dialogs and buttons (the file dialog, "Ja"/"Nej") in the
    // window's language. Debian's Swedish catalogue of Qt is the whole one,
    // "qt_sv".
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Swedish, QLocale::Sweden), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

} // namespace kvirla
