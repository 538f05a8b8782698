/*
 * Keeps one current exploration and turns finished edits into steps on an undo stack. An edit
 * becomes a step that holds the explorations before and after it and acts through the views'
 * callbacks; take then decides whether the counts already drawn can be toned again. Drags run
 * beside this: the starting point is kept for each kind, live changes push nothing, and endDrag
 * pushes one step from start to end.
 */
#include "exploration_document.h"

#include "look.h"
#include "orbit_colour.h"

namespace kvirla {

namespace {

// Undo steps of the wheel that follow each other this closely are one.
constexpr qint64 ZoomGestureMs = 600;

} // namespace

// The callbacks are only stored: the window passes them in before the parts they reach are built,
// so nothing may call them here.
ExplorationDocument::ExplorationDocument(Views views) : views_(std::move(views)) {}

ExplorationDocument::Taken ExplorationDocument::take(const Exploration& next, bool countsStand) {
    Exploration sameCounts = current_;
    sameCounts.look = next.look;
    const poster::Options& was = current_.look.options;
    const poster::Options& now = next.look.options;
    // Counts refused for their colouring are none to tone-map again.
    const bool colouringRefused = stateGood_ && bool(poster::whyNotColoured(was, state_));
    // Any other difference draws anew: a changed value makes sameCounts differ from next, and a
    // drag's coarse counts come with countsStand false, so even an unchanged exploration is drawn
    // again after them.
    const bool lookOnly = stateGood_ && countsStand && sameCounts == next && !colouringRefused &&
                          poster::redoFor(was, now) != poster::Redo::Recount;
    const bool newColouring = sameCounts == next && now.colourBy != was.colourBy &&
                              now.colourBy != poster::ColourBy::Density;
    current_ = next;
    if (lookOnly) {
        return {Taken::Picture::Toned, {}, newColouring};
    }
    // Made into a local, so a refusal leaves state_ and tableKind_ at the last exploration that
    // could be made, though current_ has already moved on.
    EngineState state;
    if (Message why = maker_.make(next, state)) {
        // Not reached by the window's own changes, which are checked first;
        // a recipe's values may still be refused.
        stateGood_ = false;
        return {Taken::Picture::Refused, why, newColouring};
    }
    state_ = state;
    stateGood_ = true;
    tableKind_ = maker_.tableKind();
    return {Taken::Picture::Drawn, {}, newColouring};
}

PosterRequest ExplorationDocument::drawnLook() const {
    PosterRequest look = current_.look;
    // Filled into a copy: current_ still names no colour, so the same look takes on the colour of
    // the next pattern.
    if (!look.options.gradient && !look.colourNamed()) {
        look.options.colour = maker_.foreground();
    }
    return look;
}

void ExplorationDocument::begin(const Exploration& exploration) {
    history_.clear();
    views_.apply(exploration);
    // Copied after apply, which makes the exploration current; earlier it would be the previous
    // one.
    savedPicture_ = current_; // nothing explored yet
}

ExplorationChange* ExplorationDocument::stepOf(const Exploration& before, const Exploration& after,
                                               const QString& what, int mergeId) {
    ExplorationTarget target;
    target.apply = views_.apply;
    target.setKey = views_.setKey;
    // Measured when asked, not when the step is built: 400 ms after the last wheel step a zoom
    // still merges, after 700 ms it does not. A film frame has no time limit.
    target.sameGesture = [this](int id) {
        return id == FilmFrameMerge ||
               (id == ZoomMerge && lastZoom_.isValid() && lastZoom_.elapsed() <= ZoomGestureMs);
    };
    return new ExplorationChange(std::move(target), before, after, what, mergeId);
}

void ExplorationDocument::change(const Exploration& next, const QString& what, int mergeId) {
    if (next == current_) {
        return;
    }
    ExplorationChange* step = stepOf(current_, next, what, mergeId);
    // Done before the push, which runs the step's redo at once: frameOf must no longer tie the
    // picture to the old frame.
    if (mergeId != FilmFrameMerge) {
        filmFrame_.reset();
    }
    if (followedKey_) {
        if (const std::optional<Exploration> key = views_.key(*followedKey_)) {
            // The keyframe shown takes the edit, in the same step of undo;
            // its view stays where the edit leaves none (a fit is drawn
            // first).
            Exploration edited = next;
            edited.view = next.view ? next.view : key->view;
            step->follow(*followedKey_, *key, edited);
        }
    }
    // The stack owns the step from here and may merge and delete it, so follow has to come first.
    history_.push(step);
    if (mergeId == ZoomMerge) {
        lastZoom_.start(); // the wheel's next step within ZoomGestureMs merges into this one
    }
}

void ExplorationDocument::changeView(const std::optional<poster::View>& view, const QString& what,
                                     int mergeId) {
    Exploration next = current_;
    next.view = view;
    change(next, what, mergeId);
}

void ExplorationDocument::changeValues(const QStringList& words, const QString& what) {
    Exploration next = current_;
    next.setValues(words);
    change(next, what);
}

bool ExplorationDocument::giveValue(const Exploration& next, const QString& what) {
    // Asked before the comparison below: live changes have already moved current_. Dragged from
    // -2.5 to -2, the release gives a next equal to current_, yet the step must run from -2.5.
    if (dragged(Drag::Value)) {
        endDrag(Drag::Value, next, what);
        return true;
    }
    if (next == current_) {
        return false;
    }
    change(next, what);
    return true;
}

void ExplorationDocument::previewLook(const PosterRequest& look) {
    dragging(Drag::Look);
    current_.look = look;
}

void ExplorationDocument::chooseLook(const PosterRequest& look) {
    Exploration next = current_;
    next.look = look;
    if (dragged(Drag::Look)) {
        endDrag(Drag::Look, next, QStringLiteral("färgskala"));
    } else {
        change(next, QStringLiteral("utseende"));
    }
}

void ExplorationDocument::dragging(Drag drag) {
    std::optional<Exploration>& base = drag == Drag::Value ? dragBase_ : lookDragBase_;
    // Only the first call of a drag stores the start; later ones would move it along with the
    // drag.
    if (!base) {
        base = current_;
    }
}

bool ExplorationDocument::dragged(Drag drag) const {
    return (drag == Drag::Value ? dragBase_ : lookDragBase_).has_value();
}

void ExplorationDocument::endDrag(Drag drag, const Exploration& next, const QString& what) {
    std::optional<Exploration>& kept = drag == Drag::Value ? dragBase_ : lookDragBase_;
    // Needs a drag of this kind under way, as both callers here check.
    const Exploration base = *kept;
    kept.reset();
    if (drag == Drag::Look) {
        // A preview changed the look without applying it: the step goes
        // from where the drag began.
        current_ = base;
    }
    // Back where it began there is nothing to undo, but the canvas still shows the drag's last
    // change, so the start is applied again.
    if (next == base) {
        views_.apply(base);
    } else {
        history_.push(stepOf(base, next, what, NoMerge));
    }
}

bool ExplorationDocument::pictureUnsaved() const {
    return !savedPicture_ || !(*savedPicture_ == current_);
}

void ExplorationDocument::showFrame(std::uint64_t frame, const Exploration& shown) {
    filmFrame_ = frame;
    filmFrameExploration_ = shown;
}

std::optional<std::uint64_t> ExplorationDocument::frameOf(const Exploration& drawn) const {
    if (filmFrame_ && drawn == filmFrameExploration_) {
        return filmFrame_;
    }
    return std::nullopt;
}

} // namespace kvirla
