/*
 * Builds a find's words and, from those, its line of the list.
 */
#include "found_list.h"

#include "actions.h"

namespace kvirla::discover {

QStringList findWords(const Find& find) {
    QStringList words{patternWord(baseCaption(find.candidate.kind))};
    for (const std::string& word : find.candidate.words) {
        words << QString::fromStdString(word);
    }
    return words;
}

QString foundLine(const Find& find, int number) {
    // The words go in last, so a percent sign among them is not taken for a place.
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(number)
        .arg(find.verdict.lyapunov, 0, 'f', 4)
        .arg(find.verdict.dimension, 0, 'f', 3)
        .arg(findWords(find).join(QLatin1Char(' ')));
}

} // namespace kvirla::discover
