/*
 * Holds the film as keyframes in keys_ plus the state of the loop, path and ease widgets, and
 * shows it as a timeline, two spacing fields and a scrubber. A user's edit passes through the same
 * steps: the film as it was is kept in a FilmDraft, the film changes, changed() forgets the marks,
 * redraws and emits filmChanged, and edited hands the draft over for undo. showKeys() rebuilds the
 * timeline from keys_ each time. Playing moves the scrubber from a timer and waits for
 * frameDrawn() between frames. Code that sets the loop, path, ease or spacing widgets blocks their
 * signals first, since their handlers report edits.
 */
#include "film_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kvirla {

namespace {

// Side of a keyframe's icon in pixels. showKeys() scales pictures to fit it, and the timeline's
// least height follows from it: 64 * 2 + 24 = 152, two rows of icons with some room.
constexpr int Thumb = 64;
// The items carry their keyframe's place in keys_ before a drag, so that
// the order the user dropped them in can be read back.
constexpr int KeyRole = Qt::UserRole + 1;

} // namespace

FilmPanel::FilmPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    timeline_ = new QListWidget;
    timeline_->setObjectName(QStringLiteral("Timeline"));
    timeline_->setAccessibleName(QStringLiteral("Nyckelbilder"));
    // In order, left to right: a drag moves a keyframe to another place in
    // the film (a list, not icons placed freely).
    timeline_->setViewMode(QListView::ListMode);
    timeline_->setFlow(QListView::LeftToRight);
    timeline_->setWrapping(true);
    timeline_->setSpacing(4);
    timeline_->setIconSize(QSize(Thumb, Thumb));
    timeline_->setDragDropMode(QAbstractItemView::InternalMove);
    timeline_->setDefaultDropAction(Qt::MoveAction);
    timeline_->setSelectionMode(QAbstractItemView::SingleSelection);
    timeline_->setMinimumHeight(Thumb * 2 + 24);
    layout->addWidget(timeline_, 1);
    // The drop moves the items, not keys_; keysMoved() then brings keys_ into the same order.
    connect(timeline_->model(), &QAbstractItemModel::rowsMoved, this, &FilmPanel::keysMoved);
    connect(timeline_, &QListWidget::currentRowChanged, this, [this] { showChosen(); });
    // A click asks the window for the keyframe even when it is the current one already. A current
    // row set from code passes through currentRowChanged instead, which refreshes the spacing
    // fields and asks for nothing.
    connect(timeline_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit keyWanted(timeline_->row(item)); });

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("Lägg till &nyckelbild"));
    add_->setObjectName(QStringLiteral("AddKey"));
    add_->setToolTip(QStringLiteral("Tar med värdena, utsnittet och utseendet som de är nu."));
    remove_ = new QPushButton(QStringLiteral("Ta b&ort"));
    remove_->setObjectName(QStringLiteral("RemoveKey"));
    buttons->addWidget(add_);
    buttons->addWidget(remove_);
    layout->addLayout(buttons);
    connect(add_, &QPushButton::clicked, this, &FilmPanel::addWanted);
    connect(remove_, &QPushButton::clicked, this, [this] {
        const int row = chosen();
        if (row < 0) {
            return;
        }
        // Taken before the erase, since draft() copies keys_ as it stands.
        const FilmDraft before = draft();
        keys_.erase(keys_.begin() + row);
        changed();
        // The keyframe that moved into the gap becomes the chosen one, or the new last one: with
        // three keyframes, removing row 2 gives min(2, 1) = 1. Removing the sole keyframe gives
        // -1, none chosen.
        timeline_->setCurrentRow(std::min(row, int(keys_.size()) - 1));
        emit edited(before, QStringLiteral("ta bort nyckelbild %1").arg(row + 1), -1);
    });

    auto* form = new QFormLayout;
    frames_ = new QSpinBox;
    frames_->setObjectName(QStringLiteral("KeyFrames"));
    frames_->setRange(1, 100000);
    frames_->setToolTip(
        QStringLiteral("Bilderna från denna nyckelbild till nästa, dess egen med."));
    hold_ = new QSpinBox;
    hold_->setObjectName(QStringLiteral("KeyHold"));
    hold_->setRange(0, 100000);
    hold_->setToolTip(QStringLiteral("Bilderna som filmen står stilla på nyckelbilden."));
    auto* framesLabel = new QLabel(QStringLiteral("&Bilder till nästa:"));
    framesLabel->setBuddy(frames_);
    auto* holdLabel = new QLabel(QStringLiteral("&Håll kvar:"));
    holdLabel->setBuddy(hold_);
    form->addRow(framesLabel, frames_);
    form->addRow(holdLabel, hold_);
    layout->addLayout(form);
    // Shared by both spin boxes. It writes both fields to the chosen keyframe; `hold` just picks
    // the undo text and the merge number.
    const auto spaced = [this](bool hold) {
        const int row = chosen();
        if (row < 0) {
            return;
        }
        const FilmDraft before = draft();
        FilmKey& key = keys_[std::size_t(row)];
        // Values equal to the keyframe's own leave the film alone, so that no empty step of undo
        // is sent and the preview's marks stay.
        if (key.frames == std::uint64_t(frames_->value()) &&
            key.hold == std::uint64_t(hold_->value())) {
            return;
        }
        key.frames = std::uint64_t(frames_->value());
        key.hold = std::uint64_t(hold_->value());
        changed();
        // The steps of a spin box on one keyframe are one step of undo.
        emit edited(before,
                    (hold ? QStringLiteral("håll kvar på nyckelbild %1")
                          : QStringLiteral("bilder efter nyckelbild %1"))
                        .arg(row + 1),
                    2 * row + (hold ? 1 : 0));
    };
    connect(frames_, &QSpinBox::valueChanged, this, [spaced] { spaced(false); });
    connect(hold_, &QSpinBox::valueChanged, this, [spaced] { spaced(true); });

    loop_ = new QCheckBox(QStringLiteral("&Slut på början"));
    loop_->setObjectName(QStringLiteral("Loop"));
    loop_->setToolTip(
        QStringLiteral("Filmen går från sista nyckelbilden tillbaka till den första och kan "
                       "spelas runt utan skarv."));
    layout->addWidget(loop_);
    connect(loop_, &QCheckBox::toggled, this, [this](bool on) {
        FilmDraft before = draft();
        // The box has already switched when this runs, so draft() reads the new state; the old one
        // is its opposite and is put back by hand. The path and ease handlers below do the same.
        before.loop = !on;
        changed();
        emit edited(before, QStringLiteral("slut på början"), -1);
    });

    // How the values travel: the smooth path through every keyframe, or
    // straight lines from each to the next; and whether they ease out of
    // and into each keyframe.
    path_ = new QComboBox;
    path_->setObjectName(QStringLiteral("Path"));
    path_->addItem(QStringLiteral("Mjuk genom alla nyckelbilder"));
    path_->addItem(QStringLiteral("Rak från nyckelbild till nyckelbild"));
    auto* pathLabel = new QLabel(QStringLiteral("Vä&g:"));
    pathLabel->setBuddy(path_);
    auto* way = new QFormLayout;
    way->addRow(pathLabel, path_);
    layout->addLayout(way);
    connect(path_, &QComboBox::currentIndexChanged, this, [this](int index) {
        FilmDraft before = draft();
        // With two entries, the one left is the one not chosen now: index 0 (smooth) was reached
        // from the straight path, index 1 from the smooth one.
        before.path = index == 0 ? film::Path::Linear : film::Path::Smooth;
        changed();
        emit edited(before, QStringLiteral("väg"), -1);
    });
    ease_ = new QCheckBox(QStringLiteral("&Lugnt vid nyckelbilderna"));
    ease_->setObjectName(QStringLiteral("Ease"));
    ease_->setToolTip(
        QStringLiteral("Filmen saktar in mot varje nyckelbild och tar fart från den."));
    layout->addWidget(ease_);
    connect(ease_, &QCheckBox::toggled, this, [this](bool on) {
        FilmDraft before = draft();
        before.ease = on ? film::Ease::Linear : film::Ease::Smooth;
        changed();
        emit edited(before, QStringLiteral("lugnt vid nyckelbilderna"), -1);
    });

    scrubber_ = new QSlider(Qt::Horizontal);
    scrubber_->setObjectName(QStringLiteral("Scrubber"));
    scrubber_->setAccessibleName(QStringLiteral("Bild i filmen"));
    place_ = new QLabel;
    place_->setObjectName(QStringLiteral("FramePlace"));
    layout->addWidget(scrubber_);
    layout->addWidget(place_);
    // The user's drags, setFrame() and the player all end here, so one handler keeps the label
    // right and asks the window for the frame.
    connect(scrubber_, &QSlider::valueChanged, this, [this](int value) {
        showFrames();
        emit frameWanted(std::uint64_t(value));
    });

    auto* run = new QHBoxLayout;
    play_ = new QPushButton(QStringLiteral("S&pela"));
    play_->setObjectName(QStringLiteral("Play"));
    play_->setCheckable(true);
    save_ = new QPushButton(QStringLiteral("Spara &film…"));
    save_->setObjectName(QStringLiteral("SaveFilm"));
    run->addWidget(play_);
    run->addWidget(save_);
    layout->addLayout(run);
    player_ = new QTimer(this);
    player_->setInterval(100); // ten frames a second of preview
    connect(player_, &QTimer::timeout, this, &FilmPanel::step);
    connect(play_, &QPushButton::toggled, this, [this](bool on) {
        // The button says what a press does now.
        play_->setText(on ? QStringLiteral("Sto&ppa") : QStringLiteral("S&pela"));
        if (on) {
            // A film may have been stopped while its last frame was still awaited. Without this,
            // step() would wait at the first tick for a drawing that may never be reported.
            frameDrawn_ = true;
            player_->start();
        } else {
            player_->stop();
        }
        emit playingChanged(on);
    });
    connect(save_, &QPushButton::clicked, this, &FilmPanel::saveWanted);

    // Last, as it sets widgets made all through the constructor. With no keyframes it leaves
    // remove, save, play, the scrubber and the spacing fields disabled.
    showKeys();
}

