#include "poster_command_line.h"

#include "catalogue.h"
#include "gradient_text.h"
#include "number_text.h"
#include "option_table.h"
#include "option_text.h"
#include "orbit_colour.h"
#include "ours.h"
#include "poster_shots.h"
#include "recipe_options.h"
#include "vga_palette.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kvirla {

namespace {

const std::uint32_t (&paletteArray())[16] {
    // Made once: recipes are read on several threads at a time.
    struct Colours {
        std::uint32_t rgb[16];
    };
    static const Colours colours = [] {
        Colours c{};
        for (int i = 0; i < 16; ++i) {
            c.rgb[i] = VgaPalette[std::size_t(i)];
        }
        return c;
    }();
    return colours.rgb;
}

// The table's word of an option: what GivenOptions knows it by.
std::string wordOf(const QCommandLineOption& option) {
    return option.names().constLast().toStdString();
}

// Of two options that exclude each other the one given last wins (and a
// recipe's words come before the command line's): whether `one` was given
// and, if `other` was too, after it.
bool winsOver(const GivenOptions& given, const QCommandLineOption& one,
              const QCommandLineOption& other) {
    return given.winsOver(wordOf(one), wordOf(other));
}

// A word of a recipe: the option as a recipe keeps it, and its value.
QString word(const char* name, const std::string& value) {
    return recipeWord(name) + QLatin1Char('=') + QString::fromStdString(value);
}

// The moments of --shot, each checked as untrusted words: a real value of
// either map, or a view, and nothing else.
Message readShots(const QStringList& values, std::vector<QStringList>& shots) {
    if (values.size() >= MaxShots) {
        return Message(Says::ShotsAtMost, MaxShots - 1);
    }
    for (const QString& value : values) {
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& w : words) {
            poster::View view;
            bool isView = false;
            ParameterSetting setting;
            if (Message why = readShotWord(w.toStdString(), view, isView, setting)) {
                return Message(Says::AboutShot, given(w.toStdString()), std::move(why));
            }
        }
        shots.push_back(words);
    }
    return {};
}

} // namespace

QCommandLineOption tableOption(std::string_view word) {
    const OptionEntry& entry = optionEntry(word);
    const QStringList names = QString::fromLatin1(entry.names).split(QLatin1Char(','));
    const QString help = QString::fromUtf8(entry.help);
    return *entry.value == '\0' ? QCommandLineOption(names, help)
                                : QCommandLineOption(names, help, QString::fromLatin1(entry.value));
}

PosterCommandLine::PosterCommandLine()
    : poster_(tableOption("poster")), paper_(tableOption("paper")), points_(tableOption("points")),
      dpi_(tableOption("dpi")), tiles_(tableOption("tiles")), cell_(tableOption("cell")),
      depth_(tableOption("depth")), frame_(tableOption("frame")), view_(tableOption("view")),
      shot_(tableOption("shot")), supersample_(tableOption("supersample")),
      tone_(tableOption("tone")), gamma_(tableOption("gamma")),
      brightness_(tableOption("brightness")), colour_(tableOption("colour")),
      palette_(tableOption("palette")), paletteColours_(tableOption("palette-colours")),
      paletteReverse_(tableOption("palette-reverse")),
      paletteRotate_(tableOption("palette-rotate")), paletteRepeat_(tableOption("palette-repeat")),
      colourBy_(tableOption("colour-by")), colourSpeed_(tableOption("colour-speed")),
      radiusSpan_(tableOption("radius-span")), background_(tableOption("background")),
      densest_(tableOption("densest")), filter_(tableOption("filter")),
      estimator_(tableOption("estimator")) {
    for (const OptionEntry& entry : OptionTable) {
        if (entry.group != OptionGroup::Tool) {
            table_.push_back(tableOption(entry.word()));
        }
    }
}

void PosterCommandLine::addTo(QCommandLineParser& parser) const {
    for (const QCommandLineOption& o : table_) {
        parser.addOption(o);
    }
}

bool PosterCommandLine::anyOptionSet(const GivenOptions& parser) const {
    for (const QCommandLineOption& o : table_) {
        if (o.names() != poster_.names() && parser.isSet(wordOf(o))) {
            return true;
        }
    }
    return false;
}

