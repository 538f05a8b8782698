#pragma once

#include "film_file.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

namespace kvirla {

// "Spara film…": the explorer's film drawn and written on worker threads,
// exactly as kvirla-render --film draws the same film file, while the window
// goes on being used. A progress dialog beside the window shows the frame,
// the time left and can cancel; a cancel leaves no video and no frame cut
// short.
class FilmSaving : public QObject {
    Q_OBJECT
public:
    struct Settings {
        int width = 1280;
        int height = 720;
        int fps = 30;
        int blur = 1;
        int quality = 80;
        // A video (.mp4, .webm, .gif), or numbered PNGs: a pattern with one
        // number in it, "folder/%05d.png".
        QString output;
    };
    using Asker = std::function<std::optional<Settings>()>;

    explicit FilmSaving(QWidget& parent);
    // A film still being drawn is cancelled and waited for.
    ~FilmSaving() override;

    // Tests answer without dialogs.
    void setAsker(Asker asker) { asker_ = std::move(asker); }

    // Asks how and where, then starts. Returns why it cannot start (in
    // Swedish), or an empty string.
    QString save(const film::FilmFile& file);
    // Starts drawing `file` as `settings` say.
    QString start(const film::FilmFile& file, const Settings& settings);

    bool busy() const { return running_ != nullptr; }
    void cancel();
    // Cancels a film being drawn and waits until it has stopped, with
    // nothing of it left behind; no `finished` is told.
    void stopNow();

signals:
    // The film was written, failed or was cancelled: `message` tells which.
    // `dull` are the frames (from 1) judged to show no attractor.
    void finished(bool written, const QString& message, const QList<std::uint64_t>& dull);

private:
    struct Running;
    void poll();

    QWidget& parent_;
    Asker asker_;
    std::unique_ptr<Running> running_;
    QProgressDialog* dialog_ = nullptr;
    QTimer timer_;
};

} // namespace kvirla