bool FilmPanel::loop() const {
    return loop_->isChecked();
}

// Loop, path and ease have no fields of their own in the panel: the widgets are their storage. A
// draft is a full copy, so later edits of keys_ do not reach it.
FilmDraft FilmPanel::draft() const {
    return FilmDraft{keys_, loop(),
                     path_->currentIndex() == 0 ? film::Path::Smooth : film::Path::Linear,
                     ease_->isChecked() ? film::Ease::Smooth : film::Ease::Linear};
}

// Used for a film that comes from outside the panel's own controls. It emits filmChanged through
// changed() but not edited, so putting back an earlier draft does not itself count as a new edit.
void FilmPanel::setFilm(FilmDraft film) {
    stopPlaying();
    // With no row chosen, the first keyframe is aimed at.
    const int row = std::max(timeline_->currentRow(), 0);
    keys_ = std::move(film.keys);
    // Keyframes that bring a picture number keep it and find their thumbnail again; those with 0
    // get a new number, which has no thumbnail until setThumbnail() gives one.
    for (FilmKey& key : keys_) {
        placePicture(key);
    }
    {
        // Without the blockers, each widget that changes would run its handler and emit edited
        // with a draft mixed from the new keyframes and the old settings.
        const QSignalBlocker quietLoop(loop_);
        const QSignalBlocker quietPath(path_);
        const QSignalBlocker quietEase(ease_);
        loop_->setChecked(film.loop);
        path_->setCurrentIndex(film.path == film::Path::Smooth ? 0 : 1);
        ease_->setChecked(film.ease == film::Ease::Smooth);
    }
    changed();
    // Keeps the row within the new film: row 4 chosen and three keyframes coming in gives row 2.
    timeline_->setCurrentRow(keys_.empty() ? -1 : std::min(row, int(keys_.size()) - 1));
}

