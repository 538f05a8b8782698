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
                                             "or the poster) as PNG to <picture.png>."),
                              QStringLiteral("picture.png")};
    QCommandLineOption trace{
        QStringLiteral("trace"),
        QStringLiteral("Write every pass of every plot run as CSV to <trace.csv>."),
        QStringLiteral("trace.csv")};
    QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Write the whole window, its controls and menus included, as PNG to "
                       "<window.png>."),
        QStringLiteral("window.png")};
    QCommandLineOption list{QStringLiteral("list"),
                            QStringLiteral("List the actions with their ranges and exit.")};
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("Make a picture written by kvirla-render again from "
                                           "the recipe it holds; options given beside it "
                                           "override the stored ones, actions are added."),
                            QStringLiteral("picture.png")};
    QCommandLineOption threads{QStringLiteral("threads"),
                               QStringLiteral("Threads that draw a poster (default: every "
                                              "core). The poster is the same for any number."),
                               QStringLiteral("T")};
    QCommandLineOption quiet{QStringLiteral("quiet"),
                             QStringLiteral("No progress line while a poster is drawn.")};
    PosterCommandLine poster;

    // Every option and the actions, on a parser that has its help and
    // version options already.
    void describe(QCommandLineParser& parser) const;

    // A recipe's words may hold poster options and actions, nothing that
    // names a file or changes what the tool does. Returns why they are
    // refused, or an empty string.
    QString checkStoredWords(const QStringList& stored) const;
};

} // namespace kvirla
