#pragma once

#include "poster_command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace kvirla {

// kvirla-render's command line, which is also the form of the recipe a
// picture keeps: the same definitions read both.
struct RenderCommandLine {
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("Write the picture (the drawing surface, 762 x 514, "
                                             "or the poster) as PNG to <picture.png>; a poster "
                                             "also as TIFF (.tif) or as its raw counts in "
                                             "OpenEXR (.exr), which --from tone-maps again."),
                              QStringLiteral("picture.png")};
    QCommandLineOption trace{
        QStringLiteral("trace"),
        QStringLiteral("Write every pass of every plot run as CSV to <trace.csv>; for a "
                       "quilt's poster, its orbit from the state, step by step."),
        QStringLiteral("trace.csv")};
    QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Write the whole window, its controls and menus included, as PNG to "
                       "<window.png>."),
        QStringLiteral("window.png")};
    QCommandLineOption list{QStringLiteral("list"),
                            QStringLiteral("List the actions with their ranges and exit.")};
    QCommandLineOption paletteList{
        QStringLiteral("palette-list"),
        QStringLiteral("List every gradient --palette takes, a line each: its word, its name "
                       "and where it comes from (kvirla, or the file it is read from); then "
                       "exit.")};
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("Make a picture written by kvirla-render again from "
                                           "the recipe it holds; options given beside it "
                                           "override the stored ones, actions are added. Of an "
                                           "option given twice, and of --colour and --palette, "
                                           "the one given last wins. From a poster's counts "
                                           "(.exr) only the look may change, and nothing is "
                                           "drawn again."),
                            QStringLiteral("picture.png")};
    QCommandLineOption threads{QStringLiteral("threads"),
                               QStringLiteral("Threads that draw a poster (default: every "
                                              "core). The poster is the same for any number."),
                               QStringLiteral("T")};
    QCommandLineOption quiet{QStringLiteral("quiet"),
                             QStringLiteral("No progress line while a poster is drawn.")};
    QCommandLineOption discover{
        QStringLiteral("discover"),
        QStringLiteral("Search for <count> new attractors: draw parameter sets at random and "
                       "keep those whose orbit stays bounded and is chaotic and big enough to "
                       "see. Lists the finds (on standard output unless --found is given)."),
        QStringLiteral("count")};
    QCommandLineOption kind{QStringLiteral("kind"),
                            QStringLiteral("What --discover searches: icon (default), "
                                           "symmetric or quilt."),
                            QStringLiteral("kind")};
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("The seed of --discover's draw (default 1); the same "
                                           "seed gives the same finds."),
                            QStringLiteral("S")};
    QCommandLineOption sheet{QStringLiteral("sheet"),
                             QStringLiteral("Write --discover's finds as a contact sheet of "
                                            "thumbnails to <sheet.png>."),
                             QStringLiteral("sheet.png")};
    QCommandLineOption found{QStringLiteral("found"),
                             QStringLiteral("Write --discover's finds to <found.txt>, a line "
                                            "each: number, Lyapunov exponent (bits per step), "
                                            "correlation dimension and the actions, tab apart."),
                             QStringLiteral("found.txt")};
    QCommandLineOption keepPartial{
        QStringLiteral("keep-partial"),
        QStringLiteral("When --discover is interrupted or gives up, write the finds so far "
                       "instead of nothing.")};
    QCommandLineOption film{
        QStringLiteral("film"),
        QStringLiteral("Make a film through the keyframes given as arguments (pictures written "
                       "by Kvirla), or through those of a film file (.kvfilm, as the explorer "
                       "saves one) given alone: each frame a poster of the values between them, "
                       "with --poster and the look options given. -o frames/%05d.png writes "
                       "numbered PNGs; -o film.mp4, film.webm or film.gif a video through "
                       "ffmpeg.")};
    QCommandLineOption frames{QStringLiteral("frames"),
                              QStringLiteral("The film's number of frames."), QStringLiteral("N")};
    QCommandLineOption loop{QStringLiteral("loop"),
                            QStringLiteral("Go on from the last keyframe back to the first: a "
                                           "film that plays round without a seam.")};
    QCommandLineOption ease{QStringLiteral("ease"),
                            QStringLiteral("linear (default) or smooth: ease out of and into "
                                           "each keyframe."),
                            QStringLiteral("linear|smooth")};
    QCommandLineOption path{QStringLiteral("path"),
                            QStringLiteral("linear or smooth: the values on straight lines from "
                                           "keyframe to keyframe, or on a smooth path through "
                                           "all of them that never leaves the range of the two "
                                           "keyframes about it (the default with three "
                                           "keyframes or more)."),
                            QStringLiteral("linear|smooth")};
    QCommandLineOption hold{QStringLiteral("hold"),
                            QStringLiteral("Frames the film stands still at each keyframe, on top "
                                           "of --frames (default 0)."),
                            QStringLiteral("N")};
    QCommandLineOption blur{QStringLiteral("blur"),
                            QStringLiteral("Draw each frame from K moments spread over its time, "
                                           "sharing its points and counted into one picture "
                                           "(motion blur), 1 to 64 (default 1: sharp)."),
                            QStringLiteral("K")};
    QCommandLineOption frameRange{
        QStringLiteral("frame-range"),
        QStringLiteral("Draw only frames A to B of the film (from 1), numbered as in the whole "
                       "film and the same as its frames: for splitting a film among machines."),
        QStringLiteral("A-B")};
    QCommandLineOption resume{QStringLiteral("resume"),
                              QStringLiteral("Skip the numbered frames already written whose "
                                             "recipe is the frame's.")};
    QCommandLineOption fps{QStringLiteral("fps"),
                           QStringLiteral("Frames a second of a video (default 30)."),
                           QStringLiteral("F")};
    QCommandLineOption quality{QStringLiteral("quality"),
                               QStringLiteral("A video's quality, 0 (smallest file) to 100 "
                                              "(best; default 80)."),
                               QStringLiteral("Q")};
    QCommandLineOption chaosMap{
        QStringLiteral("chaos-map"),
        QStringLiteral("Instead of a picture, a map of the parameter plane around the state the "
                       "actions leave: two of the mode's values swept over a range each, "
                       "NAME=FROM:TO,NAME=FROM:TO, the first across and the second up; each cell "
                       "black where the orbit escapes, blue where it settles, red to yellow where "
                       "it is chaotic (by the Lyapunov exponent, or for a symmetric pattern by "
                       "the dimension). A cross marks the state's own values."),
        QStringLiteral("axes")};
    QCommandLineOption cells{QStringLiteral("cells"),
                             QStringLiteral("The chaos map's cells, a pixel each (default "
                                            "256x256)."),
                             QStringLiteral("WxH")};
    QCommandLineOption part{
        QStringLiteral("part"),
        QStringLiteral("Draw only share K of N of the poster's points, for one machine of N, "
                       "and write its counts to -o FILE.exr; --merge adds the N shares up into "
                       "the poster one machine would draw."),
        QStringLiteral("K/N")};
    QCommandLineOption merge{
        QStringLiteral("merge"),
        QStringLiteral("Add up the counts files given as arguments, the N shares of one poster "
                       "written with --part, and write the poster (PNG, TIFF or OpenEXR by -o's "
                       "suffix) without drawing a point; look options given beside it override "
                       "the stored ones.")};
    PosterCommandLine poster;

    // Every option and the actions, on a parser that has its help and
    // version options already.
    void describe(QCommandLineParser& parser) const;

    // A recipe's words may hold poster options and actions, nothing that
    // names a file or changes what the tool does: a gradient not of ours
    // comes with its colours, and its name is then only a name. Returns why they are
    // refused, or an empty string.
    QString checkStoredWords(const QStringList& stored) const;

    // A recipe's words (checked) as today's command line reads them to make
    // the same picture: a recipe coloured by radius that names no span was
    // written before the orbit's span and measured against the square.
    QStringList storedAsToday(const QStringList& stored) const;
};

} // namespace kvirla
