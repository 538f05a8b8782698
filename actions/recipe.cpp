#include "recipe.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace kvirla::recipe {

QString text(const QStringList& list) {
    return QString::fromLatin1(Header) + QLatin1Char('\n') + list.join(QLatin1Char('\n'));
}

QString words(const QString& stored, QStringList& list) {
    list.clear();
    if (stored.size() > MaxBytes) {
        return QStringLiteral("its recipe is longer than %1 bytes").arg(MaxBytes);
    }
    QStringList lines = stored.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.front() != QLatin1String(Header)) {
        return QStringLiteral("it holds no Kvirla recipe");
    }
    lines.removeFirst();
    if (lines.size() > MaxWords) {
        return QStringLiteral("its recipe has more than %1 words").arg(MaxWords);
    }
    for (const QString& line : lines) {
        for (const QChar c : line) {
            if (c.category() == QChar::Other_Control) {
                return QStringLiteral("its recipe holds a control character");
            }
        }
    }
    list = lines;
    if (list.size() == 1 && list.front().isEmpty()) {
        list.clear(); // a picture of no action at all
    }
    return {};
}

QString writePng(const QImage& picture, const QStringList& list, QIODevice& out) {
    QImageWriter writer(&out, "png");
    writer.setText(QStringLiteral("Software"), QCoreApplication::applicationName() +
                                                   QLatin1Char(' ') +
                                                   QCoreApplication::applicationVersion());
    writer.setText(QString::fromLatin1(Key), text(list));
    if (!writer.write(picture)) {
        return writer.errorString();
    }
    return {};
}

QString writePng(const QImage& picture, const QStringList& list, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (const QString why = writePng(picture, list, file); !why.isEmpty()) {
        return why;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

QString readPng(const QString& path, QStringList& list) {
    QImageReader reader(path, "png");
    if (!reader.canRead()) {
        return QStringLiteral("it is not a PNG file that can be read");
    }
    const QString stored = reader.text(QString::fromLatin1(Key));
    if (stored.isEmpty()) {
        return QStringLiteral("it holds no Kvirla recipe");
    }
    return words(stored, list);
}

} // namespace kvirla::recipe
