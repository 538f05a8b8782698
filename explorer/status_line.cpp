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
        return QStringLiteral("%1  ·  ingen bild av dessa värden  ·  %2").arg(doing, threads);
    }
    // What the drawing is doing comes first: a narrow window cuts the
    // line's end, and an orbit caught on a few pixels is what the user
    // must see.
    const QLocale locale;
    return QStringLiteral("%1  ·  %2 punkter  ·  %3 miljoner punkter/s  ·  %4 punkter per "
                          "bildpunkt  ·  %5")
        .arg(doing)
        .arg(locale.toString(qulonglong(f.points)))
        .arg(locale.toString(f.pointsPerSecond / 1e6, 'f', 1))
        .arg(locale.toString(double(f.points) / std::max(1.0, f.pixels), 'f', 1))
        .arg(threads);
}

} // namespace kvirla
