#include "history_steps.h"

#include <utility>

namespace kvirla {

ExplorationChange::ExplorationChange(ExplorationTarget target, Exploration before,
                                     Exploration after, const QString& text, int mergeId)
    : QUndoCommand(text), target_(std::move(target)), before_(std::move(before)),
      after_(std::move(after)), mergeId_(mergeId) {}

void ExplorationChange::follow(std::size_t key, Exploration before, Exploration after) {
    key_ = key;
    keyBefore_ = std::move(before);
    keyAfter_ = std::move(after);
}

void ExplorationChange::redo() {
    target_.apply(after_);
    if (key_) {
        target_.setKey(*key_, keyAfter_);
    }
}

void ExplorationChange::undo() {
    target_.apply(before_);
    if (key_) {
        target_.setKey(*key_, keyBefore_);
    }
}

bool ExplorationChange::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ExplorationChange*>(other);
    if (key_ != next->key_) {
        return false; // a keyframe's edit is a step of its own
    }
    // A scrub or a play through the film is one step, back to where it
    // began; so is one turn of the wheel.
    if (!target_.sameGesture(mergeId_)) {
        return false;
    }
    after_ = next->after_;
    keyAfter_ = next->keyAfter_;
    return true;
}

FilmChange::FilmChange(FilmPanel& panel, FilmDraft before, const QString& text, int mergeId)
    : QUndoCommand(text), panel_(panel), before_(std::move(before)), after_(panel.draft()),
      mergeId_(mergeId) {}

void FilmChange::redo() {
    if (std::exchange(done_, true)) {
        panel_.setFilm(after_);
    }
}

void FilmChange::undo() {
    panel_.setFilm(before_);
}

bool FilmChange::mergeWith(const QUndoCommand* other) {
    after_ = static_cast<const FilmChange*>(other)->after_;
    return true;
}

} // namespace kvirla
