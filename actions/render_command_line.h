#pragma once

#include "poster_command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace kvirla {

// kvirla-render's command line, which is also the form of the recipe a
// picture keeps: the same definitions read both.
struct RenderCommandLine {
    QCommandLineOption output = tableOption("output");
    QCommandLineOption trace = tableOption("trace");
    QCommandLineOption screenshot = tableOption("screenshot");
    QCommandLineOption list = tableOption("list");
    QCommandLineOption paletteList = tableOption("palette-list");
    QCommandLineOption from = tableOption("from");
    QCommandLineOption threads = tableOption("threads");
    QCommandLineOption quiet = tableOption("quiet");
    QCommandLineOption discover = tableOption("discover");
    QCommandLineOption kind = tableOption("kind");
    QCommandLineOption seed = tableOption("seed");
    QCommandLineOption sheet = tableOption("sheet");
    QCommandLineOption found = tableOption("found");
    QCommandLineOption keepPartial = tableOption("keep-partial");
    QCommandLineOption film = tableOption("film");
    QCommandLineOption frames = tableOption("frames");
    QCommandLineOption loop = tableOption("loop");
    QCommandLineOption ease = tableOption("ease");
    QCommandLineOption path = tableOption("path");
    QCommandLineOption hold = tableOption("hold");
    QCommandLineOption blur = tableOption("blur");
    QCommandLineOption frameRange = tableOption("frame-range");
    QCommandLineOption resume = tableOption("resume");
    QCommandLineOption fps = tableOption("fps");
    QCommandLineOption quality = tableOption("quality");
    QCommandLineOption chaosMap = tableOption("chaos-map");
    QCommandLineOption cells = tableOption("cells");
    QCommandLineOption part = tableOption("part");
    QCommandLineOption merge = tableOption("merge");
    PosterCommandLine poster;

    // Every option and the actions, on a parser that has its help and
    // version options already.
    void describe(QCommandLineParser& parser) const;

    // The first option the parser saw that goes only with `command` (its
    // word, "film"), other than the command itself, as the refusal "--hold
    // goes with --film"; or no message.
    static Message strayOption(const QCommandLineParser& parser, std::string_view command);
};

} // namespace kvirla
