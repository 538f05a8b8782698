/*
 * Picks a place to save a picture and writes it there. The folder last used for a kind of save
 * lives in the settings under "folders/" plus the kind, and a proposed path starts from it if it
 * still exists. The path's suffix alone then picks the writer. Failures come back as text.
 */
#include "save_path.h"

#include "application.h"
#include "image_pixels.h"
#include "messages.h"
#include "recipe.h"

#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

namespace kvirla {

QString proposedSavePath(const QString& lastFolder, const QString& stem) {
    QString folder = lastFolder;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    // The Pictures location can itself be empty or absent on disk, so the same test runs again on
    // it.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // Both values go in through one arg call, so a "%2" inside stem is not replaced.
    return QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(stem, when));
}

QString lastFolder(const QString& kind) {
    return openSettings()->value(QStringLiteral("folders/") + kind).toString();
}

void rememberFolder(const QString& kind, const QString& path) {
    openSettings()->setValue(QStringLiteral("folders/") + kind, QFileInfo(path).absolutePath());
}

QString withPngSuffix(const QString& path) {
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".png") : path;
}

QString writeChosen(const QImage& picture, const QStringList& words, const QString& path) {
    // In lower case, so BILD.PNG takes the PNG branch too.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "png") {
        return inSwedish(recipe::writePng(picture, words, path));
    }
    if (!QImageWriter::supportedImageFormats().contains(suffix)) {
        return QStringLiteral("Kvirla kan inte skriva filer av typen .%1. Välj ett namn som "
                              "slutar på .png.")
            .arg(QString::fromLatin1(suffix));
    }
    // QSaveFile writes to a temporary file until commit, so the error returns below leave a file
    // already at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    QImageWriter writer(&file, suffix);
    if (writer.supportsOption(QImageIOHandler::Description)) {
        writer.setText(QString::fromLatin1(recipe::Key), recipe::text(words));
    }
    // Its pixels are sRGB, as every file of Kvirla's says: Qt's writers
    // embed the profile where their format has a place for one.
    QImage tagged = picture;
    // This only labels the copy and converts no pixel; the caller's image keeps its own colour
    // space.
    tagged.setColorSpace(QColorSpace(QColorSpace::SRgb));
    if (!writer.write(tagged)) {
        return writer.errorString();
    }
    return file.commit() ? QString() : file.errorString();
}

} // namespace kvirla