void FilmPanel::placePicture(FilmKey& key) {
    if (key.picture == 0) {
        // Incremented before use, so the first number is 1 and 0 stays free to mean none. Numbers
        // are not used again when a keyframe is removed; a reused one would show another
        // keyframe's picture after undo.
        key.picture = ++lastPicture_;
    }
}

// Emits filmChanged but not edited, so a caller that wants the addition undone has to take its own
// draft() beforehand.
void FilmPanel::addKey(FilmKey key, const QImage& thumbnail) {
    placePicture(key);
    thumbnails_[key.picture] = thumbnail;
    // With row 1 of four keyframes chosen, the new one goes in at 2; with none chosen it goes in
    // at 4, the end.
    const int row = chosen() < 0 ? int(keys_.size()) : chosen() + 1;
    keys_.insert(keys_.begin() + row, std::move(key));
    changed();
    // After changed(), because the row does not exist in the list until showKeys() has rebuilt it.
    timeline_->setCurrentRow(row);
}

// Clears the marks itself in place of calling changed(), since filmChanged stands for changes of
// order or spacing. An index past the end is ignored, here and in setThumbnail().
void FilmPanel::setKey(std::size_t index, const Exploration& exploration) {
    if (index < keys_.size()) {
        keys_[index].exploration = exploration;
        marks_.clear(); // the frames about it are others now
        showKeys();
    }
}

