#pragma once

// The explorer's files: a picture Kvirla wrote, opened as an exploration or
// written with its recipe, and a film file opened or written; and the
// dialogs that ask for their names. Each returns why it failed, in Swedish,
// or an empty string.

#include "exploration_document.h"
#include "film_panel.h"
#include "poster_saving.h"

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace kvirla {

class LivePicture;

// A picture's recipe replayed, away from the window's thread, with a
// progress window over `parent`: the exploration it makes, and the state
// maker that has replayed its actions already.
struct OpenedPicture {
    Exploration exploration;
    ExplorationState maker;
};
QString openPicture(QWidget* parent, const QString& path, OpenedPicture& opened);

// Writes the live picture's last counts in `saved`'s look, with the recipe
// that makes them again.
QString writePicture(const LivePicture& live, const Exploration& saved, const QString& path);

// A film file's keyframes replayed away from the window's thread, with
// their count and "Avbryt": the film as the panel holds it, and each
// keyframe's engine state.
struct OpenedFilm {
    FilmDraft draft;
    std::vector<EngineState> states;
};
QString openFilmFile(QWidget* parent, const QString& path, OpenedFilm& opened);

// What a poster of the explorer is of: the state and actions explored, in
// `look` (the pattern's own colour where it names none), framed as the
// canvas of `canvas` pixels frames `view`; a quilt's cells as many across
// as the canvas shows.
PosterSaving::Subject posterSubject(const ExplorationDocument& document, PosterRequest look,
                                    const poster::View& view, QSize canvas, int cellsAcross);

// Writes `text` whole, or leaves the file as it was.
QString writeWhole(const QString& path, const std::string& text);

// The dialogs: the path chosen, or empty when none was. A picture's path
// ends in ".png" and a film's in ".kvfilm"; the folder is remembered.
QString askPictureToOpen(QWidget* parent);
// A name that says another format than PNG is refused: `refusal` says why.
QString askPictureToSave(QWidget* parent, QString& refusal);
QString askFilmToOpen(QWidget* parent);
QString askFilmToSave(QWidget* parent);

} // namespace kvirla
