/*
 * Opens and writes the explorer's pictures and films, and asks for their paths. Opening replays
 * the recipe or the keyframes under runAway, then fills the caller's struct with the result and
 * with the engine states already reached, so that they need not be replayed again. Writing goes
 * the other way, pairing the image of the last counts with the words that make it again. The
 * dialogs only choose paths and remember folders; they touch no file contents.
 */
#include "explorer_files.h"

#include "film_keys.h"
#include "image_pixels.h"
#include "live_picture.h"
#include "messages.h"
#include "quilt_layout.h"
#include "recipe.h"
#include "replay.h"
#include "replay_away.h"
#include "save_path.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace kvirla {

QString openPicture(QWidget* parent, const QString& path, OpenedPicture& opened) {
    // The replay runs away from the window's thread, which goes on
    // answering; a recipe whose plot runs would take minutes is refused
    // before they begin.
    ReplayedState replayed;
    Message why;
    const bool whole =
        runAway(parent, QStringLiteral("Öppnar ”%1”…").arg(QFileInfo(path).fileName()),
                [&](AwayProgress& progress) {
                    why = replayPicture(
                        path, {}, replayed,
                        ReplayLimits{.maxSteps = WindowReplaySteps, .stop = &progress.stop});
                });
    // Asked before why, so a cancelled run is reported as cancelled whatever message the replay
    // left.
    if (!whole) {
        return QStringLiteral("avbröts");
    }
    if (why) {
        return inSwedish(why);
    }
    Exploration& next = opened.exploration;
    next.actions = replayed.actions;
    next.look = replayed.request.wanted ? replayed.request : defaultLook();
    // Cleared in the exploration's copy only; the test of the framing below still reads the flag
    // from replayed.
    next.look.wanted = false;
    // Any other framing leaves view as it was, which in a fresh OpenedPicture is none: the orbit
    // fitted.
    if (replayed.request.wanted && replayed.request.options.frame == poster::Framing::View) {
        next.view = replayed.request.options.view;
    }
    // The replay is done once: the values are checked on its state, and the
    // change made next finds it in the maker.
    EngineState check;
    // Must come before make, which would otherwise replay the actions here in the caller's thread.
    // The state put in check is dropped; only the refusal and the maker are kept.
    opened.maker.take(replayed);
    return inSwedish(opened.maker.make(next, check));
}

QString writePicture(const LivePicture& live, const Exploration& saved, const QString& path) {
    // A quilt's picture is its cell repeated as the canvas shows it.
    const poster::Options layout = live.laidOut(saved.look.options);
    const QImage image = live.pictureIn(saved.look.options);
    // The plane's picture takes its size from the counts, which must therefore exist. A quilt
    // takes the size of the repeated image and adds the cell's: 1200 x 800 pixels with a cell 300
    // wide. The view written is the one shown, even where the exploration leaves it to the fit.
    const QStringList words =
        layout.cell == poster::QuiltCell::None
            ? recipeWords(saved, live.densities()->width, live.densities()->height, live.points(),
                          live.shownView())
            : recipeWords(saved, image.width(), image.height(), live.points(), live.shownView(),
                          layout.cellSide);
    return inSwedish(recipe::writePng(image, words, path));
}

QString openFilmFile(QWidget* parent, const QString& path, OpenedFilm& opened) {
    film::FilmFile file;
    const Message unread = readFilmFile(path, file);
    QString why = inSwedish(unread);
    std::vector<FilmKey> keys;
    // An unreadable file skips the replay and its progress window, and falls through to the return
    // of why.
    if (!unread) {
        // The keyframes are replayed away from the window's thread, which
        // goes on answering, with their count and "Avbryt".
        const QDir folder = QFileInfo(path).absoluteDir();
        const bool whole = runAway(parent,
                                   QStringLiteral("Öppnar filmen ”%1”: nyckelbilderna spelas upp…")
                                       .arg(QFileInfo(path).fileName()),
                                   [&](AwayProgress& progress) {
                                       // Set before the replay starts counting in progress.done,
                                       // so the count has something to be measured against.
                                       progress.total = int(file.keys.size());
                                       why = keysOfFilmFile(file, folder, keys, opened.states,
                                                            &progress.stop, &progress.done);
                                   });
        if (!whole) {
            return QStringLiteral("avbröts");
        }
    }
    if (!why.isEmpty()) {
        return why;
    }
    // Reached only on success, so a failure leaves draft untouched. A file that names no path gets
    // a linear one for two keyframes and a smooth one from three. The count is read from file.keys
    // because keys is moved away in this same initialiser.
    opened.draft = FilmDraft{
        std::move(keys), file.loop,
        file.path.value_or(file.keys.size() >= 3 ? film::Path::Smooth : film::Path::Linear),
        file.ease.value_or(film::Ease::Linear)};
    return {};
}

