/*
 * Turns a message into a QString, in English or in Swedish.
 */
#include "messages.h"

namespace kvirla {

QString inEnglish(const Message& message) {
    return QString::fromStdString(english(message));
}

QString inSwedish(const Message& message) {
    return QString::fromStdString(swedish(message));
}

} // namespace kvirla
