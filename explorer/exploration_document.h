#pragma once

#include "exploration.h"
#include "history_steps.h"

#include <QElapsedTimer>
#include <QUndoStack>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kvirla {

// What the explorer is making: the exploration shown, its history of undo,
// the gestures under way, what was last kept in a file, and which keyframe
// or frame of the film the exploration stands for. The window's views show
// it and ask it for changes; it holds no widget.
class ExplorationDocument {
public:
    // What a step of undo acts on, beyond the document.
    struct Views {
        // Makes an exploration current: the panels, the state, the picture.
        std::function<void(const Exploration&)> apply;
        // Gives keyframe `key` an exploration.
        std::function<void(std::size_t key, const Exploration&)> setKey;
        // Keyframe `key`'s exploration, or none where there is no such key.
        std::function<std::optional<Exploration>(std::size_t key)> key;
    };

    explicit ExplorationDocument(Views views);

    const Exploration& current() const { return current_; }
    // Only the views' apply sets it; a look previewed in a drag too.
    Exploration& current() { return current_; }
    QUndoStack& history() { return history_; }

    // Makes `next` current with its engine state. What that asks of the
    // picture: its counts toned again (a new look of counts that may
    // stand), drawn anew, or refused (`why`). `countsStand`:
    // the counts drawn are final, not a drag's coarse ones.
    struct Taken {
        enum class Picture { Toned, Drawn, Refused } picture;
        Message why;
        // The user's own change of colouring by the orbit is what redraws.
        bool newColouring = false;
    };
    Taken take(const Exploration& next, bool countsStand);
    // The engine state of the exploration taken last, and whether it has
    // one (its values may be refused).
    const EngineState& state() const { return state_; }
    bool stateGood() const { return stateGood_; }
    std::int32_t tableKind() const { return tableKind_; }
    // The look as it is drawn: the pattern's own colour where it names none.
    PosterRequest drawnLook() const;
    // A maker whose actions are replayed already, as a file's open made it.
    void takeMaker(const ExplorationState& maker) { maker_ = maker; }

    // Starts afresh on `exploration`: no history, nothing explored since.
    void begin(const Exploration& exploration);
    // Goes on to `next` as a step of undo named `what`; steps of one gesture
    // (`mergeId`) merge.
    void change(const Exploration& next, const QString& what, int mergeId = NoMerge);

    // The same, of the view alone (none: the orbit fitted), of value words
    // laid over ("lambda=-2.5"), or of the look.
    void changeView(const std::optional<poster::View>& view, const QString& what,
                    int mergeId = NoMerge);
    void changeValues(const QStringList& words, const QString& what);
    // A value given in its field: the end of its drag as one step from
    // where the drag began, or a step of its own. False where it changes
    // nothing: the value is drawn already.
    bool giveValue(const Exploration& next, const QString& what);
    // A look previewed while a gradient's stop is dragged: the counts
    // stand, and the step waits for the release. A look chosen: the end of
    // such a drag as one step from where it began, or a step of its own.
    void previewLook(const PosterRequest& look);
    void chooseLook(const PosterRequest& look);

    // A drag goes on: of a value (whose steps are applied live) or of a
    // gradient's stop (previewed on the counts, without being applied).
    enum class Drag { Value, Look };
    void dragging(Drag drag);
    bool dragged(Drag drag) const;
    // The drag ends at `next`, as one step from where it began.
    void endDrag(Drag drag, const Exploration& next, const QString& what);
    // A look previewed and then left: the drag is no more.
    void dropLookDrag() { lookDragBase_.reset(); }

    // Whether closing would lose work, the picture and the film apart.
    bool pictureUnsaved() const;
    void pictureSaved() { savedPicture_ = current_; }
    bool filmUnsaved(const std::string& filmText) const { return filmText != savedFilm_; }
    void filmSaved(std::string filmText) { savedFilm_ = std::move(filmText); }

    // The keyframe shown by a click on it: an edit there changes it too.
    void follow(std::optional<std::size_t> key) { followedKey_ = key; }
    const std::optional<std::size_t>& followed() const { return followedKey_; }
    // The frame of the film the canvas was asked to show, while it shows it.
    void showFrame(std::uint64_t frame, const Exploration& shown);
    // The frame a job of `drawn` draws, if it is that frame's.
    std::optional<std::uint64_t> frameOf(const Exploration& drawn) const;

private:
    ExplorationChange* stepOf(const Exploration& before, const Exploration& after,
                              const QString& what, int mergeId);

    Views views_;
    Exploration current_;
    ExplorationState maker_;
    EngineState state_;
    bool stateGood_ = false;
    std::int32_t tableKind_ = 0;
    QUndoStack history_;
    QElapsedTimer lastZoom_;
    std::optional<Exploration> dragBase_;     // where a value's drag began
    std::optional<Exploration> lookDragBase_; // where a drag of a gradient's stop began
    std::optional<Exploration> savedPicture_; // as last kept in a file, or begun from
    std::string savedFilm_;                   // the film file's text; empty for no film
    std::optional<std::size_t> followedKey_;
    std::optional<std::uint64_t> filmFrame_;
    Exploration filmFrameExploration_;
};

} // namespace kvirla
