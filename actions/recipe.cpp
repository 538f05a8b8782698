#include "recipe.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace kvirla::recipe {

// Qt keeps a PNG's text as one line with single blanks, so each word is
// percent-encoded (blanks, "%", control and non-ASCII characters) and the
// words are joined by blanks.
QString text(const QStringList& list) {
    QStringList encoded = {QString::fromLatin1(Header)};
    for (const QString& word : list) {
        encoded << QString::fromLatin1(word.toUtf8().toPercentEncoding("=,+#:;!$&'()*/?@[]~<>|"));
    }
    return encoded.join(QLatin1Char(' '));
}

QString words(const QString& stored, QStringList& list) {
    list.clear();
    if (stored.size() > MaxBytes) {
        return QStringLiteral("its recipe is longer than %1 bytes").arg(MaxBytes);
    }
    QStringList encoded = stored.split(QLatin1Char(' '));
    if (encoded.front() != QLatin1String(Header)) {
        return QStringLiteral("it holds no Kvirla recipe");
    }
    encoded.removeFirst();
    if (encoded.size() > MaxWords) {
        return QStringLiteral("its recipe has more than %1 words").arg(MaxWords);
    }
    for (const QString& word : encoded) {
        const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(word.toLatin1()));
        for (const QChar c : decoded) {
            if (c.category() == QChar::Other_Control) {
                return QStringLiteral("its recipe holds a control character");
            }
        }
        list << decoded;
    }
    return {};
}

QString writePng(const QImage& picture, const QStringList& list, QIODevice& out,
                 const QList<Note>& notes) {
    QImageWriter writer(&out, "png");
    // Quick compression: a poster of millions of pixels spent most of its
    // time here otherwise, for files only a tenth smaller.
    writer.setQuality(80);
    writer.setText(QStringLiteral("Software"), QCoreApplication::applicationName() +
                                                   QLatin1Char(' ') +
                                                   QCoreApplication::applicationVersion());
    writer.setText(QString::fromLatin1(Key), text(list));
    for (const Note& note : notes) {
        writer.setText(note.key, note.text);
    }
    if (!writer.write(picture)) {
        return writer.errorString();
    }
    return {};
}

QString writePng(const QImage& picture, const QStringList& list, const QString& path,
                 const QList<Note>& notes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (const QString why = writePng(picture, list, file, notes); !why.isEmpty()) {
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
