#include "recipe.h"

#include "png_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <fstream>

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
    // The product, not which of its programs: a picture made again from its
    // recipe by the tool or by a window is the same file, byte for byte.
    writer.setText(QStringLiteral("Software"),
                   QStringLiteral("Kvirla ") + QCoreApplication::applicationVersion());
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
    list.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        return QStringLiteral("there is no such file");
    }
    // A FIFO or a device would be read for ever, or would answer anything.
    if (!info.isFile()) {
        return QStringLiteral("it is not a regular file");
    }
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!in) {
        return QStringLiteral("it cannot be opened");
    }
    const png::Text found = png::findText(in, Key, std::size_t(MaxBytes));
    using Verdict = png::Text::Verdict;
    switch (found.verdict) {
    case Verdict::NotPng:
        return QStringLiteral("it is not a PNG file");
    case Verdict::Damaged:
        return QStringLiteral("it is a damaged PNG file: %1")
            .arg(QString::fromStdString(found.why));
    case Verdict::Missing:
        return QStringLiteral("it is a PNG file without a Kvirla recipe");
    case Verdict::TooLarge:
        return QStringLiteral("its recipe is longer than %1 bytes").arg(MaxBytes);
    case Verdict::Found:
        break;
    }
    const QString stored =
        found.utf8 ? QString::fromStdString(found.text)
                   : QString::fromLatin1(found.text.data(), qsizetype(found.text.size()));
    return words(stored, list);
}

} // namespace kvirla::recipe