Message PosterCommandLine::read(const GivenOptions& parser, PosterRequest& request) const {
    request = PosterRequest{};
    poster::Options& o = request.options;
    request.wanted = parser.isSet(wordOf(poster_)) || parser.isSet(wordOf(paper_));
    if (!request.wanted) {
        return anyOptionSet(parser) ? Message(Says::OptionsNeedPoster) : Message();
    }
    auto value = [&](const QCommandLineOption& option) { return parser.value(wordOf(option)); };
    Message why;
    if (parser.isSet(wordOf(dpi_))) {
        const std::optional<int> dpi = parseWholeNumber<int>(value(dpi_));
        if (!dpi || *dpi < 1 || *dpi > MaxDotsPerInch) {
            why = Message(Says::DpiIs, given(value(dpi_)), MaxDotsPerInch);
        } else {
            request.dotsPerInch = *dpi;
        }
    }
    // A paper's size is kept in the recipe as the pixels and the resolution
    // it gave, so that the poster is made again whatever papers are named.
    if (!why && winsOver(parser, paper_, poster_)) {
        if (request.dotsPerInch == 0) {
            request.dotsPerInch = PaperDotsPerInch;
        }
        why = poster::parsePaper(value(paper_), request.dotsPerInch, o.width, o.height);
    } else if (!why) {
        why = poster::parseSize(value(poster_), o.width, o.height);
    }
    if (!why && parser.isSet(wordOf(points_))) {
        why = poster::parsePoints(value(points_), o.points);
    }
    if (!why && winsOver(parser, tiles_, cell_)) {
        why = poster::parseTiles(value(tiles_), o.tilesAcross, o.tilesDown);
        o.cellSide = 0;
    } else if (!why && parser.isSet(wordOf(cell_))) {
        why = poster::parseCellSide(value(cell_), o.cellSide);
        o.tilesAcross = o.tilesDown = 1;
    }
    const bool viewWins = winsOver(parser, view_, frame_);
    if (!why && viewWins) {
        why = poster::parseView(value(view_), o.view);
        o.frame = poster::Framing::View;
    } else if (!why && parser.isSet(wordOf(frame_))) {
        why = poster::parseFrame(value(frame_), o.frame);
    }
    if (!why && parser.isSet(wordOf(depth_))) {
        if (value(depth_) == "8" || value(depth_) == "16") {
            o.depth = value(depth_) == "8" ? 8 : 16;
        } else {
            why = Message(Says::DepthIs, given(value(depth_)));
        }
    }
    if (!why && parser.isSet(wordOf(shot_))) {
        QStringList shots;
        for (const std::string& shot : parser.values(wordOf(shot_))) {
            shots << QString::fromStdString(shot);
        }
        why = readShots(shots, request.shots);
    }
    return why ? why : readLook(parser, request);
}

bool PosterCommandLine::framingSet(const GivenOptions& parser) const {
    for (const OptionEntry& entry : OptionTable) {
        if (entry.group == OptionGroup::Framing && parser.isSet(entry.word())) {
            return true;
        }
    }
    return false;
}

Message PosterCommandLine::readLook(const GivenOptions& parser, PosterRequest& request) const {
    poster::Options& o = request.options;
    auto value = [&](const QCommandLineOption& option) { return parser.value(wordOf(option)); };
    Message why;
    if (parser.isSet(wordOf(supersample_))) {
        why = poster::parseSupersample(value(supersample_), o.supersample);
    }
    if (!why && parser.isSet(wordOf(tone_))) {
        why = poster::parseTone(value(tone_), o.tone);
    }
    if (!why && parser.isSet(wordOf(gamma_))) {
        why = poster::parsePositive(value(gamma_), o.gamma);
        why = why ? Message(Says::About, "--gamma", why) : why;
    }
    if (!why && parser.isSet(wordOf(brightness_))) {
        why = poster::parsePositive(value(brightness_), o.brightness);
        why = why ? Message(Says::About, "--brightness", why) : why;
    }
    // One colour and a gradient exclude each other; a gradient is given by
    // its name or by its colours.
    const bool colourWins =
        winsOver(parser, colour_, palette_) && winsOver(parser, colour_, paletteColours_);
    if (!why && colourWins) {
        const std::string text = value(colour_);
        const std::optional<int> index = parseWholeNumber<int>(text);
        if (index && *index >= 0 && *index <= 15) {
            request.colourIndex = *index;
            o.colour = VgaPalette[std::size_t(*index)];
        } else if (!text.empty() && text.front() == '#' &&
                   !poster::parseBackground(text, paletteArray(), o.colour)) {
            request.colourRgb = o.colour; // a colour of its own, as a film moves through
        } else {
            why = Message(Says::ColourIs, given(text));
        }
    }
    if (!why && !colourWins &&
        (parser.isSet(wordOf(palette_)) || parser.isSet(wordOf(paletteColours_)))) {
        why = readGradient(parser, o);
    }
    if (!why && !parser.isSet(wordOf(palette_)) && !parser.isSet(wordOf(paletteColours_)) &&
        (parser.isSet(wordOf(paletteReverse_)) || parser.isSet(wordOf(paletteRotate_)) ||
         parser.isSet(wordOf(paletteRepeat_)))) {
        why = Message(Says::TurnsNeedPalette);
    }
    if (!why && parser.isSet(wordOf(colourBy_))) {
        why = poster::parseColourBy(value(colourBy_), o.colourBy);
    }
    if (!why && parser.isSet(wordOf(colourSpeed_))) {
        why = poster::parseColourSpeed(value(colourSpeed_), o.colourSpeed);
    }
    if (!why && parser.isSet(wordOf(radiusSpan_))) {
        why = poster::parseRadiusSpan(value(radiusSpan_), o.radiusSpan);
    }
    if (!why && o.colourBy != poster::ColourBy::Density) {
        // The orbit's colour is a place in a gradient.
        if (colourWins) {
            why = Message(Says::ColourByNeedsPalette);
        } else {
            poster::giveOrbitColourAGradient(o);
        }
    }
    if (!why && parser.isSet(wordOf(background_))) {
        o.transparent = value(background_) == "transparent";
        if (!o.transparent) {
            why = poster::parseBackground(value(background_), paletteArray(), o.background);
        }
    }
    if (!why && parser.isSet(wordOf(densest_))) {
        why = poster::parseDensest(value(densest_), o.densest);
    }
    if (!why && parser.isSet(wordOf(filter_))) {
        why = poster::parseFilter(value(filter_), o.filter);
    }
    if (!why && parser.isSet(wordOf(estimator_))) {
        why = poster::parseEstimator(value(estimator_), o.estimator);
    }
    return why;
}

