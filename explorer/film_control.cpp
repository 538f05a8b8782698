/*
 * Ties the film panel's signals to the document's undo history and to the canvas. A film edit is
 * pushed as a FilmChange built from the draft before it. A frame asked for goes through showFrame,
 * which replays the keyframes into preview_ if needed and puts the frame's exploration in the
 * document; the canvas's picture of it comes back through pictureOf, which marks the timeline.
 * preview_ has to be dropped whenever the film changes, or frames of the old film would be shown.
 */
#include "film_control.h"

#include "explorer_files.h"
#include "film_file.h"
#include "film_keys.h"
#include "film_saving.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kvirla {

namespace {

// A film file's frames are those of the tool's default size.
constexpr int FileWidth = 1280, FileHeight = 720;

} // namespace

FilmControl::FilmControl(QWidget& window, ExplorationDocument& document, FilmPanel& panel,
                         Host host)
    : QObject(&window), window_(window), document_(document), panel_(panel), host_(std::move(host)),
      saving_(new FilmSaving(window)) {
    connect(&panel_, &FilmPanel::addWanted, this, &FilmControl::addKeyframe);
    // The signal comes with the draft as it was before the edit, which is what the step of undo
    // needs to go back.
    connect(&panel_, &FilmPanel::edited, this,
            [this](const FilmDraft& before, const QString& what, int merge) {
                document_.history().push(new FilmChange(panel_, before, what, merge));
            });
    connect(&panel_, &FilmPanel::filmChanged, this, [this] {
        preview_.reset();
        document_.follow(std::nullopt); // its place may be another's now
    });
    connect(&panel_, &FilmPanel::frameWanted, this, &FilmControl::showFrame);
    // The index is checked since it comes from outside as a signed number. Following is switched
    // off before the canvas changes and on again after, so the change is never made while an
    // earlier keyframe is still followed. Index 0 is named "nyckelbild 1" in the history.
    connect(&panel_, &FilmPanel::keyWanted, this, [this](int index) {
        if (index >= 0 && std::size_t(index) < panel_.keys().size()) {
            document_.follow(std::nullopt);
            document_.change(panel_.keys()[std::size_t(index)].exploration,
                             QStringLiteral("nyckelbild %1").arg(index + 1));
            document_.follow(std::size_t(index));
        }
    });
    connect(&panel_, &FilmPanel::playingChanged, this, [this](bool playing) {
        // A preview plays at one point a pixel, so that frames follow quickly.
        if (playing) {
            detailBeforePlay_ = host_.detail();
            host_.setDetail(1);
        } else if (detailBeforePlay_ != 0) {
            host_.setDetail(std::exchange(detailBeforePlay_, 0));
        }
    });
    connect(&panel_, &FilmPanel::saveWanted, this, [this] {
        const QString why = saving_->save(panel_.filmFile(FileWidth, FileHeight));
        if (!why.isEmpty()) {
            host_.notice(QStringLiteral("Ingen film: %1").arg(why));
        }
    });
    connect(saving_, &FilmSaving::finished, this,
            [this](bool, const QString& message, const QList<std::uint64_t>& dull) {
                host_.notice(message);
                // The frames told here count from 1 and the panel's from 0: frame 1 marks place 0.
                // A 0 in the list would wrap round to a huge number.
                for (const std::uint64_t frame : dull) {
                    panel_.markFrame(frame - 1, FilmPanel::Mark::NoAttractor);
                }
            });
}

// Defined here since the header only declares Film, and the unique_ptr must see the whole type to
// delete it.
FilmControl::~FilmControl() = default;

// The replayed keyframes still hold the old exploration, so the next frame shown must replay them.
void FilmControl::setKey(std::size_t key, const Exploration& exploration) {
    panel_.setKey(key, exploration);
    preview_.reset();
}

std::optional<Exploration> FilmControl::key(std::size_t key) const {
    if (key < panel_.keys().size()) {
        return panel_.keys()[key].exploration;
    }
    return std::nullopt;
}

// The draft is taken before addKey, since afterwards the panel no longer holds the film that undo
// must bring back.
void FilmControl::addKeyframe() {
    document_.follow(std::nullopt);
    const FilmDraft before = panel_.draft();
    panel_.addKey(host_.canvasKey(), host_.canvasPicture());
    document_.history().push(
        new FilmChange(panel_, before, QStringLiteral("lägg till nyckelbild"), NoMerge));
}

