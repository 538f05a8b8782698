#include "poster_command_line.h"

#include "catalogue.h"
#include "gradient_text.h"
#include "number_text.h"
#include "option_text.h"
#include "orbit_colour.h"
#include "ours.h"
#include "poster_shots.h"
#include "vga_palette.h"

#include <algorithm>
#include <utility>

namespace kvirla {

namespace {

QCommandLineOption option(const char* name, const char* description, const char* value) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(description),
                              QString::fromLatin1(value));
}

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

// Of two options that exclude each other the one given last wins (and a
// recipe's words come before the command line's): whether `one` was given
// and, if `other` was too, after it.
bool winsOver(const QCommandLineParser& parser, const QCommandLineOption& one,
              const QCommandLineOption& other) {
    const QStringList given = parser.optionNames();
    return parser.isSet(one) &&
           (!parser.isSet(other) || given.lastIndexOf(one.names().constLast()) >
                                        given.lastIndexOf(other.names().constLast()));
}

QString word(const char* name, const std::string& value) {
    return QStringLiteral("--%1=%2").arg(QLatin1String(name), QString::fromStdString(value));
}

// The moments of --shot, each checked as untrusted words: a real value of
// either map, or a view, and nothing else.
std::string readShots(const QStringList& values, std::vector<QStringList>& shots) {
    if (values.size() >= MaxShots) {
        return "--shot is given at most " + std::to_string(MaxShots - 1) + " times";
    }
    for (const QString& value : values) {
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& w : words) {
            poster::View view;
            bool isView = false;
            ParameterSetting setting;
            if (const std::string why = readShotWord(w.toStdString(), view, isView, setting);
                !why.empty()) {
                return "--shot \"" + w.toStdString().substr(0, 80) + "\": " + why;
            }
        }
        shots.push_back(words);
    }
    return {};
}

} // namespace

