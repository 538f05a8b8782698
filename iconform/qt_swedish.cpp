/*
 * Answers Qt's requests for its own texts in Swedish. A request goes to the loaded catalogue
 * first, then for platform-theme texts to the catalogue's button-box context, and last to a small
 * built-in table, which needs no catalogue.
 */
#include "qt_swedish.h"

#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace kvirla {

namespace {

// Both keys are compared byte for byte, so they must repeat Qt's spelling, ampersands and line
// breaks included.
struct Missing {
    const char* context;
    const char* english;
    const char* swedish;
};

// What the file and colour dialogs show that the catalogue has no text for.
constexpr Missing MissingTexts[] = {
    {"QFileDialog", "Look in:", "Leta i:"},
    {"QFileDialog", "Confirm Overwrite", "Bekräfta överskrivning"},
    {"QFileDialog", "Recent Places", "Senaste platser"},
    {"QFileDialog", "&New Folder", "&Ny mapp"},
    {"QFileDialog", "&Choose", "&Välj"},
    {"QFileSystemModel", "Computer", "Dator"},
    {"QAbstractFileIconProvider", "Folder", "Mapp"},
    {"QAbstractFileIconProvider", "File", "Fil"},
    {"QAbstractFileIconProvider", "Drive", "Enhet"},
    {"QColorDialog", "&Pick Screen Color", "&Hämta färg från skärmen"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel",
     "Pekaren vid %1, %2\nTryck Esc för att avbryta"},
};

} // namespace

// The search goes from longer locale names to shorter ones, so a file for plain "sv" serves too.
bool QtSwedish::loadCatalogue() {
    return load(QLocale(QLocale::Swedish, QLocale::Sweden), QStringLiteral("qt"),
                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString QtSwedish::translate(const char* context, const char* sourceText,
                             const char* disambiguation, int n) const {
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    // A "&Yes" asked for under QPlatformTheme is looked up again as QDialogButtonBox's.
    if (text.isEmpty() && std::strcmp(context, "QPlatformTheme") == 0) {
        text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
    }
    if (text.isEmpty()) {
        for (const Missing& m : MissingTexts) {
            if (std::strcmp(context, m.context) == 0 && std::strcmp(sourceText, m.english) == 0) {
                return QString::fromUtf8(m.swedish);
            }
        }
    }
    // Empty here means no translation, and Qt falls back to the English.
    return text;
}

} // namespace kvirla
