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

// The bytes of a gradient file: a regular file (never a FIFO or a device,
// which could block or never end) of at most MaxFileBytes.
QString readBytes(const QString& path, QByteArray& bytes) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return QStringLiteral("\"%1\" does not exist").arg(path);
    }
    if (!info.isFile()) {
        return QStringLiteral("\"%1\" is not a regular file").arg(path);
    }
    if (quint64(info.size()) > MaxFileBytes) {
        return QStringLiteral("\"%1\" is larger than any gradient file (%2 bytes at most)")
            .arg(path)
            .arg(MaxFileBytes);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
    }
    bytes = file.read(qint64(MaxFileBytes) + 1);
    if (quint64(bytes.size()) > MaxFileBytes) {
        return QStringLiteral("\"%1\" is larger than any gradient file").arg(path);
    }
    return {};
}

// The palettes of a flam3 file, each handed to `take` with its number, name
// and data until it returns false. Returns why the file is refused.
QString
eachFlam3Palette(const QString& path,
                 const std::function<bool(const QString&, const QString&, QStringView)>& take) {
    QByteArray bytes;
    if (const QString why = readBytes(path, bytes); !why.isEmpty()) {
        return why;
    }
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Entities declared in a DTD are expanded wherever they are named,
        // so a small file could cost gigabytes; flam3's own file has none.
        if (token == QXmlStreamReader::DTD) {
            return QStringLiteral("\"%1\" is not a flam3 palette file (line %2: it declares a "
                                  "DTD, which palette files never have)")
                .arg(path)
                .arg(xml.lineNumber());
        }
        if (token == QXmlStreamReader::StartElement && xml.name() == u"palette") {
            const QXmlStreamAttributes a = xml.attributes();
            if (!take(a.value(QLatin1String("number")).toString(),
                      a.value(QLatin1String("name")).toString(), a.value(QLatin1String("data")))) {
                return {};
            }
        }
    }
    if (xml.hasError()) {
        return QStringLiteral("\"%1\" is not a flam3 palette file (line %2: %3)")
            .arg(path)
            .arg(xml.lineNumber())
            .arg(xml.errorString());
    }
    return {};
}

QStringList filesIn(const QString& folder, const QStringList& patterns) {
    QStringList paths;
    for (const QFileInfo& info : QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name)) {
        paths << info.filePath();
    }
    return paths;
}

// flam3's own file, then the user's files in its format.
QStringList flam3Files() {
    return QStringList{flam3PaletteFile()} +
           filesIn(userGradientFolder(), {QStringLiteral("*.xml")});
}

QString readFile(const QString& path, Gradient& gradient, std::string* innerName = nullptr) {
    QByteArray bytes;
    if (const QString why = readBytes(path, bytes); !why.isEmpty()) {
        return why;
    }
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    std::string why, name;
    if (path.endsWith(QLatin1String(".ggr"), Qt::CaseInsensitive)) {
        why = readGgr(view, gradient, name);
    } else if (path.endsWith(QLatin1String(".map"), Qt::CaseInsensitive)) {
        why = readMap(view, gradient);
    } else {
        return QStringLiteral("\"%1\" is not a gradient file (.ggr or .map)").arg(path);
    }
    if (innerName) {
        *innerName = name;
    }
    return why.empty() ? QString()
                       : QStringLiteral("\"%1\": %2").arg(path, QString::fromStdString(why));
}

// A palette of one file by its number or its name, the first that matches;
// `found` tells whether one did. Returns why it was refused.
QString readFlam3Palette(const QString& file, const QString& wanted, Gradient& gradient,
                         bool& found, QString& damaged) {
    QString why;
    found = false;
    damaged = eachFlam3Palette(file, [&](const QString& number, const QString& name,
                                         QStringView data) {
        if (number != wanted && name != wanted) {
            return true;
        }
        found = true;
        const QByteArray bytes = data.toLatin1();
        const std::string said =
            readFlam3Data({bytes.constData(), std::size_t(bytes.size())}, gradient);
        if (!said.empty()) {
            why =
                QStringLiteral("%1 in \"%2\": %3").arg(wanted, file, QString::fromStdString(said));
        }
        return false;
    });
    return why;
}

QString findFlam3(const QString& wanted, Gradient& gradient) {
    const QString file = flam3PaletteFile();
    if (!QFileInfo(file).isFile()) {
        return QStringLiteral("flam3's palettes are not installed (apt-get install "
                              "flam3-palette)");
    }
    bool found = false;
    QString damaged;
    const QString why = readFlam3Palette(file, wanted, gradient, found, damaged);
    if (found) {
        return why.isEmpty() ? why : QStringLiteral("flam3:") + why;
    }
    if (!damaged.isEmpty()) {
        return damaged;
    }
    return QStringLiteral("no flam3 palette is numbered or named \"%1\"").arg(wanted);
}

// A palette of one of the user's flam3 files: user:FILE:NUMBER, or
// user:FILE:NAME.
QString findUserFlam3(const QString& file, const QString& wanted, Gradient& gradient) {
    bool found = false;
    QString damaged;
    const QString why = readFlam3Palette(file, wanted, gradient, found, damaged);
    if (!damaged.isEmpty()) {
        return damaged;
    }
    if (!found) {
        return QStringLiteral("no palette is numbered or named \"%1\" in \"%2\"").arg(wanted, file);
    }
    return why;
}

