#pragma once

// The explorer's steps of undo: a change of the exploration (and of the
// keyframe that follows it), and a change of the film. Each holds what it
// changes from and to, never a picture: the views draw their own.

#include "exploration.h"
#include "film_panel.h"

#include <QUndoCommand>

#include <cstddef>
#include <functional>
#include <optional>

namespace kvirla {

// Steps of one gesture merge into one: a turn of the wheel, a scrub or a
// play through the film, a drag of one film edit.
enum HistoryMerge { NoMerge = -1, ZoomMerge = 1, FilmFrameMerge = 2, FilmMergeBase = 1000 };

// What a change of the exploration acts on.
struct ExplorationTarget {
    // Makes an exploration current.
    std::function<void(const Exploration&)> apply;
    // Gives keyframe `key` an exploration.
    std::function<void(std::size_t key, const Exploration&)> setKey;
    // Whether a step of `mergeId` that follows now is of the gesture before.
    std::function<bool(int mergeId)> sameGesture;
};

// A step of the history: one exploration to another.
class ExplorationChange : public QUndoCommand {
public:
    ExplorationChange(ExplorationTarget target, Exploration before, Exploration after,
                      const QString& text, int mergeId);

    // A keyframe of the film that follows this change.
    void follow(std::size_t key, Exploration before, Exploration after);

    void redo() override;
    void undo() override;
    int id() const override { return mergeId_; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    ExplorationTarget target_;
    Exploration before_, after_;
    int mergeId_;
    std::optional<std::size_t> key_;
    Exploration keyBefore_, keyAfter_;
};

// A step of the history that changed the film: its keyframes and loop
// before and after. The panel made the change; undo and redo put it back.
class FilmChange : public QUndoCommand {
public:
    FilmChange(FilmPanel& panel, FilmDraft before, const QString& text, int mergeId);

    void redo() override;
    void undo() override;
    int id() const override { return mergeId_ < 0 ? -1 : FilmMergeBase + mergeId_; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    FilmPanel& panel_;
    FilmDraft before_, after_;
    int mergeId_;
    bool done_ = false; // the panel shows the change already when it is pushed
};

} // namespace kvirla
