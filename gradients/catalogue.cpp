/*
 * Lists and looks up gradients from four sources: the built-in ones, flam3's palette file, GIMP's
 * folder and the user's own folder. catalogue walks the sources in that order and gives each
 * gradient a word, while findGradient takes such a word, or a path, and fetches the one gradient
 * it names. Both read files through readBytes, by way of readFile for .ggr and .map files and
 * eachFlam3Palette for XML. Refusals travel as a Message, which tests true when it holds a reason,
 * so an empty one means success. Nothing read from a file is kept here between calls.
 */
#include "catalogue.h"

#include "gradient_files.h"
#include "ours.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <functional>

namespace kvirla::gradients {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

// The bytes of a gradient file: a regular file (never a FIFO or a device,
// which could block or never end) of at most MaxFileBytes.
Message readBytes(const QString& path, QByteArray& bytes) {
    // QFileInfo follows symbolic links, so a link to a regular file is accepted and the size below
    // is that of its target.
    const QFileInfo info(path);
    if (!info.exists()) {
        return Message(Says::FileMissingNamed, text(path));
    }
    if (!info.isFile()) {
        return Message(Says::NotRegularNamed, text(path));
    }
    if (quint64(info.size()) > MaxFileBytes) {
        return Message(Says::LargerThanGradientFile, text(path), MaxFileBytes);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Message(Says::CannotRead, text(path), text(file.errorString()));
    }
    // One byte more than the limit is asked for, so a file that grew after the size check shows
    // itself instead of being cut short unnoticed. A file of exactly MaxFileBytes passes.
    bytes = file.read(qint64(MaxFileBytes) + 1);
    if (quint64(bytes.size()) > MaxFileBytes) {
        return Message(Says::GrewPastGradientFile, text(path));
    }
    return {};
}

// The palettes of a flam3 file, each handed to `take` with its number, name
// and data until it returns false. Returns why the file is refused.
Message
eachFlam3Palette(const QString& path,
                 const std::function<bool(const QString&, const QString&, QStringView)>& take) {
    QByteArray bytes;
    if (Message why = readBytes(path, bytes)) {
        return why;
    }
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Entities declared in a DTD are expanded wherever they are named,
        // so a small file could cost gigabytes; flam3's own file has none.
        if (token == QXmlStreamReader::DTD) {
            return Message(Says::Flam3Dtd, text(path), xml.lineNumber());
        }
        if (token == QXmlStreamReader::StartElement && xml.name() == u"palette") {
            // A missing attribute reads as empty, which is how catalogue recognises a palette
            // without a number. The data is handed on as a view, so `take` must convert or copy
            // what it wants to keep before it returns.
            const QXmlStreamAttributes a = xml.attributes();
            if (!take(a.value(QLatin1String("number")).toString(),
                      a.value(QLatin1String("name")).toString(), a.value(QLatin1String("data")))) {
                // Stopping early is a success. The rest of the file is not parsed, so an error
                // after the chosen palette does not refuse that palette.
                return {};
            }
        }
    }
    // atEnd is true after a parse error as well as at the proper end, so the loop leaves the two
    // to be told apart here.
    if (xml.hasError()) {
        return Message(Says::NotFlam3File, text(path), xml.lineNumber(), text(xml.errorString()));
    }
    return {};
}

QStringList filesIn(const QString& folder, const QStringList& patterns) {
    QStringList paths;
    // Sorting by name fixes which file wins when several match. A folder that does not exist gives
    // an empty list, and the patterns ignore case, as readFile's suffix tests do.
    for (const QFileInfo& info : QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name)) {
        paths << info.filePath();
    }
    return paths;
}

// flam3's own file, then the user's files in its format.
QStringList flam3Files() {
    // flam3's path is listed whether or not the file exists; catalogue tests for that itself.
    return QStringList{flam3PaletteFile()} +
           filesIn(userGradientFolder(), {QStringLiteral("*.xml")});
}

// The suffix alone selects the parser, but the bytes are read first, so a missing file is reported
// as missing whatever its suffix. `innerName` is set even when the parser refuses the content, and
// is empty for a .map file.
Message readFile(const QString& path, Gradient& gradient, std::string* innerName = nullptr) {
    QByteArray bytes;
    if (Message why = readBytes(path, bytes)) {
        return why;
    }
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    Message why;
    std::string name;
    if (path.endsWith(QLatin1String(".ggr"), Qt::CaseInsensitive)) {
        why = readGgr(view, gradient, name);
    } else if (path.endsWith(QLatin1String(".map"), Qt::CaseInsensitive)) {
        why = readMap(view, gradient);
    } else {
        return Message(Says::NotGradientFile, text(path));
    }
    if (innerName) {
        *innerName = name;
    }
    return why ? Message(Says::AboutQuoted, text(path), why) : Message();
}

