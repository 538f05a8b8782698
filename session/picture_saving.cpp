/*
 * Asks for a path, writes the window's picture there with the session's words, and shows a message
 * box when the write reports a reason for failing. The window's save request and direct calls both
 * run save().
 */
#include "picture_saving.h"

#include "main_window.h"
#include "save_path.h"
#include "session_record.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kvirla {

// The window is the Qt parent and deletes this object; the record is only referenced, so it must
// outlive the last save.
PictureSaving::PictureSaving(TFormen& window, const SessionRecord& record)
    : QObject(&window), window_(window), record_(record) {
    chooser_ = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(&window_, QStringLiteral("Spara bild"), proposed,
                                            QStringLiteral("PNG-bilder (*.png)"));
    };
    connect(&window, &TFormen::savePictureRequested, this, &PictureSaving::save);
}

void PictureSaving::save() {
    const QString kind = QStringLiteral("pictures");
    QString path = chooser_(proposedSavePath(lastFolder(kind), QStringLiteral("kvirla")));
    if (path.isEmpty()) {
        return;
    }
    path = withPngSuffix(path);
    // Done before the write, so a failed save has passed on its path too.
    rememberFolder(kind, path);
    const QString why = writeChosen(window_.picture(), record_.words(), path);
    if (!why.isEmpty()) {
        QMessageBox::critical(&window_, QStringLiteral("Kvirla"),
                              QStringLiteral("Bilden kunde inte sparas i\n%1\n\n%2")
                                  .arg(QDir::toNativeSeparators(path), why));
    }
}

} // namespace kvirla
