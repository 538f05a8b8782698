#pragma once

#include "engine_state.h"
#include "poster_command_line.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kvirla {

// A picture's values as its recipe makes them: the engine state after the
// actions, replayed on a window of their own from start-up, and what goes
// with it.
struct ReplayedState {
    QStringList actions;   // the actions, as words
    PosterRequest request; // the poster options, where the recipe had them
    EngineState state;
    std::int32_t tableKind = 0;   // for degree= and kind= laid over it
    std::uint32_t foreground = 0; // the colour grid's colour after the actions
};

// Replays action words; returns why they cannot all be done (one line), or
// an empty string.
QString replayActions(const QStringList& words, ReplayedState& out);

// Reads a picture Kvirla wrote, as --from reads it: the recipe checked as
// untrusted input, then `lineOptions` (poster options) laid over its words,
// then the actions replayed. Returns why it cannot be used, or an empty string.
QString replayPicture(const QString& path, const QStringList& lineOptions, ReplayedState& out);

} // namespace kvirla
