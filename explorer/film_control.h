#pragma once

#include "exploration_document.h"
#include "film_panel.h"

#include <QObject>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace kvirla {

class FilmSaving;
struct Film;

// The explorer's film: its panel's keyframes made, edited and played as
// steps of the document's undo, a frame shown on the canvas, the film file
// opened and saved, and the film drawn to a file.
class FilmControl : public QObject {
    Q_OBJECT
public:
    // What the film asks of the window round it.
    struct Host {
        // A line told over the canvas; empty: none.
        std::function<void(const QString&)> notice;
        // The canvas as a keyframe: its exploration as drawn, and its picture.
        std::function<FilmKey()> canvasKey;
        std::function<QImage()> canvasPicture;
        // The canvas's size, for the thumbnails of an opened film.
        std::function<QSize()> canvasSize;
        // The points a pixel the canvas is drawn to, and a new one.
        std::function<std::uint64_t()> detail;
        std::function<void(std::uint64_t)> setDetail;
        // Brings the film's panel in front.
        std::function<void()> showPanel;
    };

    FilmControl(QWidget& window, ExplorationDocument& document, FilmPanel& panel, Host host);
    ~FilmControl() override;

    FilmSaving& saving() { return *saving_; }

    // A step of undo gives keyframe `key` an exploration.
    void setKey(std::size_t key, const Exploration& exploration);
    // Keyframe `key`'s exploration, or none.
    std::optional<Exploration> key(std::size_t key) const;

    // Opens a film file into the panel, as one step of undo. Returns why
    // not, as the window tells it.
    QString open(const QString& path);
    // Writes the panel's film as a film file. Returns why not.
    QString save(const QString& path);
    void askToOpen();
    void askToSave();
    // The film file's text of the panel's film; empty for no keyframes.
    std::string text() const;
    // The program ends: a film being drawn is stopped, and leaves no file.
    void endWork();

    // A picture of the canvas came: if it is of the frame shown, the
    // timeline marks a frame that shows no attractor.
    void pictureOf(const Exploration& drawn, bool finished, bool failed, bool settled);

private:
    void addKeyframe();
    void showFrame(std::uint64_t frame);

    QWidget& window_;
    ExplorationDocument& document_;
    FilmPanel& panel_;
    Host host_;
    FilmSaving* saving_;
    // The keyframes replayed for the preview, made again when the film
    // changes.
    std::unique_ptr<Film> preview_;
    std::uint64_t opened_ = 0;           // films opened: a later one takes no earlier's pictures
    std::uint64_t detailBeforePlay_ = 0; // the canvas's detail while a preview plays
};

} // namespace kvirla
