/*
 * Turns a picture's recipe back into an engine state, each function handing on to the next.
 * replayPicture reads the words from the PNG, replayRecipe merges and checks options,
 * replayActions parses the actions and builds a form, replayFromStartUp creates it, and replayOn
 * performs the actions one by one. The first refusal ends the chain and travels back as a Message;
 * an empty one means success.
 */
#include "replay.h"

#include "actions.h"
#include "fp_errors.h"
#include "main_form.h"
#include "poster_command_line.h"
#include "recipe.h"
#include "recipe_options.h"

#include <algorithm>

namespace kvirla {

FormReplay replayOn(MainForm& form, const std::vector<RenderAction>& actions,
                    const ReplayLimits& limits) {
    FormReplay out;
    ActionReplay replay(form);
    const qsizetype plots =
        std::count_if(actions.begin(), actions.end(),
                      [](const RenderAction& a) { return a.kind == RenderAction::Kind::Plot; });
    std::uint64_t own = 0;
    // A reference, so with limits.spent the caller's own total grows and carries over to its next
    // replay.
    std::uint64_t& steps = limits.spent ? *limits.spent : own;
    bool told = false;
    for (const RenderAction& action : actions) {
        if (limits.stop && limits.stop->load(std::memory_order_relaxed)) {
            out.why = Message(Says::Stopped);
            break;
        }
        if (action.kind == RenderAction::Kind::Plot) {
            // A run makes Iterations + 1 steps; the sum is checked before
            // the run that would pass the limit, not after it.
            steps += std::uint64_t(std::max<std::int32_t>(0, form.engineState().Iterations)) + 1;
            // A total equal to the limit passes: with maxSteps 1000, a run of 999 Iterations adds
            // 1000 and goes ahead, and a second makes 2000 and is refused. The refused run's steps
            // stay in the count.
            if (limits.maxSteps != 0 && steps > limits.maxSteps) {
                out.why = Message(Says::PlotStepsLimit, limits.maxSteps);
                break;
            }
            // plots counts all the plot actions in the list, those already done included. told
            // lasts for this call alone, so a later replay sharing the count can report again.
            if (!told && steps > WindowReplaySteps && limits.onLong) {
                limits.onLong(plots);
                told = true;
            }
        }
        const ActionReplay::Result result = replay.perform(action);
        if (result.outcome != ActionReplay::Outcome::Done) {
            out.badInput = result.outcome == ActionReplay::Outcome::Refused;
            out.why = result.why;
            break;
        }
        // Reached only after success, so done holds exactly the actions before the one that
        // stopped the replay.
        out.done << action.text;
    }
    out.tableKind = replay.tableKind();
    return out;
}

FormReplay replayFromStartUp(MainForm& form, const std::vector<RenderAction>& actions,
                             const ReplayLimits& limits) {
    try {
        form.create();
    } catch (const FloatingPointError& e) {
        FormReplay failed;
        failed.why = e.message();
        return failed;
    }
    return replayOn(form, actions, limits);
}

Message replayActions(const QStringList& words, ReplayedState& out, const ReplayLimits& limits) {
    out.badInput = false;
    const ParsedActions parsed = parseRenderActions(words);
    if (parsed.error) {
        out.badInput = true;
        return parsed.error;
    }
    // Clears what an earlier use of out left behind; a parse error returns before this and leaves
    // the state as it was.
    out.state = EngineState{};
    // The main window's form alone: the actions reach nothing else, and the
    // information windows hold no engine state.
    MainForm form(out.state);
    const FormReplay replayed = replayFromStartUp(form, parsed.actions, limits);
    // Copied after an early stop too, so the caller sees how far the replay came.
    out.actions = replayed.done;
    out.badInput = replayed.badInput;
    out.tableKind = replayed.tableKind;
    out.foreground = form.foregroundRgb();
    return replayed.why;
}

Message replayPicture(const QString& path, const QStringList& lineOptions, ReplayedState& out,
                      const ReplayLimits& limits) {
    QStringList stored;
    if (Message why = recipe::readPng(path, stored)) {
        return why;
    }
    return replayRecipe(stored, lineOptions, out, limits);
}

Message replayRecipe(const QStringList& stored, const QStringList& lineOptions, ReplayedState& out,
                     const ReplayLimits& limits) {
    RecipeWords read;
    if (Message why = readRecipeWords(stored, read)) {
        return why;
    }
    GivenOptions given = read.options;
    GivenOptions line;
    if (Message why = readOptionWords(lineOptions, line)) {
        return why;
    }
    given.append(line);
    // Tested on the merged options, so a word from lineOptions is refused just like one the recipe
    // holds.
    if (given.isSet("discover")) {
        return Message(Says::SearchSheet);
    }
    if (given.isSet("chaos-map")) {
        return Message(Says::ChaosMapNotPicture);
    }
    if (Message bad = PosterCommandLine().read(given, out.request)) {
        return bad;
    }
    return replayActions(read.actions, out, limits);
}

} // namespace kvirla
