#pragma once

#include "engine_state.h"
#include "poster_command_line.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace kvirla {

class MainForm;
struct RenderAction;

// A picture's values as its recipe makes them: the engine state after the
// actions, replayed on a main window's form of their own from start-up, and
// what goes with it.
struct ReplayedState {
    QStringList actions;   // the actions, as words
    PosterRequest request; // the poster options, where the recipe had them
    EngineState state;
    std::int32_t tableKind = 0;   // for degree= and kind= laid over it
    std::uint32_t foreground = 0; // the colour grid's colour after the actions
    // Why the replay stopped was the input's fault (a word not understood, a
    // value of the other mode), not the run's: the tool's exit status 2.
    bool badInput = false;
};

// What a replay may cost: the map steps of all its plot runs together. A
// window's recipe whose runs would take minutes is refused before the run
// that would pass the limit; the tool has no limit, and Ctrl-C ends it at
// once while it replays.
struct ReplayLimits {
    std::uint64_t maxSteps = 0; // 0: no limit
    // Where several replays share one limit (a film's keyframes): the steps
    // the earlier ones took, which this one adds to.
    std::uint64_t* spent = nullptr;
    // Told once, before the first plot run that takes the replay past
    // WindowReplaySteps, of the replay's plot runs: a long wait is ahead.
    std::function<void(qsizetype plots)> onLong = {};
    // Set from another thread: the replay ends before its next action.
    const std::atomic<bool>* stop = nullptr;
};

// The steps a window replays at most: a few seconds of plot runs, well above
// any session of the menus' patterns.
inline constexpr std::uint64_t WindowReplaySteps = 20'000'000;

// How a replay on a form ended.
struct FormReplay {
    Message why; // why it stopped before the end; none when all were done
    // The stop was the input's fault (a value of the other mode, a quilt
    // plotted), not the run's.
    bool badInput = false;
    QStringList done; // the actions done, as words
    std::int32_t tableKind = 0;
};

// The one replay of actions, on `form` as it stands: in order, each as its
// user would do it, until the first that cannot be done (a control hidden,
// a value refused, an arithmetic error) or the limit. No widget is touched,
// so it runs on any thread.
FormReplay replayOn(MainForm& form, const std::vector<RenderAction>& actions,
                    const ReplayLimits& limits = {});

// The same from start-up: the form's creation handler first, then the
// actions; how every recipe is replayed.
FormReplay replayFromStartUp(MainForm& form, const std::vector<RenderAction>& actions,
                             const ReplayLimits& limits = {});

// Replays action words; returns why they cannot all be done, or no message.
Message replayActions(const QStringList& words, ReplayedState& out,
                      const ReplayLimits& limits = {});

// Replays a recipe's words as --from replays a picture's: checked as
// untrusted input, `lineOptions` laid over them, the actions replayed.
Message replayRecipe(const QStringList& stored, const QStringList& lineOptions, ReplayedState& out,
                     const ReplayLimits& limits = {});

// Reads a picture Kvirla wrote, as --from reads it: the recipe checked as
// untrusted input, then `lineOptions` (poster options) laid over its words,
// then the actions replayed. Returns why it cannot be used, or no message.
Message replayPicture(const QString& path, const QStringList& lineOptions, ReplayedState& out,
                      const ReplayLimits& limits = {});

} // namespace kvirla