PosterCommandLine::PosterCommandLine()
    : poster_(option("poster",
                     "Instead of the window's picture, draw the next run as a poster of "
                     "<WIDTHxHEIGHT> pixels, by hit density.",
                     "WIDTHxHEIGHT")),
      paper_(option("paper",
                    "Draw the poster at a paper size, A0 to A6, B4, B5, letter, legal or "
                    "tabloid, upright or with ,landscape, at --dpi (default 300): --paper "
                    "A3,landscape. Of --poster and --paper the one given last wins.",
                    "PAPER")),
      points_(option("points",
                     "Points the poster draws (after the 51 that settle the orbit): 100000000, "
                     "1e8 or 100M. Default: 16 per pixel.",
                     "N")),
      dpi_(option("dpi",
                  "The print resolution the poster is meant for, in dots per inch, kept in the "
                  "file (A4 at 300 dpi is --poster 2480x3508 --dpi 300, or --paper A4).",
                  "N")),
      tiles_(option("tiles",
                    "A quilt's poster, whose --poster size is its cell, repeated C across and R "
                    "down in the file (default 1x1): --tiles 3x3.",
                    "CxR")),
      cell_(option("cell",
                   "A quilt's cell N pixels wide (a hexagonal one about 1.732 N high, even), "
                   "repeated to fill the --poster size: --poster 3840x2160 --cell 480 is a "
                   "wallpaper. Of --tiles and --cell the one given last wins.",
                   "N")),
      depth_(option("depth",
                    "Bits a channel in the poster's file: 8 (default), or 16 from the same tone "
                    "map without its rounding to 8, for print and editing.",
                    "8|16")),
      frame_(option("frame",
                    "fit (default): the orbit's own extent, centred, square pixels; window: the "
                    "window's mapping, scaled to the poster in proportion and centred.",
                    "fit|window")),
      view_(option("view",
                   "Frame the poster on the plane's point CX,CY at its centre, WIDTH across "
                   "(square pixels), instead of --frame; of the two the one given last wins.",
                   "CX,CY,WIDTH")),
      shot_(option("shot",
                   "Another moment of a film's frame, drawn into the same picture with its share "
                   "of the points (motion blur): the value words and view=CX,CY,WIDTH that "
                   "differ from the frame's own, separated by spaces; given once a moment. "
                   "kvirla-render --film --blur writes them.",
                   "WORDS")),
      supersample_(option("supersample",
                          "Count hits on a grid S times finer each way, 1 to 4 (default 2).", "S")),
      tone_(option("tone",
                   "log (default): brightness by the logarithm of the hit density; flat: every "
                   "pixel hit in the colour.",
                   "log|flat")),
      gamma_(option("gamma", "Gamma of the log tone map (default 2.2).", "G")),
      brightness_(option("brightness", "Brightness of the log tone map (default 1).", "B")),
      colour_(option("colour",
                     "The window's palette index 0 to 15, or #rrggbb (default: the colour grid's "
                     "foreground after the actions).",
                     "N")),
      palette_(option("palette",
                      "A gradient by density instead of one colour: one of ours by its word "
                      "(fire, ice, aurora, rainbow, grey, viridis, ...), flam3:N or flam3:NAME of "
                      "flam3's palettes, gimp:NAME of GIMP's gradients, user:NAME of the user's "
                      "own in ~/.local/share/kvirla/gradients, or a .ggr or .map file. "
                      "--palette-list lists them all.",
                      "NAME")),
      paletteColours_(option("palette-colours",
                             "The gradient's colours themselves, as a picture's recipe keeps "
                             "them (table:..., oklab:... or ggr:...), so that it is made again "
                             "where its file is missing; wins over --palette given before it.",
                             "COLOURS")),
      paletteReverse_(QStringLiteral("palette-reverse"),
                      QStringLiteral("Run the gradient from its dense end to its sparse one.")),
      paletteRotate_(option("palette-rotate",
                            "Shift the gradient by R of its length, -1 to 1, wrapping round "
                            "(default 0).",
                            "R")),
      paletteRepeat_(option("palette-repeat",
                            "Run through the gradient N times from sparse to dense, 1 to 64 "
                            "(default 1).",
                            "N")),
      colourBy_(option("colour-by",
                       "Where a pixel's colour in the gradient comes from: density (default), or "
                       "the orbit that hit it, the gradient at the mean of its hits: map (of a "
                       "symmetric pattern, which of its maps built the points), speed (the "
                       "length of each step), direction (each step's, for cyclic gradients) or "
                       "radius (the distance from the centre). The density still gives the "
                       "brightness; the gradient is rainbow unless --palette names one.",
                       "density|map|speed|direction|radius")),
      colourSpeed_(option("colour-speed",
                          "With --colour-by map: how far each step moves the orbit's colour "
                          "towards its map's, above 0 and up to 1 (default 0.5).",
                          "S")),
      radiusSpan_(option("radius-span",
                         "With --colour-by radius: what the gradient spans, from the centre to "
                         "orbit (the furthest the orbit reaches, the default) or square (its "
                         "largest |x| or |y|, as pictures made before this option measured).",
                         "orbit|square")),
      background_(option("background",
                         "black (default), white, a palette index 0 to 15, #rrggbb, or "
                         "transparent: the background left out, each pixel's coverage its alpha.",
                         "COLOUR")),
      densest_(option("densest",
                      "With one colour and the log tone: what the densest pixels show, the colour "
                      "(default) or white, reached through the colour.",
                      "colour|white")) {}

std::vector<const QCommandLineOption*> PosterCommandLine::all() const {
    return {&poster_,      &paper_,          &points_,         &dpi_,           &tiles_,
            &cell_,        &depth_,          &frame_,          &view_,          &shot_,
            &supersample_, &tone_,           &gamma_,          &brightness_,    &colour_,
            &palette_,     &paletteColours_, &paletteReverse_, &paletteRotate_, &paletteRepeat_,
            &colourBy_,    &colourSpeed_,    &radiusSpan_,     &background_,    &densest_};
}

void PosterCommandLine::addTo(QCommandLineParser& parser) const {
    for (const QCommandLineOption* o : all()) {
        parser.addOption(*o);
    }
}

bool PosterCommandLine::anyOptionSet(const QCommandLineParser& parser) const {
    for (const QCommandLineOption* o : all()) {
        if (o != &poster_ && parser.isSet(*o)) {
            return true;
        }
    }
    return false;
}

