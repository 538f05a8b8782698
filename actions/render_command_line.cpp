#include "render_command_line.h"

#include "option_table.h"
#include "ours.h"

namespace kvirla {

void RenderCommandLine::describe(QCommandLineParser& parser) const {
    const RenderCommandLine& o = *this;
    parser.setApplicationDescription(QStringLiteral(
        "Replays actions in Kvirla's main window, from the state right after start-up, and "
        "writes the picture the user would see, or with --poster the next run at any size, "
        "drawn by hit density; or with --discover searches for new attractors; or with "
        "--chaos-map maps where in the parameter plane the orbits are chaotic."));
    for (const OptionEntry& entry : OptionTable) {
        if (entry.group == OptionGroup::Tool) {
            parser.addOption(tableOption(entry.word()));
        }
    }
    o.poster.addTo(parser);
    parser.addPositionalArgument(
        QStringLiteral("actions"),
        QStringLiteral("Pattern captions and gallery names, plot, erase, colour=N, zoom+, zoom-, "
                       "scale=P, x=P, y=P, variant=A|B|C|D, and NAME=VALUE for a value of the "
                       "engine (lambda=-2.5, degree=6, point=0.1,0.2; --list shows all); run in "
                       "order."),
        QStringLiteral("ACTION..."));
}

Message RenderCommandLine::checkStoredWords(const QStringList& stored) const {
    // After a "--" the user's own options would be read as actions.
    if (stored.contains(QStringLiteral("--"))) {
        return Message(Says::RecipeHoldsDashes);
    }
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    describe(parser);
    if (!parser.parse(QStringList{QStringLiteral("kvirla-render")} + stored)) {
        return Message::text(parser.errorText().toStdString());
    }
    for (const QCommandLineOption& option : {help, version}) {
        if (parser.isSet(option)) {
            return Message(Says::RecipeSets, option.names().constLast().toStdString());
        }
    }
    for (const OptionEntry& entry : OptionTable) {
        const QString word =
            QString::fromLatin1(entry.word().data(), qsizetype(entry.word().size()));
        if (!entry.inRecipe && parser.isSet(word)) {
            return Message(Says::RecipeSets, word.toStdString());
        }
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        return Message(Says::RecipeSets, "help-all");
    }
    const QString palette = QStringLiteral("palette");
    const QStringList given = parser.optionNames();
    if (parser.isSet(palette) && !gradients::findOurs(parser.value(palette).toStdString()) &&
        given.lastIndexOf(QStringLiteral("palette-colours")) < given.lastIndexOf(palette)) {
        return Message(Says::GradientWithoutColours, parser.value(palette).left(80).toStdString());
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

Message RenderCommandLine::strayOption(const QCommandLineParser& parser, std::string_view command) {
    for (const OptionEntry& entry : OptionTable) {
        const QString word =
            QString::fromLatin1(entry.word().data(), qsizetype(entry.word().size()));
        if (entry.goesWith == command && entry.word() != command && parser.isSet(word)) {
            return Message(Says::GoesWith, word.toStdString(), std::string(command));
        }
    }
    return {};
}

} // namespace kvirla
