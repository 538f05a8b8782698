#include "application.h"

#include "fonts.h"
#include "qt_swedish.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QStyleFactory>

#include <clocale>

namespace kvirla {

void setUpApplication(Speaks speaks) {
    QCoreApplication::setApplicationName(QStringLiteral("Kvirla"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVIRLA_VERSION));
    // One style everywhere, so that the controls look and measure the same on
    // every desktop and offscreen; a tool's run that shows and draws no text
    // has no GUI to style.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        installFontSubstitutions();
    }
    // Every settings file of this process in the program's own folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/kvirla");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    if (speaks == Speaks::English) {
        // The C library's messages ("No space left on device") as well,
        // whatever the environment's language.
        std::setlocale(LC_MESSAGES, "C");
        return;
    }
    // Numbers as Swedish is written ("39 451 968", "2,20"), whatever the
    // environment's locale, as every word the windows show is Swedish.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Qt's own dialogs and buttons (the file dialog, "Ja"/"Nej") in the
    // window's language.
    auto* translator = new QtSwedish(qApp);
    if (translator->loadCatalogue()) {
        QCoreApplication::installTranslator(translator);
    }
}

std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("kvirla"));
}

} // namespace kvirla
