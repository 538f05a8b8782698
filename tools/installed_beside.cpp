#include "installed_beside.h"

#include <QFileInfo>

namespace kvirla {

QString installedBeside(const QString& name, const QString& installedAt) {
    // The running program itself, which needs no application object yet: a
    // module of the window's text is loaded before there is one.
    const QString here =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    for (const QString& candidate : {here + u'/' + name, here + u'/' + installedAt + u'/' + name}) {
        if (const QFileInfo found(candidate); found.isFile()) {
            return found.canonicalFilePath();
        }
    }
    return {};
}

} // namespace kvirla