PosterSaving::Subject posterSubject(const ExplorationDocument& document, PosterRequest look,
                                    const poster::View& view, QSize canvas, int cellsAcross) {
    // The view is fixed as given, so the poster frames what the canvas shows and is not fitted
    // anew.
    look.options.frame = poster::Framing::View;
    look.options.view = view;
    // The caller passes the look as drawn, whose colour is already the pattern's own; here it is
    // also written down as the look's colour.
    if (!look.options.gradient && !look.colourNamed()) {
        look.colourRgb = look.options.colour;
    }
    const EngineState& state = document.state();
    // The shape goes as height over width: a canvas of 1600 x 900 gives 0.5625. The max keeps a
    // canvas of no width from dividing by zero. Cells across are 0 for a pattern that is no quilt.
    return PosterSaving::Subject{state,
                                 document.current().actions + document.current().values,
                                 look.options.colour,
                                 look,
                                 double(canvas.height()) / std::max(1, canvas.width()),
                                 poster::cellOf(state) == poster::QuiltCell::None ? 0
                                                                                  : cellsAcross};
}

QString writeWhole(const QString& path, const std::string& text) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return out.errorString();
    }
    // The result needs no test: QSaveFile remembers a failed write, and commit then returns false
    // and discards the temporary file. The old file is replaced only by a commit that succeeds.
    out.write(text.data(), qint64(text.size()));
    if (!out.commit()) {
        return out.errorString();
    }
    return {};
}

namespace {

// Names the remembered folders go under, kept apart so that saving a film does not move where
// pictures are looked for.
const QString Pictures = QStringLiteral("pictures");
const QString Films = QStringLiteral("films");

} // namespace

QString askPictureToOpen(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Öppna"), lastFolder(Pictures),
                                        QStringLiteral("PNG-bilder (*.png)"));
}

QString askPictureToSave(QWidget* parent, QString& refusal) {
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Spara bild"),
        proposedSavePath(lastFolder(Pictures), QStringLiteral("kvirla-utforskad")),
        QStringLiteral("PNG-bilder (*.png)"));
    if (path.isEmpty()) {
        return {};
    }
    path = withPngSuffix(path);
    rememberFolder(Pictures, path);
    // Tested after withPngSuffix, so only a name that still ends otherwise is refused; BILD.PNG
    // passes. An empty return thus means either cancelled, with refusal untouched, or refused,
    // with refusal set. The folder is remembered in both the accepted and the refused case.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("png")) {
        refusal = QStringLiteral("Utforskarens bild sparas som PNG, med sitt recept. Välj ett "
                                 "namn som slutar på .png i stället för %1")
                      .arg(QDir::toNativeSeparators(path));
        return {};
    }
    return path;
}

QString askFilmToOpen(QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Öppna film"), lastFolder(Films),
                                     QStringLiteral("Filmfiler (*.kvfilm)"));
    if (!path.isEmpty()) {
        rememberFolder(Films, path);
    }
    return path;
}

QString askFilmToSave(QWidget* parent) {
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Spara filmfil"),
        QDir(lastFolder(Films)).filePath(QStringLiteral("kvirla.kvfilm")),
        QStringLiteral("Filmfiler (*.kvfilm)"));
    if (path.isEmpty()) {
        return {};
    }
    // Appended, never exchanged: "resa" becomes "resa.kvfilm" and "resa.txt" becomes
    // "resa.txt.kvfilm".
    if (!path.endsWith(QLatin1String(".kvfilm"))) {
        path += QStringLiteral(".kvfilm");
    }
    rememberFolder(Films, path);
    return path;
}

} // namespace kvirla
