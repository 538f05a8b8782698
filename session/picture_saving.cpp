#include "picture_saving.h"

#include "main_window.h"
#include "recipe.h"
#include "session_record.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace kvirla {

PictureSaving::PictureSaving(TFormen& window, const SessionRecord& record)
    : QObject(&window), window_(window), record_(record) {
    chooser_ = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(&window_, QStringLiteral("Spara bild"), proposed,
                                            QStringLiteral("PNG-bilder (*.png)"));
    };
    connect(&window, &TFormen::savePictureRequested, this, &PictureSaving::save);
}

QString PictureSaving::proposedPath() const {
    QString folder = lastFolder_;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    const QString name =
        QStringLiteral("kvirla-%1.png")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    return QDir(folder).filePath(name);
}

void PictureSaving::save() {
    QString path = chooser_(proposedPath());
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".png");
    }
    lastFolder_ = QFileInfo(path).absolutePath();
    const QString why = recipe::writePng(window_.picture(), record_.words(), path);
    if (!why.isEmpty()) {
        QMessageBox::critical(&window_, QStringLiteral("Kvirla"),
                              QStringLiteral("Bilden kunde inte sparas i\n%1\n\n%2")
                                  .arg(QDir::toNativeSeparators(path), why));
    }
}

} // namespace kvirla