// A film of fewer than two keyframes has nothing to move between, and shows nothing.
void FilmControl::showFrame(std::uint64_t frame) {
    if (panel_.keys().size() < 2) {
        return;
    }
    if (!preview_) {
        // The values of a frame do not depend on its size: the keyframes are
        // replayed once, at any size, until the film changes.
        auto film = std::make_unique<Film>();
        const film::FilmFile file = panel_.filmFile(64, 64);
        film->file = file;
        film->loop = file.loop;
        film->total = film::framesOf(file);
        film->last = film->total - 1;
        film->path = *file.path;
        film->ease = *file.ease;
        // preview_ is set only after the replay succeeds. A failure stops the playing and leaves
        // preview_ empty, so the next frame asked for tries again.
        if (const QString why = replayFilmKeys(file, {}, film->keys); !why.isEmpty()) {
            panel_.stopPlaying();
            host_.notice(QStringLiteral("Ingen film: %1.").arg(why));
            return;
        }
        preview_ = std::move(film);
    }
    // A frame past the end shows the last one: of 300 frames, asking for 500 gives 299, named
    // "bild 300".
    frame = std::min(frame, preview_->total - 1);
    document_.follow(std::nullopt);
    const Exploration shown = explorationOfFrame(*preview_, frameOf(*preview_, frame));
    if (shown == document_.current()) {
        panel_.frameDrawn(); // a frame that stands still is drawn already
    }
    document_.change(shown, QStringLiteral("bild %1 i filmen").arg(frame + 1), FilmFrameMerge);
    // Pairs the frame with its exploration, by which pictureOf finds the frame again when a
    // picture arrives.
    document_.showFrame(frame, shown);
}

// A picture of any other exploration than the frame shown is ignored. Failure counts at once, even
// in an unfinished picture, and goes before settling; settling counts only when the picture is
// finished.
void FilmControl::pictureOf(const Exploration& drawn, bool finished, bool failed, bool settled) {
    const std::optional<std::uint64_t> frame = document_.frameOf(drawn);
    if (!frame) {
        return;
    }
    if (finished) {
        panel_.frameDrawn();
    }
    // A preview tells which frames show no attractor.
    if (failed) {
        panel_.markFrame(*frame, FilmPanel::Mark::Escapes);
    } else if (finished && settled) {
        panel_.markFrame(*frame, FilmPanel::Mark::Settles);
    }
}

// A file that cannot be opened leaves the panel, the history and the canvas as they were. The
// explorations are copied out for the thumbnails before the draft is moved into the panel.
QString FilmControl::open(const QString& path) {
    OpenedFilm opened;
    if (const QString why = openFilmFile(&window_, path, opened); !why.isEmpty()) {
        host_.notice(QStringLiteral("Filmen ”%1” kan inte öppnas: %2")
                         .arg(QDir::toNativeSeparators(path), why));
        return why;
    }
    host_.notice({});
    document_.follow(std::nullopt);
    std::vector<Exploration> looks;
    for (const FilmKey& key : opened.draft.keys) {
        looks.push_back(key.exploration);
    }
    const FilmDraft before = panel_.draft();
    panel_.setFilm(std::move(opened.draft));
    panel_.showStart();
    // One step of undo: the film and the canvas on its first keyframe.
    const QString name = QFileInfo(path).fileName();
    // Every push until endMacro becomes part of one step, so nothing between the two may return
    // early.
    document_.history().beginMacro(name);
    document_.history().push(new FilmChange(panel_, before, name, NoMerge));
    // A film opened since takes no others' pictures.
    const std::uint64_t number = ++opened_;
    const QSize size = host_.canvasSize();
    drawThumbnailsAway(std::move(opened.states), std::move(looks),
                       size.isEmpty() ? QSize(320, 240) : size, this,
                       [this, number](std::size_t key, const QImage& thumbnail) {
                           if (opened_ == number) {
                               panel_.setThumbnail(key, thumbnail);
                           }
                       });
    host_.showPanel();
    if (!panel_.keys().empty()) {
        document_.change(panel_.keys().front().exploration, name);
    }
    document_.history().endMacro();
    document_.filmSaved(text()); // as the file keeps it
    return {};
}

// The same text is written and then noted as saved, and only after the write succeeded, so a
// failed write leaves the film counted as it was. The reason is only returned; askToSave tells it
// in the window.
QString FilmControl::save(const QString& path) {
    if (panel_.keys().empty()) {
        return QStringLiteral("filmen har inga nyckelbilder");
    }
    const std::string kept = text();
    if (const QString why = writeWhole(path, kept); !why.isEmpty()) {
        return why;
    }
    document_.filmSaved(kept);
    return {};
}

// The returned reason can be dropped, since open has already told it in the window.
void FilmControl::askToOpen() {
    if (const QString path = askFilmToOpen(&window_); !path.isEmpty()) {
        open(path);
    }
}

void FilmControl::askToSave() {
    const QString path = askFilmToSave(&window_);
    if (path.isEmpty()) {
        return;
    }
    if (const QString why = save(path); !why.isEmpty()) {
        host_.notice(QStringLiteral("Filmfilen sparades inte: %1").arg(why));
    }
}

// Also the measure of unsaved work: open and save hand this text to the document, and
// ExplorerWindow compares the present one with it. Both must therefore be written at the same
// frame size.
std::string FilmControl::text() const {
    return panel_.keys().empty() ? std::string()
                                 : film::filmFileText(panel_.filmFile(FileWidth, FileHeight));
}

void FilmControl::endWork() {
    saving_->stopNow();
}

} // namespace kvirla
