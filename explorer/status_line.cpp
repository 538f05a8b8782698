#include "status_line.h"

#include <QLocale>

#include <algorithm>

namespace kvirla {

QString statusLine(const StatusFacts& f) {
    QString doing = f.busy ? QStringLiteral("ritar") : QStringLiteral("klar");
    if (f.failed) {
        doing = QStringLiteral("stannade");
    } else if (!f.busy && (f.stopped || !f.finished)) {
        doing = QStringLiteral("stoppad");
    } else if (!f.busy && f.settledPixels > 0) {
        doing = QStringLiteral("klar – banan har fastnat i %1 %2")
                    .arg(f.settledPixels)
                    .arg(f.settledPixels == 1 ? QStringLiteral("bildpunkt")
                                              : QStringLiteral("bildpunkter"));
    }
    const QString threads = QStringLiteral("%1 %2").arg(f.threads).arg(
        f.threads == 1 ? QStringLiteral("tråd") : QStringLiteral("trådar"));
    if (f.failed) {
        // The greyed picture is not of these values: no figures of it.
        return QStringLiteral("ingen bild av dessa värden  ·  %1  ·  %2").arg(threads, doing);
    }
    const QLocale locale;
    return QStringLiteral("%1 punkter  ·  %2 miljoner punkter/s  ·  %3 punkter per bildpunkt  ·  "
                          "%4  ·  %5")
        .arg(locale.toString(qulonglong(f.points)))
        .arg(locale.toString(f.pointsPerSecond / 1e6, 'f', 1))
        .arg(locale.toString(double(f.points) / std::max(1.0, f.pixels), 'f', 1))
        .arg(threads, doing);
}

} // namespace kvirla
