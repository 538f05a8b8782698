/*
 * Finds arguments that Qt's decoding would change, and words the message that shows them.
 */
#include "raw_arguments.h"

#include <QByteArray>
#include <QFile>

namespace kvirla {

QString firstUnkeptArgument(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // A lone byte E9 decodes to the replacement character, which encodes as EF BF BD: the
        // bytes differ, so the argument is reported.
        if (QFile::encodeName(QFile::decodeName(bytes)) == bytes) {
            continue;
        }
        QString shown;
        for (const char c : bytes) {
            // Where char is signed, E9 is negative; as unsigned it is 233 and shows as \xe9.
            const auto byte = static_cast<unsigned char>(c);
            shown += byte >= 0x20 && byte < 0x7f
                         ? QString(QLatin1Char(c))
                         : QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
        return shown;
    }
    return {};
}

QString unkeptArgumentMessage(const QString& shown) {
    return QStringLiteral("the argument \"%1\" is not UTF-8, and a name in it would be read "
                          "as another: give file names and words in UTF-8")
        .arg(shown);
}

} // namespace kvirla