QString PosterCommandLine::read(const QCommandLineParser& parser, PosterRequest& request) const {
    request = PosterRequest{};
    poster::Options& o = request.options;
    request.wanted = parser.isSet(poster_) || parser.isSet(paper_);
    if (!request.wanted) {
        return anyOptionSet(parser) ? QStringLiteral("poster options need --poster WIDTHxHEIGHT")
                                    : QString();
    }
    auto value = [&](const QCommandLineOption& option) {
        return parser.value(option).toStdString();
    };
    std::string why;
    if (parser.isSet(dpi_)) {
        const std::optional<int> dpi = parseWholeNumber<int>(value(dpi_));
        if (!dpi || *dpi < 1 || *dpi > MaxDotsPerInch) {
            why = "--dpi \"" + value(dpi_).substr(0, 80) + "\" is a whole number from 1 to " +
                  std::to_string(MaxDotsPerInch);
        } else {
            request.dotsPerInch = *dpi;
        }
    }
    // A paper's size is kept in the recipe as the pixels and the resolution
    // it gave, so that the poster is made again whatever papers are named.
    if (why.empty() && winsOver(parser, paper_, poster_)) {
        if (request.dotsPerInch == 0) {
            request.dotsPerInch = PaperDotsPerInch;
        }
        why = poster::parsePaper(value(paper_), request.dotsPerInch, o.width, o.height);
    } else if (why.empty()) {
        why = poster::parseSize(value(poster_), o.width, o.height);
    }
    if (why.empty() && parser.isSet(points_)) {
        why = poster::parsePoints(value(points_), o.points);
    }
    if (why.empty() && winsOver(parser, tiles_, cell_)) {
        why = poster::parseTiles(value(tiles_), o.tilesAcross, o.tilesDown);
        o.cellSide = 0;
    } else if (why.empty() && parser.isSet(cell_)) {
        why = poster::parseCellSide(value(cell_), o.cellSide);
        o.tilesAcross = o.tilesDown = 1;
    }
    const bool viewWins = winsOver(parser, view_, frame_);
    if (why.empty() && viewWins) {
        why = poster::parseView(value(view_), o.view);
        o.frame = poster::Framing::View;
    } else if (why.empty() && parser.isSet(frame_)) {
        why = poster::parseFrame(value(frame_), o.frame);
    }
    if (why.empty() && parser.isSet(depth_)) {
        if (value(depth_) == "8" || value(depth_) == "16") {
            o.depth = value(depth_) == "8" ? 8 : 16;
        } else {
            why = "--depth \"" + value(depth_).substr(0, 80) + "\" is 8 or 16";
        }
    }
    if (why.empty() && parser.isSet(shot_)) {
        why = readShots(parser.values(shot_), request.shots);
    }
    return why.empty() ? readLook(parser, request) : QString::fromStdString(why);
}

bool PosterCommandLine::framingSet(const QCommandLineParser& parser) const {
    return parser.isSet(poster_) || parser.isSet(paper_) || parser.isSet(points_) ||
           parser.isSet(dpi_) || parser.isSet(depth_) || parser.isSet(frame_) ||
           parser.isSet(view_) || parser.isSet(tiles_) || parser.isSet(cell_);
}

