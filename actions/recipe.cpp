/*
 * Keeps a picture's command line inside the picture and gets it back. Both writers store what
 * `text` makes of the words; readPng tells TIFF from PNG by the first bytes, takes the stored text
 * out and hands it to `words`, which undoes the encoding. The writers reach their device through
 * sinkOf and reasonOf, and the writePng that takes a path wraps a save file around the one that
 * takes a device. An empty Message means success.
 */
#include "recipe.h"

#include "cores.h"
#include "png_encoder.h"
#include "png_text.h"
#include "srgb_profile.h"
#include "tiff_description.h"
#include "tiff_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <fstream>
#include <thread>

namespace kvirla::recipe {

// Qt keeps a PNG's text as one line with single blanks, so each word is
// percent-encoded (blanks, "%", control and non-ASCII characters) and the
// words are joined by blanks.
QString text(const QStringList& list) {
    QStringList encoded = {QString::fromLatin1(Header)};
    for (const QString& word : list) {
        // The characters listed stay as they are, so "--gamma=1.8" is stored unchanged, while "a
        // b" becomes "a%20b" and "100%" becomes "100%25". A blank must stay out of the list, since
        // `words` splits at blanks.
        encoded << QString::fromLatin1(word.toUtf8().toPercentEncoding("=,+#:;!$&'()*/?@[]~<>|"));
    }
    return encoded.join(QLatin1Char(' '));
}

// Refusals before the loop leave `list` empty; one for a control character leaves the words
// decoded so far in it, so callers go by the message.
Message words(const QString& stored, QStringList& list) {
    list.clear();
    if (stored.size() > MaxBytes) {
        return Message(Says::RecipeTooLong, MaxBytes);
    }
    QStringList encoded = stored.split(QLatin1Char(' '));
    // A split gives at least one part, even for an empty text, so there is a front to compare.
    if (encoded.front() != QLatin1String(Header)) {
        return Message(Says::NoRecipe);
    }
    encoded.removeFirst();
    if (encoded.size() > MaxWords) {
        return Message(Says::RecipeTooManyWords, MaxWords);
    }
    for (const QString& word : encoded) {
        const QString decoded = QString::fromUtf8(QByteArray::fromPercentEncoding(word.toLatin1()));
        // Checked after decoding, because "%0A" is plain text until it is decoded into a line
        // feed.
        for (const QChar c : decoded) {
            if (c.category() == QChar::Other_Control) {
                return Message(Says::RecipeControlCharacter);
            }
        }
        list << decoded;
    }
    return {};
}

namespace {

// The product, not which of its programs: a picture made again from its
// recipe by the tool or by a window is the same file, byte for byte.
QString software() {
    return QStringLiteral("Kvirla ") + QCoreApplication::applicationVersion();
}

} // namespace

// The sink holds a reference to the device and must not outlive it. A write that takes fewer bytes
// than it was given counts as failed.
image_files::Sink sinkOf(QIODevice& out) {
    return [&out](const char* data, std::size_t size) {
        return out.write(data, qint64(size)) == qint64(size);
    };
}

// The device's own error, such as a full disk, tells more than the encoder's reason and takes its
// place. Without a reason from the encoder there is no message, whatever the device says.
Message reasonOf(const Message& why, const QIODevice& out) {
    if (!why) {
        return {};
    }
    return out.errorString().isEmpty() ? why : Message::text(out.errorString().toStdString());
}

Message writePng(const image_files::Pixels& picture, const QStringList& list, QIODevice& out,
                 const QList<Note>& notes, int threads, int dotsPerInch) {
    image_files::PngInfo info;
    // PNG states its resolution per metre: 300 dots an inch are 300 / 0.0254 = 11811.02, kept as
    // 11811. Zero stands for no resolution asked for.
    info.dotsPerMetre = dotsPerInch > 0 ? int(std::lround(dotsPerInch / 0.0254)) : 0;
    info.texts.push_back({"Software", software().toStdString()});
    info.texts.push_back({Key, text(list).toStdString()});
    for (const Note& note : notes) {
        // A note is one line with single blanks, as readers that fold
        // whitespace would show it anyway.
        info.texts.push_back(
            {note.key.toLatin1().toStdString(), note.text.simplified().toStdString()});
    }
    if (threads < 1) {
        threads = poster::usableCores();
    }
    return reasonOf(image_files::writePng(picture, info, threads, sinkOf(out)), out);
}

Message writeTiff(const image_files::Pixels& picture, const QStringList& list, QIODevice& out,
                  const std::function<bool()>& stop, int dotsPerInch) {
    image_files::TiffInfo info;
    // TIFF takes dots per inch as they are, with no conversion; a negative number becomes 0.
    info.dotsPerInch = std::max(0, dotsPerInch);
    info.iccProfile = std::string(image_files::srgbProfile());
    info.software = software().toStdString();
    info.description = text(list).toStdString();
    return reasonOf(image_files::writeTiff(picture, info, sinkOf(out), stop), out);
}

bool namesTiff(const QString& path) {
    // The suffix is what follows the last dot, in lower case: "PLATE.TIFF" is a TIFF,
    // "plate.tif.png" is not.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("tif") || suffix == QLatin1String("tiff");
}

Message writePng(const image_files::Pixels& picture, const QStringList& list, const QString& path,
                 const QList<Note>& notes, int threads, int dotsPerInch) {
    // The bytes go to a temporary file that takes the path's name at commit(). A return before
    // that drops it, and an older file of that name stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Message::text(file.errorString().toStdString());
    }
    if (Message why = writePng(picture, list, file, notes, threads, dotsPerInch)) {
        return why;
    }
    if (!file.commit()) {
        return Message::text(file.errorString().toStdString());
    }
    return {};
}

Message readPng(const QString& path, QStringList& list) {
    list.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        return Message(Says::NoSuchFile);
    }
    // A FIFO or a device would be read for ever, or would answer anything.
    if (!info.isFile()) {
        return Message(Says::NotRegular);
    }
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!in) {
        return Message(Says::CannotOpen);
    }
    // A poster written as TIFF keeps its recipe as its description.
    char start[4] = {};
    in.read(start, 4);
    // gcount() gives the number of bytes really read, as a file may be shorter than four.
    if (image_files::startsLikeTiff(start, std::size_t(in.gcount()))) {
        std::string description;
        if (Message why = image_files::readTiffDescription(in, std::uint64_t(info.size()),
                                                           std::size_t(MaxBytes), description)) {
            return why;
        }
        return words(QString::fromUtf8(description), list);
    }
    // A read that ran short leaves the stream failed, and seekg does nothing on a failed stream,
    // so the state is cleared before going back to the start for the PNG search.
    in.clear();
    in.seekg(0);
    const png::Text found = png::findText(in, Key, std::size_t(MaxBytes));
    using Verdict = png::Text::Verdict;
    switch (found.verdict) {
    case Verdict::NotPng:
        return Message(Says::NotPng);
    case Verdict::Damaged:
        return Message(Says::DamagedPng, found.why);
    case Verdict::Missing:
        return Message(Says::PngWithoutRecipe);
    case Verdict::TooLarge:
        return Message(Says::RecipeTooLong, MaxBytes);
    case Verdict::Found:
        break;
    }
    // PNG text comes as Latin-1 or as UTF-8, depending on its chunk. What `text` writes is ASCII
    // and reads the same either way.
    const QString stored =
        found.utf8 ? QString::fromStdString(found.text)
                   : QString::fromLatin1(found.text.data(), qsizetype(found.text.size()));
    return words(stored, list);
}

} // namespace kvirla::recipe
