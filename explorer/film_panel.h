#pragma once

#include "exploration.h"
#include "film_file.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QTimer;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

namespace kvirla {

// A keyframe of the explorer's film: what the explorer showed when it was
// taken, the frames from it to the next, the frames it stands still.
struct FilmKey {
    Exploration exploration; // with its view
    std::uint64_t frames = 30;
    std::uint64_t hold = 0;
    // Which of the panel's pictures shows it; 0: none yet. The picture is
    // the panel's own, so that a step of undo holds none.
    std::uint64_t picture = 0;
};

// The film the panel holds: its keyframes, whether it closes into a loop,
// and how its values travel through the keyframes.
struct FilmDraft {
    std::vector<FilmKey> keys;
    bool loop = false;
    film::Path path = film::Path::Smooth;
    film::Ease ease = film::Ease::Linear;
};

// "Film": the keyframes on a timeline of thumbnails, in order, each with its
// frames to the next and its hold; add, reorder by dragging, delete, jump;
// close the loop; a scrubber over the whole film and a button that plays it.
// The panel holds the film; the window shows its frames and draws it.
class FilmPanel : public QWidget {
    Q_OBJECT
public:
    FilmPanel(QWidget* parent = nullptr);

    const std::vector<FilmKey>& keys() const { return keys_; }
    bool loop() const;
    FilmDraft draft() const;
    // Takes a film in place of the one here; the keyframe chosen stays
    // where it can.
    void setFilm(FilmDraft film);
    // Adds a keyframe after the chosen one, or at the end, and chooses it;
    // `thumbnail` shows it.
    void addKey(FilmKey key, const QImage& thumbnail);
    // The film as its file holds it: each keyframe a recipe of frames
    // `width` x `height`.
    film::FilmFile filmFile(int width, int height) const;
    // The film's frames, holds and the way back of a loop included.
    std::uint64_t frameCount() const;
    // The frame the scrubber stands on, from 0.
    std::uint64_t frame() const;
    void setFrame(std::uint64_t frame);
    // The first keyframe chosen and the scrubber on the first frame, as a
    // film just opened shows them; sends nothing.
    void showStart();
    // A keyframe edited where it is shown: its exploration and picture
    // follow the edit. Not a change of the film's frames or order.
    void setKey(std::size_t index, const Exploration& exploration);
    void setThumbnail(std::size_t index, const QImage& picture);
    // The picture that shows keyframe `index`; null until it is drawn.
    QImage thumbnail(std::size_t index) const;

    // What a preview found of a frame: its orbit escapes, or settles into a
    // few points; or what the film's drawing judged: no attractor to see.
    // Marked on the keyframe the frame leaves from, until the film changes.
    enum class Mark { Escapes, Settles, NoAttractor };
    void markFrame(std::uint64_t frame, Mark mark);
    const std::map<std::uint64_t, Mark>& marks() const { return marks_; }

    // The frame asked for is drawn: a film that plays goes on to the next
    // at its next tick, so that each frame is seen at the preview's detail.
    void frameDrawn();

    // Stops a film that plays.
    void stopPlaying();
    bool playing() const;

signals:
    void addWanted();
    // The user changed the film here: it was `before`. Edits of one field of
    // one keyframe carry the same `merge`, otherwise -1.
    void edited(const kvirla::FilmDraft& before, const QString& what, int merge);
    // The keyframes, their order, frames or holds, or the loop changed.
    void filmChanged();
    // The scrubber moved to `frame` (from 0), by the user or in play.
    void frameWanted(std::uint64_t frame);
    void keyWanted(int index);
    void saveWanted();
    void playingChanged(bool playing);

private:
    void showKeys();
    void showChosen();
    void showFrames();
    void step();
    int chosen() const;
    void keysMoved();
    // The film changed: what a preview found of it is forgotten.
    void changed();
    film::FilmFile spacing() const;

    // Gives a keyframe without a picture its place among the pictures.
    void placePicture(FilmKey& key);

    std::vector<FilmKey> keys_;
    // The keyframes' pictures, kept for as long as a step of undo may bring
    // their keyframe back.
    std::map<std::uint64_t, QImage> thumbnails_;
    std::uint64_t lastPicture_ = 0;
    std::map<std::uint64_t, Mark> marks_;
    QListWidget* timeline_;
    QPushButton* add_;
    QPushButton* remove_;
    QSpinBox* frames_;
    QSpinBox* hold_;
    QCheckBox* loop_;
    QComboBox* path_;
    QCheckBox* ease_;
    QSlider* scrubber_;
    QLabel* place_;
    QPushButton* play_;
    QPushButton* save_;
    QTimer* player_;
    bool frameDrawn_ = true;
};

} // namespace kvirla