QString PosterCommandLine::readLook(const QCommandLineParser& parser,
                                    PosterRequest& request) const {
    poster::Options& o = request.options;
    auto value = [&](const QCommandLineOption& option) {
        return parser.value(option).toStdString();
    };
    std::string why;
    if (parser.isSet(supersample_)) {
        why = poster::parseSupersample(value(supersample_), o.supersample);
    }
    if (why.empty() && parser.isSet(tone_)) {
        why = poster::parseTone(value(tone_), o.tone);
    }
    if (why.empty() && parser.isSet(gamma_)) {
        why = poster::parsePositive(value(gamma_), o.gamma);
        why = why.empty() ? why : "--gamma: " + why;
    }
    if (why.empty() && parser.isSet(brightness_)) {
        why = poster::parsePositive(value(brightness_), o.brightness);
        why = why.empty() ? why : "--brightness: " + why;
    }
    // One colour and a gradient exclude each other; a gradient is given by
    // its name or by its colours.
    const bool colourWins =
        winsOver(parser, colour_, palette_) && winsOver(parser, colour_, paletteColours_);
    if (why.empty() && colourWins) {
        const std::string text = value(colour_);
        const std::optional<int> index = parseWholeNumber<int>(text);
        if (index && *index >= 0 && *index <= 15) {
            request.colourIndex = *index;
            o.colour = VgaPalette[std::size_t(*index)];
        } else if (!text.empty() && text.front() == '#' &&
                   poster::parseBackground(text, paletteArray(), o.colour).empty()) {
            request.colourRgb = o.colour; // a colour of its own, as a film moves through
        } else {
            why = "the colour \"" + text.substr(0, 80) + "\" is a palette index 0 to 15 or #rrggbb";
        }
    }
    if (why.empty() && !colourWins && (parser.isSet(palette_) || parser.isSet(paletteColours_))) {
        why = readGradient(parser, o);
    }
    if (why.empty() && !parser.isSet(palette_) && !parser.isSet(paletteColours_) &&
        (parser.isSet(paletteReverse_) || parser.isSet(paletteRotate_) ||
         parser.isSet(paletteRepeat_))) {
        why = "--palette-reverse, --palette-rotate and --palette-repeat turn a gradient; give "
              "--palette too";
    }
    if (why.empty() && parser.isSet(colourBy_)) {
        why = poster::parseColourBy(value(colourBy_), o.colourBy);
    }
    if (why.empty() && parser.isSet(colourSpeed_)) {
        why = poster::parseColourSpeed(value(colourSpeed_), o.colourSpeed);
    }
    if (why.empty() && parser.isSet(radiusSpan_)) {
        why = poster::parseRadiusSpan(value(radiusSpan_), o.radiusSpan);
    }
    if (why.empty() && o.colourBy != poster::ColourBy::Density) {
        // The orbit's colour is a place in a gradient.
        if (colourWins) {
            why = "--colour-by colours through a gradient: give --palette instead of --colour";
        } else {
            poster::giveOrbitColourAGradient(o);
        }
    }
    if (why.empty() && parser.isSet(background_)) {
        o.transparent = value(background_) == "transparent";
        if (!o.transparent) {
            why = poster::parseBackground(value(background_), paletteArray(), o.background);
        }
    }
    if (why.empty() && parser.isSet(densest_)) {
        why = poster::parseDensest(value(densest_), o.densest);
    }
    return QString::fromStdString(why);
}

std::string PosterCommandLine::readGradient(const QCommandLineParser& parser,
                                            poster::Options& o) const {
    auto gradient = std::make_shared<gradients::Gradient>();
    // The colours a recipe keeps are used where they come after the name,
    // so that a name given on the command line after a recipe still wins.
    if (winsOver(parser, paletteColours_, palette_)) {
        const std::string text = parser.value(paletteColours_).toStdString();
        if (const std::string why = gradients::parseGradientText(text, *gradient); !why.empty()) {
            return "--palette-colours: " + why;
        }
        gradient->name = parser.isSet(palette_) ? parser.value(palette_).toStdString() : "custom";
    } else if (const QString why = gradients::findGradient(parser.value(palette_), *gradient);
               !why.isEmpty()) {
        return "--palette: " + why.toStdString();
    }
    std::string why;
    if (parser.isSet(paletteRotate_)) {
        why = poster::parseRotate(parser.value(paletteRotate_).toStdString(), o.turn.rotate);
    }
    if (why.empty() && parser.isSet(paletteRepeat_)) {
        why = poster::parseRepeat(parser.value(paletteRepeat_).toStdString(), o.turn.repeat);
    }
    o.turn.reverse = parser.isSet(paletteReverse_);
    o.gradient = std::move(gradient);
    return why;
}

QStringList PosterCommandLine::givenWords(const QCommandLineParser& parser) const {
    const QStringList given = parser.optionNames();
    QList<std::pair<qsizetype, QString>> words;
    for (const QCommandLineOption* o : all()) {
        if (!parser.isSet(*o)) {
            continue;
        }
        const QString name = o->names().constLast();
        if (o->valueName().isEmpty()) {
            words.append({given.lastIndexOf(name), QStringLiteral("--%1").arg(name)});
        } else if (o == &shot_) {
            // Each moment is a word of its own, in the order given.
            for (const QString& value : parser.values(*o)) {
                words.append({given.lastIndexOf(name), QStringLiteral("--%1=%2").arg(name, value)});
            }
        } else {
            words.append(
                {given.lastIndexOf(name), QStringLiteral("--%1=%2").arg(name, parser.value(*o))});
        }
    }
    std::sort(words.begin(), words.end());
    QStringList list;
    for (const auto& [at, word] : words) {
        list << word;
    }
    return list;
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
        list << QStringLiteral("--shot=") + shot.join(QLatin1Char(' '));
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
            list << QStringLiteral("--palette-reverse");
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
    return list;
}

} // namespace kvirla