void FilmPanel::setThumbnail(std::size_t index, const QImage& picture) {
    if (index < keys_.size()) {
        thumbnails_[keys_[index].picture] = picture;
        showKeys();
    }
}

QImage FilmPanel::thumbnail(std::size_t index) const {
    if (index < keys_.size()) {
        if (const auto it = thumbnails_.find(keys_[index].picture); it != thumbnails_.end()) {
            return it->second;
        }
    }
    return {};
}

void FilmPanel::markFrame(std::uint64_t frame, Mark mark) {
    // emplace() leaves a mark already there untouched and returns it. The timeline, costly to
    // rebuild, is then redrawn just when the frame is new or its mark differs.
    const auto [at, fresh] = marks_.emplace(frame, mark);
    if (fresh || at->second != mark) {
        at->second = mark;
        showKeys();
    }
}

// Marks are keyed by frame number, and an edit can give a number to another moment of the film, so
// they go before the timeline is redrawn. Call it after keys_ or the widgets hold the new film.
void FilmPanel::changed() {
    marks_.clear();
    showKeys();
    emit filmChanged();
}

// The film without its recipes, enough to count frames and to find the keyframe a frame leaves
// from. It is built at each refresh of the labels, where filmFile() would compose every recipe for
// nothing.
film::FilmFile FilmPanel::spacing() const {
    film::FilmFile file;
    file.loop = loop();
    for (const FilmKey& key : keys_) {
        file.keys.push_back(film::KeyLine{key.frames, key.hold, {}, {}});
    }
    return file;
}

film::FilmFile FilmPanel::filmFile(int width, int height) const {
    film::FilmFile file;
    const FilmDraft way = draft();
    file.loop = way.loop;
    file.path = way.path;
    file.ease = way.ease;
    for (const FilmKey& key : keys_) {
        film::KeyLine line;
        line.frames = key.frames;
        line.hold = key.hold;
        // A keyframe without a view of its own is written with the default one.
        const poster::View view = key.exploration.view.value_or(poster::View{});
        for (const QString& word : recipeWords(key.exploration, width, height, 0, view)) {
            line.recipe.push_back(word.toStdString());
        }
        file.keys.push_back(std::move(line));
    }
    return file;
}

