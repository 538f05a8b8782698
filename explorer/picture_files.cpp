/*
 * Moves pictures between files and the document: an opened file becomes a new step of the
 * document, and a saved one marks its history clean. open() and save() do the work and answer with
 * a reason, empty when all went well. The two ask methods put a dialog in front of them and end
 * there when no path is given.
 */
#include "picture_files.h"

#include "explorer_files.h"
#include "live_picture.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace kvirla {

PictureFiles::PictureFiles(QWidget& window, ExplorationDocument& document, const LivePicture& live,
                           std::function<void(const QString&)> notice)
    : QObject(&window), window_(window), document_(document), live_(live),
      notice_(std::move(notice)) {}

QString PictureFiles::open(const QString& path) {
    OpenedPicture opened;
    // Everything read lands in `opened` first, so a file that fails leaves the document as it was.
    if (const QString why = openPicture(&window_, path, opened); !why.isEmpty()) {
        notice_(
            QStringLiteral("”%1” kan inte öppnas: %2").arg(QDir::toNativeSeparators(path), why));
        return why;
    }
    document_.takeMaker(opened.maker);
    notice_({});
    document_.change(opened.exploration, QFileInfo(path).fileName());
    // After change(), so that it speaks of the exploration just opened and not of the one before.
    document_.pictureSaved(); // as the file keeps it
    return {};
}

QString PictureFiles::save(const QString& path) {
    if (const QString why = whyNoPicture(); !why.isEmpty()) {
        return why;
    }
    // What the file says is what it holds: the counts of the last picture,
    // with the look as it is now.
    Exploration saved = document_.current();
    saved.look = document_.drawnLook();
    const QString why = writePicture(live_, saved, path);
    // A failed write marks nothing, so the work still counts as unsaved.
    if (why.isEmpty()) {
        document_.history().setClean();
        document_.pictureSaved(); // what is explored is kept in a file
    }
    return why;
}

void PictureFiles::askToOpen() {
    if (const QString path = askPictureToOpen(&window_); !path.isEmpty()) {
        open(path);
    }
}

void PictureFiles::askToSave() {
    // Asked before the dialog, so that nobody picks a name in vain; save() asks again, as it can
    // also be called directly.
    if (const QString why = whyNoPicture(); !why.isEmpty()) {
        notice_(QStringLiteral("Bilden kan inte sparas: %1").arg(why));
        return;
    }
    QString refusal;
    const QString path = askPictureToSave(&window_, refusal);
    // The two answers are taken apart: a refusal is told whether or not a path comes with it, and
    // an empty path then ends without touching the notice.
    if (!refusal.isEmpty()) {
        notice_(refusal);
    }
    if (path.isEmpty()) {
        return;
    }
    const QString why = save(path);
    notice_(why.isEmpty() ? QString() : QStringLiteral("Bilden kunde inte sparas: %1").arg(why));
}

QString PictureFiles::whyNoPicture() const {
    return live_.whyNoPicture(document_.current(), document_.stateGood());
}

QString droppedFile(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    // The count is tested first, so front() is not reached on an empty list. Two files, or one web
    // link, give an empty string.
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

} // namespace kvirla
