#pragma once

#include "exploration_document.h"

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace kvirla {

class LivePicture;

// The explorer's picture files: a picture Kvirla wrote opened as a step of
// the document's undo, the live picture written with its recipe, and the
// dialogs that ask for their names. Each answer is told over the canvas.
class PictureFiles : public QObject {
    Q_OBJECT
public:
    PictureFiles(QWidget& window, ExplorationDocument& document, const LivePicture& live,
                 std::function<void(const QString&)> notice);

    // Opens a picture (a step of undo). A file that is not one is told
    // about, and nothing else changes. Returns why, as the window tells it.
    QString open(const QString& path);
    // Writes what the canvas shows, with its recipe. Returns why it failed:
    // also when the canvas holds no picture of the values as they are.
    QString save(const QString& path);
    void askToOpen();
    void askToSave();

private:
    // Why the canvas holds no picture of the values as they are, or empty.
    QString whyNoPicture() const;

    QWidget& window_;
    ExplorationDocument& document_;
    const LivePicture& live_;
    std::function<void(const QString&)> notice_;
};

// The one local file a drag carries, or empty.
QString droppedFile(const QMimeData& data);

} // namespace kvirla