std::uint64_t FilmPanel::frameCount() const {
    // An empty film is answered here, without asking framesOf().
    return keys_.empty() ? 0 : film::framesOf(spacing());
}

std::uint64_t FilmPanel::frame() const {
    return std::uint64_t(std::max(scrubber_->value(), 0));
}

// The slider keeps the value within its range and signals a change of value alone: asking for the
// frame it stands on already emits no frameWanted.
void FilmPanel::setFrame(std::uint64_t frame) {
    scrubber_->setValue(int(frame));
}

void FilmPanel::showStart() {
    {
        const QSignalBlocker quietScrubber(scrubber_);
        const QSignalBlocker quietTimeline(timeline_);
        scrubber_->setValue(0);
        timeline_->setCurrentRow(keys_.empty() ? -1 : 0);
    }
    // The blocked signals would have refreshed the fields and the label, so both are done by hand.
    showChosen();
    showFrames();
}

void FilmPanel::stopPlaying() {
    // The button is the playing state. Unchecking it runs the toggled handler, which stops the
    // timer and emits playingChanged; on a film that stands still nothing happens.
    play_->setChecked(false);
}

bool FilmPanel::playing() const {
    return play_->isChecked();
}

// The chosen row, or -1 if there is none or it lies outside keys_. Callers index keys_ with any
// other result.
int FilmPanel::chosen() const {
    const int row = timeline_->currentRow();
    return row >= 0 && row < int(keys_.size()) ? row : -1;
}

void FilmPanel::showKeys() {
    // Read before clear(), which loses the current row; it is set again once the items are back.
    const int row = timeline_->currentRow();
    // What a preview found, told on the keyframe each frame leaves from.
    std::map<std::size_t, QStringList> found;
    const film::FilmFile spaced = spacing();
    for (const auto& [frame, mark] : marks_) {
        // A mark past the film's end has no keyframe to be told on.
        if (frame < film::framesOf(spaced)) {
            // `from` is an index into keys_, the same one the loop below looks up. Frames count
            // from 0 here and from 1 in the text, so frame 0 is told as picture 1.
            const std::size_t from = film::placeIn(spaced, frame, film::Ease::Linear).from;
            const QString what = mark == Mark::Escapes   ? QStringLiteral("banan flyr")
                                 : mark == Mark::Settles ? QStringLiteral("banan fastnar i några "
                                                                          "punkter")
                                                         : QStringLiteral("ingen attraktor");
            found[from] << QStringLiteral("Bild %1: %2.").arg(frame + 1).arg(what);
        }
    }
    {
        // Clearing and filling the list changes the current row; unblocked, that would run
        // showChosen() against a half-built list.
        const QSignalBlocker quiet(timeline_);
        timeline_->clear();
        for (std::size_t k = 0; k < keys_.size(); ++k) {
            const FilmKey& key = keys_[k];
            const bool last = k + 1 == keys_.size();
            QString text = QString::number(k + 1);
            // The last keyframe's frames lead back to the first in a loop and are left out
            // otherwise. In a loop of three, a last one with 30 frames and hold 5 reads "3 → 30
            // bilder, håll 5 → 1".
            if (!last || loop()) {
                text += QStringLiteral(" → %1 bilder").arg(key.frames);
            }
            if (key.hold > 0) {
                text += QStringLiteral(", håll %1").arg(key.hold);
            }
            if (last && loop() && keys_.size() > 1) {
                text += QStringLiteral(" → 1");
            }
            // A keyframe opened from a file has no picture until it is shown.
            const QImage picture = thumbnail(k);
            const QIcon icon =
                picture.isNull()
                    ? QIcon()
                    : QIcon(QPixmap::fromImage(picture.scaled(Thumb, Thumb, Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation)));
            auto* item = new QListWidgetItem(icon, text);
            item->setData(KeyRole, int(k));
            if (const auto marked = found.find(k); marked != found.end()) {
                item->setText(text + QStringLiteral(" ⚠"));
                // At most twelve lines: fifteen marks give twelve and then "… och 3 till."
                QStringList lines = marked->second.mid(0, 12);
                if (marked->second.size() > lines.size()) {
                    lines << QStringLiteral("… och %1 till.").arg(marked->second.size() - 12);
                }
                item->setToolTip(lines.join(QLatin1Char('\n')));
                item->setBackground(QColor(255, 200, 0, 90));
            }
            item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
            timeline_->addItem(item);
        }
        // A row of -1 stays -1, so a rebuild does not choose a keyframe where none was chosen.
        timeline_->setCurrentRow(std::min(row, int(keys_.size()) - 1));
    }
    remove_->setEnabled(!keys_.empty());
    save_->setEnabled(keys_.size() >= 2);
    play_->setEnabled(keys_.size() >= 2);
    const std::uint64_t count = frameCount();
    {
        const QSignalBlocker quiet(scrubber_);
        // The count is unsigned, so it is raised to 1 before the subtraction: 0 frames give the
        // range 0 to 0, 90 give 0 to 89. Qt pulls the slider in if the film has become shorter;
        // blocked, that asks for no frame, and showFrames() below corrects the label.
        scrubber_->setRange(0, int(std::max<std::uint64_t>(count, 1) - 1));
    }
    scrubber_->setEnabled(keys_.size() >= 2);
    showChosen();
    showFrames();
}

