#pragma once

#include "given_options.h"
#include "options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <vector>

namespace kvirla {

// What a user asked of a poster: its options, and the colour by the window's
// palette index when one was named rather than taken from the colour grid.
struct PosterRequest {
    bool wanted = false; // --poster was given
    poster::Options options;
    std::optional<int> colourIndex;
    std::optional<std::uint32_t> colourRgb; // --colour #rrggbb

    // Whether the colour was named, by index or by value, rather than taken
    // from the colour grid.
    bool colourNamed() const { return colourIndex || colourRgb; }
    int dotsPerInch = 0; // a print resolution stated with --dpi, kept in the file
    // The further moments of a film's frame drawn into the same grid (motion
    // blur), each the value words and the view that differ from the frame's
    // own: "lambda=-2.49", "view=0.1,0,3.5". Empty for a sharp poster.
    std::vector<QStringList> shots;
};

// Whether two requests draw the same look (poster::sameLook), the colour
// named by its grid cell or its value included where no gradient is taken.
bool sameLook(const PosterRequest& a, const PosterRequest& b);

// The most moments a blurred frame is drawn from.
inline constexpr int MaxShots = 64;

// The largest print resolution --dpi takes.
inline constexpr int MaxDotsPerInch = 10000;

// The print resolution of a poster sized by --paper without --dpi.
inline constexpr int PaperDotsPerInch = 300;

// An option of the table (option_table.h) as the parser takes it.
QCommandLineOption tableOption(std::string_view word);

// The options of the table that the parser saw, in the order given.
GivenOptions givenOn(const QCommandLineParser& parser);

// The poster's options on a command line: their definitions, their reading
// into a PosterRequest, and the words that give the same request again. One
// reading for kvirla-render, for the text stored in a picture, and for the
// window.
class PosterCommandLine {
public:
    PosterCommandLine();

    void addTo(QCommandLineParser& parser) const;

    // Reads the options the parser has seen; returns why they are refused,
    // or no message.
    Message read(const GivenOptions& given, PosterRequest& request) const;
    Message read(const QCommandLineParser& parser, PosterRequest& request) const {
        return read(givenOn(parser), request);
    }

    // The options of a picture's look alone (OptionGroup::Look), for
    // pictures whose size and frame are set elsewhere.
    Message readLook(const GivenOptions& given, PosterRequest& request) const;
    Message readLook(const QCommandLineParser& parser, PosterRequest& request) const {
        return readLook(givenOn(parser), request);
    }

    // Whether the parser saw any poster option other than --poster itself.
    bool anyOptionSet(const GivenOptions& given) const;
    bool anyOptionSet(const QCommandLineParser& parser) const {
        return anyOptionSet(givenOn(parser));
    }

    // Whether it saw an option of the poster's framing (OptionGroup::Framing).
    bool framingSet(const GivenOptions& given) const;
    bool framingSet(const QCommandLineParser& parser) const { return framingSet(givenOn(parser)); }

    // The poster options the parser saw, as words ("--gamma=1.8"), in the
    // order they were last given: to lay them over another command's words
    // with the same effect as on this line.
    QStringList givenWords(const QCommandLineParser& parser) const;

    // The options as words, in the form read() takes: every option, so that a
    // stored picture keeps its look even if the defaults change.
    static QStringList words(const PosterRequest& request);

    // The look's words alone, in the form readLook() takes.
    static QStringList lookWords(const PosterRequest& request);

private:
    // The gradient by its colours or its name, and how it is turned.
    Message readGradient(const GivenOptions& given, poster::Options& options) const;

    // Every poster option, framing and look, in the table's order.
    std::vector<QCommandLineOption> table_;

    QCommandLineOption poster_, paper_, points_, dpi_, tiles_, cell_, depth_, frame_, view_, shot_,
        supersample_, tone_, gamma_, brightness_, colour_, palette_, paletteColours_,
        paletteReverse_, paletteRotate_, paletteRepeat_, colourBy_, colourSpeed_, radiusSpan_,
        background_, densest_, filter_, estimator_;
};

} // namespace kvirla
