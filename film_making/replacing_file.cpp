/*
 * Puts a finished file under its target name in one step. fileBeside opens a temporary file in the
 * target's folder, the caller fills it, and putInPlace syncs and renames it; writePngReplacing
 * runs the three in that order. An error at any step comes back as a Message, and a true Message
 * means failure.
 */
#include "replacing_file.h"

#include "recipe.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace kvirla {

namespace {

// Must run before another call can change errno.
Message systemError() {
    return Message::text(QString::fromLocal8Bit(std::strerror(errno)).toStdString());
}

} // namespace

std::unique_ptr<QTemporaryFile> fileBeside(const QString& target, Message& why) {
    const QFileInfo info(target);
    // For film.mp4 the template is .film.mp4.XXXXXX.part; the shared folder keeps the later rename
    // within one directory.
    auto file = std::make_unique<QTemporaryFile>(
        info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    if (!file->open()) {
        why = Message::text(file->errorString().toStdString());
        return nullptr;
    }
    return file;
}

Message putInPlace(QTemporaryFile& file, const QString& target) {
    // A temporary file is made private; what is put in place is shared as
    // any file the user writes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Qt's own buffer has to reach the descriptor first, since fsync below sees nothing still held
    // in it.
    if (!file.flush()) {
        return Message::text(file.errorString().toStdString());
    }
    // A umask of 022 gives mode 0644. Syncing before the rename keeps the target's name off data
    // not yet on disk.
    if (::fchmod(file.handle(), 0666 & ~mask) != 0 || ::fsync(file.handle()) != 0) {
        return systemError();
    }
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        return systemError();
    }
    // Every earlier return leaves auto-removal on.
    file.setAutoRemove(false);
    return {};
}

QString fileKey(const QString& path) {
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        return QStringLiteral("file %1:%2").arg(info.st_dev).arg(info.st_ino);
    }
    QFileInfo at(path);
    // A link to a file not there yet is where that file would be made.
    for (int links = 0; at.isSymLink() && links < 40; ++links) {
        // The limit of 40 ends a circle of links.
        at = QFileInfo(at.symLinkTarget());
    }
    // Empty when the folder does not exist; the absolute path then serves as it is.
    const QString folder = QFileInfo(at.absolutePath()).canonicalFilePath();
    return QStringLiteral("path ") +
           (folder.isEmpty() ? at.absoluteFilePath() : folder + QLatin1Char('/') + at.fileName());
}

Message writePngReplacing(const image_files::Pixels& picture, const QStringList& words,
                          const QString& target, int dotsPerInch) {
    Message why;
    const std::unique_ptr<QTemporaryFile> file = fileBeside(target, why);
    if (!file) {
        return why;
    }
    why = recipe::writePng(picture, words, *file, {}, 0, dotsPerInch);
    if (!why) {
        why = putInPlace(*file, target);
    }
    return why;
}

} // namespace kvirla