// A palette of one file by its number or its name, the first that matches;
// `found` tells whether one did. Returns why it was refused.
Message readFlam3Palette(const QString& file, const QString& wanted, Gradient& gradient,
                         bool& found, Message& damaged) {
    Message why;
    found = false;
    // Two kinds of failure are kept apart: the return value concerns the wanted palette, `damaged`
    // the file around it. A match stops the reading without an error, so `found` and a filled
    // `damaged` never occur together.
    damaged =
        eachFlam3Palette(file, [&](const QString& number, const QString& name, QStringView data) {
            // Number and name are compared in one pass, so file order decides: asked for "12", a
            // palette named "12" wins over a later one numbered 12.
            if (number != wanted && name != wanted) {
                return true;
            }
            found = true;
            const QByteArray bytes = data.toLatin1();
            if (Message said =
                    readFlam3Data({bytes.constData(), std::size_t(bytes.size())}, gradient)) {
                why = Message(Says::PaletteIn, text(wanted), text(file), std::move(said));
            }
            return false;
        });
    return why;
}

Message findFlam3(const QString& wanted, Gradient& gradient) {
    const QString file = flam3PaletteFile();
    if (!QFileInfo(file).isFile()) {
        return Message(Says::Flam3Missing);
    }
    bool found = false;
    Message damaged;
    const Message why = readFlam3Palette(file, wanted, gradient, found, damaged);
    if (found) {
        return why ? Message(Says::Flam3Prefixed, why) : why;
    }
    // Nothing matched and the file broke off with an error, so the palette may lie beyond the
    // break; the damage is reported rather than a missing palette.
    if (damaged) {
        return damaged;
    }
    return Message(Says::NoFlam3Palette, text(wanted));
}

// A palette of one of the user's flam3 files: user:FILE:NUMBER, or
// user:FILE:NAME.
Message findUserFlam3(const QString& file, const QString& wanted, Gradient& gradient) {
    bool found = false;
    Message damaged;
    const Message why = readFlam3Palette(file, wanted, gradient, found, damaged);
    if (damaged) {
        return damaged;
    }
    if (!found) {
        return Message(Says::NoPaletteIn, text(wanted), text(file));
    }
    return why;
}

// The user's flam3 file that user:FILE:PALETTE names, or an empty string.
QString userFlam3File(const QString& name) {
    if (!name.startsWith(QLatin1String("user:"))) {
        return {};
    }
    // The last colon separates file from palette, so a file's stem may hold colons but a palette
    // name asked for here may not. In "user:mine:3" it is at 9 and the stem is the 4 characters
    // from 5, "mine". In "user:mine" it is at 4, and in "user::3" at 5 with an empty stem; neither
    // names a file.
    const qsizetype colon = name.lastIndexOf(u':');
    if (colon <= 5) {
        return {};
    }
    const QString stem = name.mid(5, colon - 5);
    // A slash would let the stem reach outside the user's folder.
    if (stem.contains(u'/')) {
        return {};
    }
    const QString file = userGradientFolder() + u'/' + stem + QStringLiteral(".xml");
    // An empty result lets findGradient go on to the user's .ggr and .map files, so a file a:b.ggr
    // can still be found as "user:a:b".
    return QFileInfo(file).isFile() ? file : QString();
}

// `prefix` only selects the message for a missing folder; the search itself uses `folder` and
// `patterns`.
Message findGimp(const QString& wanted, const QString& folder, const QString& prefix,
                 const QStringList& patterns, Gradient& gradient) {
    if (!QFileInfo(folder).isDir()) {
        return prefix == u"gimp" ? Message(Says::GimpMissing)
                                 : Message(Says::NoFolder, text(folder));
    }
    const QStringList files = filesIn(folder, patterns);
    // The file's own name first, then the name written inside it.
    for (const QString& file : files) {
        // Only the last suffix is dropped, so "a.b.ggr" is found as "a.b". The first file of that
        // name settles the search: if it is refused, its reason is returned and no inner name is
        // tried.
        if (QFileInfo(file).completeBaseName() == wanted) {
            return readFile(file, gradient);
        }
    }
    for (const QString& file : files) {
        // Each candidate is read into a local, so one that does not match leaves the caller's
        // gradient alone. Files that cannot be read are passed over here without a message.
        Gradient read;
        std::string inner;
        if (!readFile(file, read, &inner) && QString::fromStdString(inner) == wanted) {
            gradient = std::move(read);
            return {};
        }
    }
    return Message(Says::NoGradientIn, text(wanted), text(folder));
}

} // namespace

QString flam3PaletteFile() {
    return QStringLiteral("/usr/share/flam3/flam3-palettes.xml");
}

QString gimpGradientFolder() {
    return QStringLiteral("/usr/share/gimp/2.0/gradients");
}

// The location follows XDG_DATA_HOME where that is set. The folder is not created here.
QString userGradientFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kvirla/gradients");
}

