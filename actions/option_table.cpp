/*
 * Holds the one table of command-line options and answers from it: by an option's word, by its
 * word in a recipe, or as a whole page of Markdown. The lookups walk the table and hand out
 * pointers or references to its rows, which stay valid as long as the program runs. Absent texts
 * are empty strings, not null, and the code reads their first character to test for them. The
 * array's size is written out, so a new row needs the count raised as well. The order of the rows
 * is the order in which the page lists them within a group.
 */
#include "option_table.h"

#include <string>

namespace kvirla {

// clang-format off
const std::array<OptionEntry, 56> OptionTable = {{
    {"o,output", "picture.png", OptionGroup::Tool, "", "",
     "Write the picture (the drawing surface, 762 x 514, or the poster) as PNG to <picture.png>; "
     "a poster also as TIFF (.tif) or as its raw counts in OpenEXR (.exr), which --from tone-maps "
     "again."},
    {"screenshot", "window.png", OptionGroup::Tool, "", "",
     "Write the whole window, its controls and menus included, as PNG to <window.png>."},
    {"trace", "trace.csv", OptionGroup::Tool, "", "",
     "Write every pass of every plot run as CSV to <trace.csv>; for a quilt's poster, its orbit "
     "from the state, step by step."},
    {"list", "", OptionGroup::Tool, "", "",
     "List the actions with their ranges and exit."},
    {"palette-list", "", OptionGroup::Tool, "", "",
     "List every gradient --palette takes, a line each: its word, its name and where it comes "
     "from (kvirla, or the file it is read from); then exit."},
    {"from", "picture.png", OptionGroup::Tool, "", "",
     "Make a picture written by kvirla-render again from the recipe it holds; options given "
     "beside it override the stored ones, actions are added. Of an option given twice, and of "
     "--colour and --palette, the one given last wins. From a poster's counts (.exr) only the "
     "look may change, and nothing is drawn again."},
    {"threads", "T", OptionGroup::Tool, "", "",
     "Threads that draw a poster (default: every core). The poster is the same for any number."},
    {"quiet", "", OptionGroup::Tool, "", "",
     "No progress line while a poster is drawn."},
    {"discover", "count", OptionGroup::Tool, "discover", "discover",
     "Search for <count> new attractors: draw parameter sets at random and keep those whose orbit "
     "stays bounded and is chaotic and big enough to see. Lists the finds (on standard output "
     "unless --found is given)."},
    {"kind", "kind", OptionGroup::Tool, "discover", "kind",
     "What --discover searches: icon (default), symmetric or quilt."},
    {"seed", "S", OptionGroup::Tool, "discover", "seed",
     "The seed of --discover's draw (default 1); the same seed gives the same finds."},
    {"sheet", "sheet.png", OptionGroup::Tool, "discover", "",
     "Write --discover's finds as a contact sheet of thumbnails to <sheet.png>."},
    {"found", "found.txt", OptionGroup::Tool, "discover", "",
     "Write --discover's finds to <found.txt>, a line each: number, Lyapunov exponent (bits per "
     "step), correlation dimension and the actions, tab apart."},
    {"keep-partial", "", OptionGroup::Tool, "discover", "",
     "When --discover is interrupted or gives up, write the finds so far instead of nothing."},
    {"film", "", OptionGroup::Tool, "film", "",
     "Make a film through the keyframes given as arguments (pictures written by Kvirla), or "
     "through those of a film file (.kvfilm, as the explorer saves one) given alone: each frame a "
     "poster of the values between them, with --poster and the look options given. -o "
     "frames/%05d.png writes numbered PNGs; -o film.mp4, film.webm or film.gif a video through "
     "ffmpeg."},
    {"frames", "N", OptionGroup::Tool, "film", "",
     "The film's number of frames."},
    {"loop", "", OptionGroup::Tool, "film", "",
     "Go on from the last keyframe back to the first: a film that plays round without a seam."},
    {"ease", "linear|smooth", OptionGroup::Tool, "film", "",
     "linear (default) or smooth: ease out of and into each keyframe."},
    {"path", "linear|smooth", OptionGroup::Tool, "film", "",
     "linear or smooth: the values on straight lines from keyframe to keyframe, or on a smooth "
     "path through all of them that never leaves the range of the two keyframes about it (the "
     "default with three keyframes or more)."},
    {"hold", "N", OptionGroup::Tool, "film", "",
     "Frames the film stands still at each keyframe, on top of --frames (default 0)."},
    {"blur", "K", OptionGroup::Tool, "film", "",
     "Draw each frame from K moments spread over its time, sharing its points and counted into "
     "one picture (motion blur), 1 to 64 (default 1: sharp)."},
    {"frame-range", "A-B", OptionGroup::Tool, "film", "",
     "Draw only frames A to B of the film (from 1), numbered as in the whole film and the same as "
     "its frames: for splitting a film among machines."},
    {"resume", "", OptionGroup::Tool, "film", "",
     "Skip the numbered frames already written whose recipe is the frame's."},
    {"fps", "F", OptionGroup::Tool, "film", "",
     "Frames a second of a video (default 30)."},
    {"quality", "Q", OptionGroup::Tool, "film", "",
     "A video's quality, 0 (smallest file) to 100 (best; default 80)."},
    {"chaos-map", "axes", OptionGroup::Tool, "chaos-map", "chaos-map",
     "Instead of a picture, a map of the parameter plane around the state the actions leave: two "
     "of the mode's values swept over a range each, NAME=FROM:TO,NAME=FROM:TO, the first across "
     "and the second up; each cell black where the orbit escapes, blue where it settles, red to "
     "yellow where it is chaotic (by the Lyapunov exponent, or for a symmetric pattern by the "
     "dimension). A cross marks the state's own values."},
    {"cells", "WxH", OptionGroup::Tool, "chaos-map", "cells",
     "The chaos map's cells, a pixel each (default 256x256)."},
    {"part", "K/N", OptionGroup::Tool, "", "",
     "Draw only share K of N of the poster's points, for one machine of N, and write its counts "
     "to -o FILE.exr; --merge adds the N shares up into the poster one machine would draw."},
    {"merge", "", OptionGroup::Tool, "", "",
     "Add up the counts files given as arguments, the N shares of one poster written with --part, "
     "and write the poster (PNG, TIFF or OpenEXR by -o's suffix) without drawing a point; look "
     "options given beside it override the stored ones."},
    {"poster", "WIDTHxHEIGHT", OptionGroup::Framing, "", "poster",
     "Instead of the window's picture, draw the next run as a poster of <WIDTHxHEIGHT> pixels, by "
     "hit density."},
    {"paper", "PAPER", OptionGroup::Framing, "", "paper",
     "Draw the poster at a paper size, A0 to A6, B4, B5, letter, legal or tabloid, upright or "
     "with ,landscape, at --dpi (default 300): --paper A3,landscape. Of --poster and --paper the "
     "one given last wins."},
    {"points", "N", OptionGroup::Framing, "", "points",
     "Points the poster draws (after the 51 that settle the orbit): 100000000, 1e8 or 100M. "
     "Default: 16 per pixel."},
    {"dpi", "N", OptionGroup::Framing, "", "dpi",
     "The print resolution the poster is meant for, in dots per inch, kept in the file (A4 at 300 "
     "dpi is --poster 2480x3508 --dpi 300, or --paper A4)."},
    {"tiles", "CxR", OptionGroup::Framing, "", "tiles",
     "A quilt's poster, whose --poster size is its cell, repeated C across and R down in the file "
     "(default 1x1): --tiles 3x3."},
    {"cell", "N", OptionGroup::Framing, "", "cell",
     "A quilt's cell N pixels wide (a hexagonal one about 1.732 N high, even), repeated to fill "
     "the --poster size: --poster 3840x2160 --cell 480 is a wallpaper. Of --tiles and --cell the "
     "one given last wins."},
    {"depth", "8|16", OptionGroup::Framing, "", "depth",
     "Bits a channel in the poster's file: 8 (default), or 16 from the same tone map without its "
     "rounding to 8, for print and editing."},
    {"frame", "fit|window", OptionGroup::Framing, "", "frame",
     "fit (default): the orbit's own extent, centred, square pixels; window: the window's "
     "mapping, scaled to the poster in proportion and centred."},
    {"view", "CX,CY,WIDTH", OptionGroup::Framing, "", "view",
     "Frame the poster on the plane's point CX,CY at its centre, WIDTH across (square pixels), "
     "instead of --frame; of the two the one given last wins."},
    {"shot", "WORDS", OptionGroup::Framing, "", "shot",
     "Another moment of a film's frame, drawn into the same picture with its share of the points "
     "(motion blur): the value words and view=CX,CY,WIDTH that differ from the frame's own, "
     "separated by spaces; given once a moment. kvirla-render --film --blur writes them."},
    {"supersample", "S", OptionGroup::Look, "", "supersample",
     "Count hits on a grid S times finer each way, 1 to 4 (default 2)."},
    {"tone", "log|flat", OptionGroup::Look, "", "tone",
     "log (default): brightness by the logarithm of the hit density; flat: every pixel hit in the "
     "colour."},
    {"gamma", "G", OptionGroup::Look, "", "gamma",
     "Gamma of the log tone map (default 2.2)."},
    {"brightness", "B", OptionGroup::Look, "", "brightness",
     "Brightness of the log tone map (default 1)."},
    {"colour", "N", OptionGroup::Look, "", "colour",
     "The window's palette index 0 to 15, or #rrggbb (default: the colour grid's foreground after "
     "the actions)."},
    {"palette", "NAME", OptionGroup::Look, "", "palette",
     "A gradient by density instead of one colour: one of ours by its word (fire, ice, aurora, "
     "rainbow, grey, viridis, ...), flam3:N or flam3:NAME of flam3's palettes, gimp:NAME of "
     "GIMP's gradients, user:NAME of the user's own in ~/.local/share/kvirla/gradients, or a .ggr "
     "or .map file. --palette-list lists them all."},
    {"palette-colours", "COLOURS", OptionGroup::Look, "", "palette-colours",
     "The gradient's colours themselves, as a picture's recipe keeps them (table:..., oklab:... "
     "or ggr:...), so that it is made again where its file is missing; wins over --palette given "
     "before it."},
    {"palette-reverse", "", OptionGroup::Look, "", "palette-reverse",
     "Run the gradient from its dense end to its sparse one."},
    {"palette-rotate", "R", OptionGroup::Look, "", "palette-rotate",
     "Shift the gradient by R of its length, -1 to 1, wrapping round (default 0)."},
    {"palette-repeat", "N", OptionGroup::Look, "", "palette-repeat",
     "Run through the gradient N times from sparse to dense, 1 to 64 (default 1)."},
    {"colour-by", "density|map|speed|direction|radius", OptionGroup::Look, "", "colour-by",
     "Where a pixel's colour in the gradient comes from: density (default), or the orbit that hit "
     "it, the gradient at the mean of its hits: map (of a symmetric pattern, which of its maps "
     "built the points), speed (the length of each step), direction (each step's, for cyclic "
     "gradients) or radius (the distance from the centre). The density still gives the "
     "brightness; the gradient is rainbow unless --palette names one."},
    {"colour-speed", "S", OptionGroup::Look, "", "colour-speed",
     "With --colour-by map: how far each step moves the orbit's colour towards its map's, above 0 "
     "and up to 1 (default 0.5)."},
    {"radius-span", "orbit|square", OptionGroup::Look, "", "radius-span",
     "With --colour-by radius: what the gradient spans, from the centre to orbit (the furthest "
     "the orbit reaches, the default) or square (its largest |x| or |y|, as pictures made before "
     "this option measured)."},
    {"background", "COLOUR", OptionGroup::Look, "", "background",
     "black (default), white, a palette index 0 to 15, #rrggbb, or transparent: the background "
     "left out, each pixel's coverage its alpha."},
    {"densest", "colour|white", OptionGroup::Look, "", "densest",
     "With one colour and the log tone: what the densest pixels show, the colour (default) or "
     "white, reached through the colour."},
    {"filter", "KIND[,RADIUS]", OptionGroup::Look, "", "filter",
     "How a pixel is made of its supersampled cells: box (default, its own cells), gaussian, "
     "mitchell or lanczos, reaching RADIUS pixels from its centre, 0.25 to 4 (by default 1, 2 "
     "and 3 for the last three). Whole-number weights: the same bytes on any machine."},
    {"estimator", "MAX[,MIN[,CURVE]]|off", OptionGroup::Look, "", "estimator",
     "Smooth the sparse parts: spread each cell's hits over a kernel of radius MAX / n^CURVE "
     "pixels, n the hits of its pixel, kept from MIN to MAX (MAX up to 8, MIN 0 and CURVE 0.4 "
     "unless given); off (default) spreads nothing."},
}};
// clang-format on

const OptionEntry* findOption(std::string_view word) {
    // A walk from the top is enough for a table of this size. The comparison is exact and minds
    // case, and if two rows had the same word the upper one would be found.
    for (const OptionEntry& entry : OptionTable) {
        if (entry.word() == word) {
            // Points at the row itself, not at a copy, so the caller has nothing to free.
            return &entry;
        }
    }
    // An unknown word is an ordinary answer here, which suits words that come from outside; the
    // caller decides what to say about it.
    return nullptr;
}

const OptionEntry& optionEntry(std::string_view word) {
    // For words the program itself spells out, where a miss means that code and table disagree.
    // The caller gets a reference and needs no test for null.
    if (const OptionEntry* entry = findOption(word)) {
        return *entry;
    }
    // A logic_error, because no input of a user should lead here: only a word that the table lacks
    // does. The word goes into the text, as in "no option --colr in the table", to show which
    // spelling to look for.
    throw std::logic_error("no option --" + std::string(word) + " in the table");
}

const OptionEntry* recipeEntry(std::string_view recipeWord) {
    for (const OptionEntry& entry : OptionTable) {
        // Rows with an empty recipe word are passed over first. Without that test an empty
        // recipeWord would match the first row, whose recipe word is empty, and so return --output
        // as if a recipe could hold it.
        if (*entry.recipe != '\0' && entry.recipe == recipeWord) {
            return &entry;
        }
    }
    // Also the answer for options that exist but are not kept in recipes: findOption knows
    // "threads", while this function returns null for it.
    return nullptr;
}

namespace {

const char* groupTitle(OptionGroup group) {
    // The switch has no default, so a compiler that warns of unhandled enumerators can point here
    // when a group is added.
    switch (group) {
    case OptionGroup::Tool:
        return "What the tool does";
    case OptionGroup::Framing:
        return "A poster's size, points and frame";
    case OptionGroup::Look:
        return "A poster's look";
    }
    // Reached only by a value that is none of the enumerators; it gives the function a result on
    // that path too.
    return "";
}

// A table cell's text: a bar would end the cell, and angle brackets open
// a tag.
std::string cell(std::string_view text) {
    // Built character by character from the input, so what an escape adds is not escaped a second
    // time. The three characters looked for are ASCII and do not occur inside a longer UTF-8
    // sequence, so going byte by byte is enough.
    std::string out;
    for (char c : text) {
        if (c == '|') {
            // Markdown tables split their cells at a bar even between backticks, so a value such
            // as "log|flat" needs this as much as the help text does; it becomes "log\|flat".
            out += "\\|";
        } else if (c == '<') {
            // An entity is decoded in running text but shown as it stands between backticks. The
            // help texts have angle brackets and the value texts have none, so the option names,
            // which are set in backticks, do not run into this.
            out += "&lt;"; // "<picture.png>" is no tag
        } else if (c == '>') {
            out += "&gt;";
        } else {
            // Everything else passes unchanged, so other Markdown signs in a help text, such as
            // asterisks or backticks, would take effect on the page.
            out += c;
        }
    }
    return out;
}

} // namespace

std::string optionsReference() {
    // The page depends on the table and on the texts in this function alone, so the same source
    // gives the same bytes each time. A change of wording in either place changes the page.
    std::string out = "# The options of kvirla-render\n\n"
                      "Made from the tool's own table of options (`actions/option_table.cpp`), "
                      "as `kvirla-render --help` and its manual page are; a test keeps this "
                      "page the same as the table.\n\n"
                      "A recipe is the words a picture keeps: options marked *in recipes* are "
                      "the ones it may hold.\n";
    // This list sets the order of the sections. A group added to the enumeration must be added
    // here too, or its options would be missing from the page without any error.
    for (OptionGroup group : {OptionGroup::Tool, OptionGroup::Framing, OptionGroup::Look}) {
        // The rows before this end in a single line break, so the leading one here makes the blank
        // line that closes the previous table. The two after the title set the heading apart from
        // what follows.
        out += std::string("\n## ") + groupTitle(group) + "\n\n";
        if (group != OptionGroup::Tool) {
            // Said once for the whole section, because the rows of these two groups leave their
            // "goes with" column empty. The tool's options differ from row to row and say it in
            // that column.
            out += "With `--poster` or `--paper`, a film (`--film`), `--from` and `--merge`.\n\n";
        }
        // The header, the line of dashes and the rows below must agree on four columns; Markdown
        // does not take the lines for a table when the header and the dashes differ in number.
        out += "| option | goes with | in recipes | what it does |\n|---|---|---|---|\n";
        for (const OptionEntry& entry : OptionTable) {
            // Filtering by group rather than relying on the table's layout means that a row lands
            // in its own section wherever it stands in the table.
            if (entry.group != group) {
                continue;
            }
            // The name is put together in up to three steps. For "o,output" with the value
            // "picture.png" it ends as `--output picture.png`, `-o`; for "quiet", which has no
            // value and no short form, it is just `--quiet`.
            std::string name = "`--" + std::string(entry.word());
            if (*entry.value != '\0') {
                name += " " + std::string(entry.value);
            }
            name += "`";
            // A comma in names parts a short form from the long one. In "o,output" it stands at
            // index 1, so substr(0, 1) gives "o". Names without a comma have no short form and
            // skip this.
            if (std::string_view(entry.names).find(',') != std::string_view::npos) {
                name += ", `-" +
                        std::string(std::string_view(entry.names)
                                        .substr(0, std::string_view(entry.names).find(','))) +
                        "`";
            }
            // An option that leads its own family, such as --film, names itself in goesWith; that
            // would read as if it needed itself, so its column stays empty. For "seed" the column
            // shows `--discover`, and for "list", which goes with nothing, it is empty as well.
            const std::string with = *entry.goesWith != '\0' && entry.word() != entry.goesWith
                                         ? "`--" + std::string(entry.goesWith) + "`"
                                         : "";
            // Only the name and the help text go through cell, since the "goes with" text is an
            // option's word in backticks, without bars or angle brackets. The parentheses around
            // the recipe test are needed because ?: binds more loosely than +. The row for "seed"
            // starts with `--seed S`, then `--discover`, then yes, then its help.
            out += "| " + cell(name) + " | " + with + " | " + (*entry.recipe != '\0' ? "yes" : "") +
                   " | " + cell(entry.help) + " |\n";
        }
    }
    return out;
}

} // namespace kvirla
