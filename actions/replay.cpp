#include "replay.h"

#include "actions.h"
#include "main_window.h"
#include "recipe.h"
#include "render_command_line.h"

#include <QCommandLineParser>

#include <algorithm>

namespace kvirla {

QString replayActions(const QStringList& words, ReplayedState& out, const ReplayLimits& limits) {
    out.badInput = false;
    const ParsedActions parsed = parseRenderActions(words);
    if (!parsed.error.isEmpty()) {
        out.badInput = true;
        return parsed.error;
    }
    out.actions.clear();
    out.state = EngineState{};
    // The main window alone: the actions reach nothing else, and the
    // information windows hold no engine state.
    TFormen window(out.state);
    QString failed;
    window.setErrorReporter([&failed](const QString& message) { failed = message; });
    ActionReplay replay(window);
    std::uint64_t own = 0;
    std::uint64_t& steps = limits.spent ? *limits.spent : own;
    for (const RenderAction& action : parsed.actions) {
        if (action.kind == RenderAction::Kind::Plot && limits.maxSteps != 0) {
            // A run makes Iterations + 1 steps; the sum is checked before
            // the run that would pass the limit, not after it.
            steps += std::uint64_t(std::max<std::int32_t>(0, out.state.Iterations)) + 1;
            if (steps > limits.maxSteps) {
                return QStringLiteral("its plot runs take more than %1 steps of the map (a "
                                      "window replays at most that many); kvirla-render --from "
                                      "draws it without a limit")
                    .arg(limits.maxSteps);
            }
        }
        const ActionReplay::Result result = replay.perform(action);
        if (result.outcome != ActionReplay::Outcome::Done) {
            out.badInput = result.outcome == ActionReplay::Outcome::Refused;
            return result.why;
        }
        if (!failed.isEmpty()) {
            return failed;
        }
        out.actions << action.text;
    }
    out.tableKind = replay.tableKind();
    out.foreground = window.foregroundRgb();
    return {};
}

QString replayPicture(const QString& path, const QStringList& lineOptions, ReplayedState& out,
                      const ReplayLimits& limits) {
    QStringList stored;
    if (const QString why = recipe::readPng(path, stored); !why.isEmpty()) {
        return why;
    }
    return replayRecipe(stored, lineOptions, out, limits);
}

QString replayRecipe(const QStringList& stored, const QStringList& lineOptions, ReplayedState& out,
                     const ReplayLimits& limits) {
    const RenderCommandLine o;
    if (const QString why = o.checkStoredWords(stored); !why.isEmpty()) {
        return why;
    }
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    o.describe(parser);
    if (!parser.parse(QStringList{QStringLiteral("kvirla-render")} + stored + lineOptions)) {
        return parser.errorText();
    }
    if (parser.isSet(o.discover)) {
        return QStringLiteral("it is a search's contact sheet, not a picture of values");
    }
    if (parser.isSet(o.chaosMap)) {
        return QStringLiteral("it is a chaos map, not a picture of values");
    }
    if (const QString bad = o.poster.read(parser, out.request); !bad.isEmpty()) {
        return bad;
    }
    return replayActions(parser.positionalArguments(), out, limits);
}

} // namespace kvirla