Message PosterCommandLine::readGradient(const GivenOptions& parser, poster::Options& o) const {
    auto gradient = std::make_shared<gradients::Gradient>();
    // The colours a recipe keeps are used where they come after the name,
    // so that a name given on the command line after a recipe still wins.
    if (winsOver(parser, paletteColours_, palette_)) {
        const std::string text = parser.value(wordOf(paletteColours_));
        if (Message why = gradients::parseGradientText(text, *gradient)) {
            return Message(Says::About, "--palette-colours", std::move(why));
        }
        gradient->name = parser.isSet(wordOf(palette_)) ? parser.value(wordOf(palette_)) : "custom";
    } else if (Message why = gradients::findGradient(
                   QString::fromStdString(parser.value(wordOf(palette_))), *gradient)) {
        return Message(Says::About, "--palette", std::move(why));
    }
    Message why;
    if (parser.isSet(wordOf(paletteRotate_))) {
        why = poster::parseRotate(parser.value(wordOf(paletteRotate_)), o.turn.rotate);
    }
    if (!why && parser.isSet(wordOf(paletteRepeat_))) {
        why = poster::parseRepeat(parser.value(wordOf(paletteRepeat_)), o.turn.repeat);
    }
    o.turn.reverse = parser.isSet(wordOf(paletteReverse_));
    o.gradient = std::move(gradient);
    return why;
}

QStringList PosterCommandLine::givenWords(const QCommandLineParser& parser) const {
    // In the order given, each option once where it was last given; the
    // moments of a blur, each a word of its own, at the place of the last.
    const GivenOptions given = givenOn(parser);
    QList<std::pair<long, QString>> words;
    for (const QCommandLineOption& o : table_) {
        const std::string name = wordOf(o);
        const long at = given.lastAt(name);
        if (at < 0) {
            continue;
        }
        const QString word = QString::fromStdString(name);
        if (o.valueName().isEmpty()) {
            words.append({at, QStringLiteral("--%1").arg(word)});
        } else if (o.names() == shot_.names()) {
            for (const std::string& value : given.values(name)) {
                words.append(
                    {at, QStringLiteral("--%1=%2").arg(word, QString::fromStdString(value))});
            }
        } else {
            words.append({at, QStringLiteral("--%1=%2").arg(
                                  word, QString::fromStdString(given.value(name)))});
        }
    }
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList list;
    for (const auto& [at, word] : words) {
        list << word;
    }
    return list;
}

GivenOptions givenOn(const QCommandLineParser& parser) {
    // The parser lists each name as often as it was given, a short one as
    // itself; the values of an option, all its names together, in order.
    GivenOptions given;
    std::map<std::string_view, int> seen;
    for (const QString& name : parser.optionNames()) {
        const std::string typed = name.toStdString();
        const auto entry =
            std::find_if(OptionTable.begin(), OptionTable.end(), [&](const OptionEntry& e) {
                for (std::string_view names = e.names;;) {
                    const std::size_t comma = names.find(',');
                    if (names.substr(0, comma) == typed) {
                        return true;
                    }
                    if (comma == std::string_view::npos) {
                        return false;
                    }
                    names.remove_prefix(comma + 1);
                }
            });
        if (entry == OptionTable.end()) {
            continue; // --help, --version: no option of the table
        }
        const int k = seen[entry->word()]++;
        const QStringList values = parser.values(name);
        given.give(std::string(entry->word()), *entry->value == '\0' || k >= values.size()
                                                   ? std::string()
                                                   : values[k].toStdString());
    }
    return given;
}

