#pragma once

#include <QTranslator>

namespace kvirla {

// Qt's own texts (the file dialog, the buttons of a question) in Swedish,
// from Debian's Swedish catalogue of Qt. That catalogue predates Qt 6 in
// two ways this mends: the standard buttons moved from the button box's
// context to the platform theme's, where the catalogue has none, and the
// file dialog gained a few texts it lacks.
class QtSwedish : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    // Loads the catalogue from Qt's translations; false where it is not
    // installed (the texts then stay English).
    bool loadCatalogue();

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
};

} // namespace kvirla
