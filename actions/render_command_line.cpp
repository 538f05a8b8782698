/*
 * Declares the tool's options on a QCommandLineParser and, after parsing, finds one given without
 * the command it goes with. Both methods walk OptionTable, and the poster adds its own options.
 * strayOption needs a parser that describe has filled and that has already parsed.
 */
#include "render_command_line.h"

#include "option_table.h"

namespace kvirla {

void RenderCommandLine::describe(QCommandLineParser& parser) const {
    const RenderCommandLine& o = *this;
    parser.setApplicationDescription(QStringLiteral(
        "Replays actions in Kvirla's main window, from the state right after start-up, and "
        "writes the picture the user would see, or with --poster the next run at any size, "
        "drawn by hit density; or with --discover searches for new attractors; or with "
        "--chaos-map maps where in the parameter plane the orbits are chaotic."));
    for (const OptionEntry& entry : OptionTable) {
        // The poster's options come from addTo below; the parser refuses a name added twice.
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

Message RenderCommandLine::strayOption(const QCommandLineParser& parser, std::string_view command) {
    for (const OptionEntry& entry : OptionTable) {
        const QString word =
            QString::fromLatin1(entry.word().data(), qsizetype(entry.word().size()));
        // An entry may name itself in goesWith, so the command's own word is passed over. The
        // first match in table order is reported, whatever order was typed.
        if (entry.goesWith == command && entry.word() != command && parser.isSet(word)) {
            return Message(Says::GoesWith, word.toStdString(), std::string(command));
        }
    }
    return {};
}

} // namespace kvirla
