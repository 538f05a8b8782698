#include "fonts.h"

namespace kvirla {

namespace {
const QString SansFamily = QStringLiteral("MS Sans Serif");
const QString SerifFamily = QStringLiteral("Times New Roman");

QFont makeFont(const QString& family, QFont::StyleHint hint, int pixelHeight, bool bold) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
} // namespace

void installFontSubstitutions() {
    // Without these, fontconfig picks whatever it likes for an unknown family
    // (Liberation Mono when only Liberation is installed).
    QFont::insertSubstitution(SansFamily, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(SerifFamily, QStringLiteral("Liberation Serif"));
}

QFont sansFont(int pixelHeight, bool bold) {
    return makeFont(SansFamily, QFont::SansSerif, pixelHeight, bold);
}

QFont serifFont(int pixelHeight, bool bold) {
    return makeFont(SerifFamily, QFont::Serif, pixelHeight, bold);
}

} // namespace kvirla