QList<CatalogueEntry> catalogue(bool colours, std::vector<Message>* skipped) {
    QList<CatalogueEntry> list;
    QSet<QString> words;
    // Every word listed chooses what it lists: a second palette of one
    // number, or one without a number, cannot be chosen by it.
    auto append = [&](CatalogueEntry&& entry) {
        // The first entry of a word wins, so the order of the sources below matters. With mine.ggr
        // and mine.map in the user's folder, both would be "user:mine"; the .ggr sorts first and
        // is the one listed. A dropped duplicate is not reported in `skipped`.
        if (!words.contains(entry.word)) {
            words.insert(entry.word);
            list.append(std::move(entry));
        }
    };
    auto skip = [&](const Message& why) {
        if (skipped) {
            skipped->push_back(why);
        }
    };
    for (const OurGradient& g : ours()) {
        append({QString::fromLatin1(g.word), QString::fromUtf8(g.swedish), QStringLiteral("kvirla"),
                QString(), colours ? sharedOurs(g.word) : nullptr});
    }
    for (const QString& file : flam3Files()) {
        // flam3 need not be installed, so its missing file is no reason to report.
        if (!QFileInfo(file).isFile()) {
            continue;
        }
        const bool theirs = file == flam3PaletteFile();
        const QString source = theirs ? QStringLiteral("flam3") : QStringLiteral("user");
        const QString prefix =
            theirs ? QStringLiteral("flam3:")
                   : QStringLiteral("user:") + QFileInfo(file).completeBaseName() + u':';
        // Palettes are gathered aside because an XML error may only show at the end of the file; a
        // damaged file then adds none of them.
        QList<CatalogueEntry> found;
        const Message why = eachFlam3Palette(
            file, [&](const QString& number, const QString& name, QStringView data) {
                if (number.isEmpty()) {
                    return true;
                }
                CatalogueEntry entry{prefix + number, name, source, file, {}};
                // The data is decoded only when colours are wanted, so only then can a palette be
                // left out for its data.
                if (colours) {
                    auto g = std::make_shared<Gradient>();
                    const QByteArray bytes = data.toLatin1();
                    if (readFlam3Data({bytes.constData(), std::size_t(bytes.size())}, *g)) {
                        return true; // a palette that cannot be read is left out
                    }
                    g->name = entry.word.toStdString();
                    entry.gradient = std::move(g);
                }
                found.append(entry);
                return true;
            });
        if (!why) {
            for (CatalogueEntry& entry : found) {
                append(std::move(entry));
            }
        } else {
            skip(why);
        }
    }
    const struct {
        QString folder, prefix, source;
        QStringList patterns;
    } folders[] = {
        {gimpGradientFolder(),
         QStringLiteral("gimp"),
         QStringLiteral("gimp"),
         {QStringLiteral("*.ggr")}},
        {userGradientFolder(),
         QStringLiteral("user"),
         QStringLiteral("user"),
         {QStringLiteral("*.ggr"), QStringLiteral("*.map")}},
    };
    for (const auto& f : folders) {
        // These files are read even without `colours`, since the inner name, and whether the file
        // can be read at all, are known only from its content.
        for (const QString& file : filesIn(f.folder, f.patterns)) {
            auto g = std::make_shared<Gradient>();
            std::string inner;
            if (const Message why = readFile(file, *g, &inner); !why) {
                const QString stem = QFileInfo(file).completeBaseName();
                // The name is set before the pointer is handed over, because the entry holds the
                // gradient as const.
                g->name = (f.prefix + u':' + stem).toStdString();
                append({f.prefix + u':' + stem,
                        inner.empty() ? stem : QString::fromStdString(inner), f.source, file,
                        colours ? std::move(g) : nullptr});
            } else {
                skip(why);
            }
        }
    }
    return list;
}

Message findGradient(const QString& name, Gradient& gradient) {
    // All work is done on a local, so the caller's gradient is unchanged when a reason is
    // returned.
    Gradient found;
    Message why;
    // The order of the tests is part of the naming: a built-in word is matched before any file is
    // looked at, and a prefix is matched before a path, so "user:x.ggr" is searched for in the
    // user's folder, not opened as a path.
    if (const OurGradient* g = findOurs(name.toStdString())) {
        found = g->gradient;
    } else if (name.startsWith(QLatin1String("flam3:"))) {
        why = findFlam3(name.mid(6), found);
    } else if (name.startsWith(QLatin1String("gimp:"))) {
        why = findGimp(name.mid(5), gimpGradientFolder(), QStringLiteral("gimp"),
                       {QStringLiteral("*.ggr")}, found);
    } else if (const QString xml = userFlam3File(name); !xml.isEmpty()) {
        // Reached only when the XML file exists. The palette is what follows the last colon, the
        // same split that userFlam3File made.
        why = findUserFlam3(xml, name.mid(name.lastIndexOf(u':') + 1), found);
    } else if (name.startsWith(QLatin1String("user:"))) {
        why = findGimp(name.mid(5), userGradientFolder(), QStringLiteral("user"),
                       {QStringLiteral("*.ggr"), QStringLiteral("*.map")}, found);
    } else if (name.contains(u'/') || name.endsWith(QLatin1String(".ggr"), Qt::CaseInsensitive) ||
               name.endsWith(QLatin1String(".map"), Qt::CaseInsensitive)) {
        why = readFile(name, found);
    } else {
        why = Message(Says::NoSuchGradient, text(name.left(80)));
    }
    if (why) {
        return why;
    }
    // The name as asked for replaces whatever a reader stored, so one palette fetched by number
    // and by name gives the same colours under two names.
    found.name = name.toStdString();
    gradient = std::move(found);
    return {};
}

} // namespace kvirla::gradients
