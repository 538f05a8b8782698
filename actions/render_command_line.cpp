#include "render_command_line.h"

#include "ours.h"

namespace kvirla {

void RenderCommandLine::describe(QCommandLineParser& parser) const {
    const RenderCommandLine& o = *this;
    parser.setApplicationDescription(QStringLiteral(
        "Replays actions in Kvirla's main window, from the state right after start-up, and "
        "writes the picture the user would see, or with --poster the next run at any size, "
        "drawn by hit density; or with --discover searches for new attractors; or with "
        "--chaos-map maps where in the parameter plane the orbits are chaotic."));
    parser.addOptions({o.output,  o.screenshot,  o.trace,    o.list,       o.paletteList, o.from,
                       o.threads, o.quiet,       o.discover, o.kind,       o.seed,        o.sheet,
                       o.found,   o.keepPartial, o.film,     o.frames,     o.loop,        o.ease,
                       o.path,    o.hold,        o.blur,     o.frameRange, o.resume,      o.fps,
                       o.quality, o.chaosMap,    o.cells,    o.part,       o.merge});
    o.poster.addTo(parser);
    parser.addPositionalArgument(
        QStringLiteral("actions"),
        QStringLiteral("Pattern captions and gallery names, plot, erase, colour=N, zoom+, zoom-, "
                       "scale=P, x=P, y=P, variant=A|B|C|D, and NAME=VALUE for a value of the "
                       "engine (lambda=-2.5, degree=6, point=0.1,0.2; --list shows all); run in "
                       "order."),
        QStringLiteral("ACTION..."));
}

QString RenderCommandLine::checkStoredWords(const QStringList& stored) const {
    const RenderCommandLine& o = *this;
    // After a "--" the user's own options would be read as actions.
    if (stored.contains(QStringLiteral("--"))) {
        return QStringLiteral("its recipe holds \"--\"");
    }
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    describe(parser);
    if (!parser.parse(QStringList{QStringLiteral("kvirla-render")} + stored)) {
        return parser.errorText();
    }
    for (const QCommandLineOption& option :
         {help,      version,   o.output,      o.screenshot, o.trace,       o.list,       o.from,
          o.threads, o.quiet,   o.sheet,       o.found,      o.keepPartial, o.film,       o.frames,
          o.loop,    o.ease,    o.path,        o.hold,       o.blur,        o.frameRange, o.resume,
          o.fps,     o.quality, o.paletteList, o.part,       o.merge}) {
        if (parser.isSet(option)) {
            return QStringLiteral("its recipe sets --%1").arg(option.names().constLast());
        }
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        return QStringLiteral("its recipe sets --help-all");
    }
    const QString palette = QStringLiteral("palette");
    const QStringList given = parser.optionNames();
    if (parser.isSet(palette) && !gradients::findOurs(parser.value(palette).toStdString()) &&
        given.lastIndexOf(QStringLiteral("palette-colours")) < given.lastIndexOf(palette)) {
        return QStringLiteral("its recipe names the gradient \"%1\" without its colours")
            .arg(parser.value(palette).left(80));
    }
    return {};
}

QStringList RenderCommandLine::storedAsToday(const QStringList& stored) const {
    QCommandLineParser parser;
    describe(parser);
    parser.addHelpOption();
    parser.addVersionOption();
    if (!parser.parse(QStringList{QStringLiteral("kvirla-render")} + stored) ||
        parser.value(QStringLiteral("colour-by")) != QLatin1String("radius") ||
        parser.isSet(QStringLiteral("radius-span"))) {
        return stored;
    }
    return stored + QStringList{QStringLiteral("--radius-span=square")};
}

} // namespace kvirla
