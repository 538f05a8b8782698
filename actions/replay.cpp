#include "replay.h"

#include "actions.h"
#include "main_window.h"
#include "program_windows.h"
#include "recipe.h"
#include "render_command_line.h"

#include <QCommandLineParser>

namespace kvirla {

QString replayActions(const QStringList& words, ReplayedState& out) {
    const ParsedActions parsed = parseRenderActions(words);
    if (!parsed.error.isEmpty()) {
        return parsed.error;
    }
    out.actions.clear();
    out.state = EngineState{};
    ProgramWindows windows(out.state);
    TFormen& window = windows.Formen;
    QString failed;
    window.setErrorReporter([&failed](const QString& message) { failed = message; });
    ActionReplay replay(window);
    for (const RenderAction& action : parsed.actions) {
        const ActionReplay::Result result = replay.perform(action);
        if (result.outcome != ActionReplay::Outcome::Done) {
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

QString replayPicture(const QString& path, const QStringList& lineOptions, ReplayedState& out) {
    const RenderCommandLine o;
    QStringList stored;
    QString why = recipe::readPng(path, stored);
    if (why.isEmpty()) {
        why = o.checkStoredWords(stored);
    }
    if (!why.isEmpty()) {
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
    if (const QString bad = o.poster.read(parser, out.request); !bad.isEmpty()) {
        return bad;
    }
    return replayActions(parser.positionalArguments(), out);
}

} // namespace kvirla