// The user's flam3 file that user:FILE:PALETTE names, or an empty string.
QString userFlam3File(const QString& name) {
    if (!name.startsWith(QLatin1String("user:"))) {
        return {};
    }
    const qsizetype colon = name.lastIndexOf(u':');
    if (colon <= 5) {
        return {};
    }
    const QString stem = name.mid(5, colon - 5);
    if (stem.contains(u'/')) {
        return {};
    }
    const QString file = userGradientFolder() + u'/' + stem + QStringLiteral(".xml");
    return QFileInfo(file).isFile() ? file : QString();
}

QString findGimp(const QString& wanted, const QString& folder, const QString& prefix,
                 const QStringList& patterns, Gradient& gradient) {
    if (!QFileInfo(folder).isDir()) {
        return prefix == u"gimp"
                   ? QStringLiteral(
                         "GIMP's gradients are not installed (apt-get install gimp-data)")
                   : QStringLiteral("the folder \"%1\" does not exist").arg(folder);
    }
    const QStringList files = filesIn(folder, patterns);
    // The file's own name first, then the name written inside it.
    for (const QString& file : files) {
        if (QFileInfo(file).completeBaseName() == wanted) {
            return readFile(file, gradient);
        }
    }
    for (const QString& file : files) {
        Gradient read;
        std::string inner;
        if (readFile(file, read, &inner).isEmpty() && QString::fromStdString(inner) == wanted) {
            gradient = std::move(read);
            return {};
        }
    }
    return QStringLiteral("no gradient \"%1\" in \"%2\"").arg(wanted, folder);
}

} // namespace

QString flam3PaletteFile() {
    return QStringLiteral("/usr/share/flam3/flam3-palettes.xml");
}

QString gimpGradientFolder() {
    return QStringLiteral("/usr/share/gimp/2.0/gradients");
}

QString userGradientFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kvirla/gradients");
}

QList<CatalogueEntry> catalogue(bool colours, QStringList* skipped) {
    QList<CatalogueEntry> list;
    QSet<QString> words;
    // Every word listed chooses what it lists: a second palette of one
    // number, or one without a number, cannot be chosen by it.
    auto append = [&](CatalogueEntry&& entry) {
        if (!words.contains(entry.word)) {
            words.insert(entry.word);
            list.append(std::move(entry));
        }
    };
    auto skip = [&](const QString& why) {
        if (skipped) {
            skipped->append(why);
        }
    };
    for (const OurGradient& g : ours()) {
        append({QString::fromLatin1(g.word), QString::fromUtf8(g.swedish), QStringLiteral("kvirla"),
                QString(), colours ? sharedOurs(g.word) : nullptr});
    }
    for (const QString& file : flam3Files()) {
        if (!QFileInfo(file).isFile()) {
            continue;
        }
        const bool theirs = file == flam3PaletteFile();
        const QString source = theirs ? QStringLiteral("flam3") : QStringLiteral("user");
        const QString prefix =
            theirs ? QStringLiteral("flam3:")
                   : QStringLiteral("user:") + QFileInfo(file).completeBaseName() + u':';
        QList<CatalogueEntry> found;
        const QString why = eachFlam3Palette(file, [&](const QString& number, const QString& name,
                                                       QStringView data) {
            if (number.isEmpty()) {
                return true;
            }
            CatalogueEntry entry{prefix + number, name, source, file, {}};
            if (colours) {
                auto g = std::make_shared<Gradient>();
                const QByteArray bytes = data.toLatin1();
                if (!readFlam3Data({bytes.constData(), std::size_t(bytes.size())}, *g).empty()) {
                    return true; // a palette that cannot be read is left out
                }
                g->name = entry.word.toStdString();
                entry.gradient = std::move(g);
            }
            found.append(entry);
            return true;
        });
        if (why.isEmpty()) {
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
        for (const QString& file : filesIn(f.folder, f.patterns)) {
            auto g = std::make_shared<Gradient>();
            std::string inner;
            if (const QString why = readFile(file, *g, &inner); why.isEmpty()) {
                const QString stem = QFileInfo(file).completeBaseName();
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

QString findGradient(const QString& name, Gradient& gradient) {
    Gradient found;
    QString why;
    if (const OurGradient* g = findOurs(name.toStdString())) {
        found = g->gradient;
    } else if (name.startsWith(QLatin1String("flam3:"))) {
        why = findFlam3(name.mid(6), found);
    } else if (name.startsWith(QLatin1String("gimp:"))) {
        why = findGimp(name.mid(5), gimpGradientFolder(), QStringLiteral("gimp"),
                       {QStringLiteral("*.ggr")}, found);
    } else if (const QString xml = userFlam3File(name); !xml.isEmpty()) {
        why = findUserFlam3(xml, name.mid(name.lastIndexOf(u':') + 1), found);
    } else if (name.startsWith(QLatin1String("user:"))) {
        why = findGimp(name.mid(5), userGradientFolder(), QStringLiteral("user"),
                       {QStringLiteral("*.ggr"), QStringLiteral("*.map")}, found);
    } else if (name.contains(u'/') || name.endsWith(QLatin1String(".ggr"), Qt::CaseInsensitive) ||
               name.endsWith(QLatin1String(".map"), Qt::CaseInsensitive)) {
        why = readFile(name, found);
    } else {
        why = QStringLiteral("no gradient \"%1\": it is one of ours (kvirla-render --palette-list "
                             "lists every one), flam3:N, gimp:NAME, user:NAME or a .ggr or .map "
                             "file")
                  .arg(name.left(80));
    }
    if (!why.isEmpty()) {
        return why;
    }
    found.name = name.toStdString();
    gradient = std::move(found);
    return {};
}

} // namespace kvirla::gradients