void FilmPanel::showChosen() {
    const int row = chosen();
    // Showing another keyframe's numbers would otherwise look like the user typing them. Set one
    // after the other, the first would even write the previous keyframe's hold into this one.
    const QSignalBlocker quietFrames(frames_);
    const QSignalBlocker quietHold(hold_);
    frames_->setEnabled(row >= 0);
    hold_->setEnabled(row >= 0);
    if (row >= 0) {
        frames_->setValue(int(std::min<std::uint64_t>(keys_[std::size_t(row)].frames, 100000)));
        hold_->setValue(int(std::min<std::uint64_t>(keys_[std::size_t(row)].hold, 100000)));
    }
}

void FilmPanel::showFrames() {
    const std::uint64_t count = frameCount();
    place_->setText(keys_.size() < 2
                        ? QStringLiteral("En film behöver två nyckelbilder eller fler.")
                        : QStringLiteral("Bild %1 av %2").arg(frame() + 1).arg(count));
}

void FilmPanel::frameDrawn() {
    frameDrawn_ = true;
}

void FilmPanel::step() {
    const std::uint64_t count = frameCount();
    // The film can shrink while it plays; the timer then stops itself through the button.
    if (count < 2) {
        stopPlaying();
        return;
    }
    if (!frameDrawn_) {
        return; // at most ten frames a second, each drawn before the next
    }
    // Cleared before setFrame(), whose frameWanted may be answered by frameDrawn() within the same
    // call. Cleared afterwards, that answer would be lost and the film would stand still.
    frameDrawn_ = false;
    // Round and round: a loop has no last frame to stop at.
    setFrame((frame() + 1) % count);
}

void FilmPanel::keysMoved() {
    // The items in their new order name the keyframes' old places.
    std::vector<FilmKey> moved;
    for (int row = 0; row < timeline_->count(); ++row) {
        // With A, B, C and C dragged to the front, the items carry 2, 0, 1 and `moved` becomes C,
        // A, B. Their numbers are right again after the rebuild in changed().
        moved.push_back(keys_[std::size_t(timeline_->item(row)->data(KeyRole).toInt())]);
    }
    const int row = timeline_->currentRow();
    // Before keys_ is replaced, so that it holds the old order.
    FilmDraft before = draft();
    keys_ = std::move(moved);
    // Deferred: the view is still inside its drop.
    QTimer::singleShot(0, this, [this, row, before = std::move(before)] {
        changed();
        timeline_->setCurrentRow(row);
        emit edited(before, QStringLiteral("flytta nyckelbild"), -1);
    });
}

} // namespace kvirla