QStringList PosterCommandLine::words(const PosterRequest& request) {
    if (!request.wanted) {
        return {};
    }
    const poster::Options& o = request.options;
    QStringList list = {
        word("poster", std::to_string(o.width) + "x" + std::to_string(o.height)),
        o.frame == poster::Framing::View
            ? word("view", poster::viewText(o.view))
            : word("frame", o.frame == poster::Framing::Fit ? "fit" : "window"),
    };
    // Points asked for are kept; otherwise the count follows the size, so that
    // a bigger poster made again from the file is as smooth as this one.
    if (o.points != 0) {
        list << word("points", poster::pointsText(o.points));
    }
    if (request.dotsPerInch != 0) {
        list << word("dpi", std::to_string(request.dotsPerInch));
    }
    if (o.cellSide != 0) {
        list << word("cell", std::to_string(o.cellSide));
    } else if (o.tilesAcross != 1 || o.tilesDown != 1) {
        list << word("tiles", std::to_string(o.tilesAcross) + "x" + std::to_string(o.tilesDown));
    }
    // Today's files keep today's recipes: 8 bits is said by saying nothing.
    if (o.depth != 8) {
        list << word("depth", std::to_string(o.depth));
    }
    for (const QStringList& shot : request.shots) {
        list << recipeWord("shot") + QLatin1Char('=') + shot.join(QLatin1Char(' '));
    }
    return list + lookWords(request);
}

bool sameLook(const PosterRequest& a, const PosterRequest& b) {
    if (!poster::sameLook(a.options, b.options)) {
        return false;
    }
    if (a.options.gradient) {
        return true; // the gradient colours it, whatever colour was named
    }
    // A grid cell named is the colour, whatever value came with it.
    return a.colourIndex == b.colourIndex && (a.colourIndex || a.colourRgb == b.colourRgb);
}

QStringList PosterCommandLine::lookWords(const PosterRequest& request) {
    const poster::Options& o = request.options;
    QStringList list = {
        word("supersample", std::to_string(o.supersample)),
        word("tone", o.tone == poster::Tone::Log ? "log" : "flat"),
        word("gamma", poster::decimalText(o.gamma)),
        word("brightness", poster::decimalText(o.brightness)),
    };
    if (o.gradient) {
        list << word("palette", o.gradient->name);
        // Today's five are named alone, as recipes always held them; any
        // other gradient keeps its colours, so that the picture is made
        // again where its file is missing.
        if (!o.gradient->byName) {
            list << word("palette-colours", gradients::gradientText(*o.gradient));
        }
        if (o.turn.reverse) {
            list << recipeWord("palette-reverse");
        }
        if (o.turn.rotate != 0) {
            list << word("palette-rotate", poster::decimalText(o.turn.rotate));
        }
        if (o.turn.repeat != 1) {
            list << word("palette-repeat", std::to_string(o.turn.repeat));
        }
    } else if (request.colourIndex) {
        list << word("colour", std::to_string(*request.colourIndex));
    } else if (request.colourRgb) {
        list << word("colour", poster::colourText(*request.colourRgb));
    }
    if (o.colourBy != poster::ColourBy::Density) {
        list << word("colour-by", poster::colourByText(o.colourBy));
        if (o.colourBy == poster::ColourBy::Map) {
            list << word("colour-speed", poster::decimalText(o.colourSpeed));
        }
        // A recipe that says no span is one of the files from before the
        // orbit's span, which measured against the square: see
        // RenderCommandLine::storedAsToday.
        if (o.colourBy == poster::ColourBy::Radius && o.radiusSpan == poster::RadiusSpan::Orbit) {
            list << word("radius-span", "orbit");
        }
    }
    list << word("background", o.transparent ? "transparent" : poster::colourText(o.background));
    if (!o.gradient) {
        list << word("densest", o.densest == poster::Densest::White ? "white" : "colour");
    }
    // Kept only where they filter: every file from before them keeps its
    // bytes, and reads back as the box it was drawn with.
    if (o.filter.kind != poster::FilterKind::Box || o.filter.radius != poster::BoxRadius) {
        list << word("filter", poster::filterText(o.filter));
    }
    if (o.estimator.maxRadius > 0) {
        list << word("estimator", poster::estimatorText(o.estimator));
    }
    return list;
}

} // namespace kvirla
