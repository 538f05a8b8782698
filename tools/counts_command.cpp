#include "counts_command.h"

#include "actions.h"
#include "background_work.h"
#include "counts_recipe.h"
#include "memory.h"
#include "orbit_colour.h"
#include "output_files.h"
#include "poster_job.h"
#include "poster_progress.h"
#include "quilt_layout.h"
#include "recipe.h"
#include "recipe_options.h"
#include "render.h"
#include "replay.h"
#include "threads.h"
#include "tool_output.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>

namespace kvirla {

namespace {

struct Source {
    QString path;
    image_files::CountsInfo info;
    QStringList words;
};

// Whether two requests draw the same counts: what decides where each point
// falls and how many there are. The look may differ.
bool sameDrawing(const PosterRequest& a, const PosterRequest& b) {
    const poster::Options &x = a.options, &y = b.options;
    const bool sameView = x.frame != poster::Framing::View ||
                          (x.view.centreX == y.view.centreX && x.view.centreY == y.view.centreY &&
                           x.view.width == y.view.width);
    return x.width == y.width && x.height == y.height && x.supersample == y.supersample &&
           x.frame == y.frame && sameView && poster::pointsFor(x) == poster::pointsFor(y) &&
           a.shots == b.shots;
}

// The shares given to --merge are N files of one recipe, each share once:
// each file is judged as it is read, against the first, so that a repeated
// or foreign share is refused before the rest are read, and only the
// first's recipe is kept.
QString checkShare(const Source& first, const Source& s, std::vector<QString>& byShare) {
    const int shares = first.info.shares;
    if (s.info.recipe != first.info.recipe || s.info.shares != shares) {
        return QStringLiteral("\"%1\" is a share of another poster than \"%2\" (their "
                              "recipes differ); nothing written")
            .arg(s.path, first.path);
    }
    byShare.resize(std::size_t(shares));
    QString& seen = byShare[std::size_t(s.info.share - 1)];
    if (!seen.isEmpty()) {
        return QStringLiteral("\"%1\" and \"%2\" are both share %3 of %4; nothing written")
            .arg(seen, s.path)
            .arg(s.info.share)
            .arg(shares);
    }
    seen = s.path;
    return {};
}

QString missingShares(const std::vector<QString>& byShare) {
    QStringList missing;
    for (std::size_t k = 0; k < byShare.size(); ++k) {
        if (byShare[k].isEmpty()) {
            missing << QString::number(k + 1);
        }
    }
    if (!missing.isEmpty()) {
        return QStringLiteral("share%1 %2 of %3 %4 missing; nothing written")
            .arg(missing.size() == 1 ? QString() : QStringLiteral("s"),
                 missing.mid(0, 10).join(QLatin1Char(',')))
            .arg(byShare.size())
            .arg(missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    }
    return {};
}

// The request the stored words make, alone or with the command line's
// poster options laid over them; and the stored actions.
QString requestOf(const RenderCommandLine& o, const QStringList& words,
                  const QStringList& lineOptions, PosterRequest& request,
                  QStringList* actions = nullptr) {
    RecipeWords read;
    GivenOptions line;
    Message why = readRecipeWords(words, read);
    if (!why) {
        why = readOptionWords(lineOptions, line);
    }
    if (why) {
        return inEnglish(why);
    }
    read.options.append(line);
    if (actions) {
        *actions = read.actions;
    }
    return inEnglish(o.poster.read(read.options, request));
}

// What a step of the command decided: go on (nullopt) or leave with this
// status.
using Outcome = std::optional<int>;

// What counts made again or merged do not go with, and what they need.
Outcome checkCountsCommand(const QCommandLineParser& parser, const RenderCommandLine& o,
                           const QStringList& files, const QString& command, bool merging) {
    for (const QCommandLineOption& option :
         {o.screenshot, o.trace, o.part, o.discover, o.chaosMap, o.film}) {
        if (parser.isSet(option)) {
            say(QStringLiteral("%1 with counts does not go with --%2")
                    .arg(command, option.names().constLast()));
            return BadInput;
        }
    }
    if (!merging && !parser.positionalArguments().isEmpty()) {
        say(QStringLiteral("--from counts draws nothing: actions (\"%1\") cannot be added to them")
                .arg(parser.positionalArguments().front().left(80)));
        return BadInput;
    }
    if (files.isEmpty()) {
        say(QStringLiteral("--merge needs the counts files of a poster's shares"));
        return BadInput;
    }
    if (!parser.isSet(o.output)) {
        say(QStringLiteral("%1 with counts needs -o FILE.png, .tif or .exr").arg(command));
        return BadInput;
    }

    return std::nullopt;
}

// The counts files read and checked: one poster's, or the N shares of one.
Outcome readSources(const QStringList& files, const QString& command, bool merging,
                    std::vector<Source>& sources) {
    std::vector<QString> byShare;
    for (const QString& path : files) {
        Source s{path, {}, {}};
        QString why = kvirla::inEnglish(counts::readInfo(path, s.info, s.words));
        if (RecipeWords read; why.isEmpty() && sources.empty()) {
            why = kvirla::inEnglish(readRecipeWords(s.words, read));
        }
        if (!why.isEmpty()) {
            say(QStringLiteral("%1 \"%2\": %3").arg(command, path, why));
            return BadInput;
        }
        if (merging) {
            if (const QString refused =
                    checkShare(sources.empty() ? s : sources.front(), s, byShare);
                !refused.isEmpty()) {
                say(refused);
                return BadInput;
            }
            if (!sources.empty()) {
                s.info.recipe.clear(); // the first's, as checked
                s.words.clear();
            }
        }
        sources.push_back(std::move(s));
    }
    if (!merging && sources.front().info.shares != 1) {
        say(QStringLiteral("--from \"%1\": it is share %2 of %3 of a poster; give all %3 to "
                           "--merge")
                .arg(files.front())
                .arg(sources.front().info.share)
                .arg(sources.front().info.shares));
        return BadInput;
    }
    if (merging) {
        if (const QString why = missingShares(byShare); !why.isEmpty()) {
            say(why);
            return BadInput;
        }
    }

    return std::nullopt;
}

// The stored poster and the one asked for now, the command line's look over
// the stored one, with the colour and a quilt's cell from the actions.
Outcome readRequests(const QCommandLineParser& parser, const RenderCommandLine& o,
                     const Source& first, const QString& command, PosterRequest& stored,
                     PosterRequest& request, QStringList& actions) {
    // The stored poster, and the one asked for now: the command line's look
    // over the stored one.
    if (QString why = requestOf(o, first.words, {}, stored, &actions);
        !why.isEmpty() || !stored.wanted) {
        say(QStringLiteral("%1 \"%2\": its recipe is not a poster's%3")
                .arg(command, first.path, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        return BadInput;
    }
    if (const QString why = requestOf(o, first.words, o.poster.givenWords(parser), request);
        !why.isEmpty()) {
        say(why);
        return BadInput;
    }
    if (!sameDrawing(stored, request)) {
        say(QStringLiteral("counts are for the size, supersample, framing and points they were "
                           "drawn with; only the look can change (draw the poster again for "
                           "another)"));
        return BadInput;
    }
    // A colour not named is the colour grid's after the actions, as when
    // the counts were drawn: the actions are replayed for it, as --from
    // replays them.
    // A quilt's cell, too, is the state's: a recipe that names one is
    // replayed for it (it has no plot runs to wait for).
    if (!request.colourNamed() || namesQuilt(actions)) {
        // The look needs the colour grid and the map, not the orbit: the
        // plot runs, however many, are not replayed.
        QStringList setters;
        for (const RenderAction& action : parseRenderActions(actions).actions) {
            if (action.kind != RenderAction::Kind::Plot) {
                setters << action.text;
            }
        }
        ReplayedState replayed;
        if (const QString why = kvirla::inEnglish(replayActions(setters, replayed));
            !why.isEmpty()) {
            say(QStringLiteral("%1 \"%2\": %3; nothing written").arg(command, first.path, why));
            return replayed.badInput ? BadInput : Failure;
        }
        if (!request.colourNamed()) {
            request.options.colour = replayed.foreground;
        }
        if (const Message why = poster::layOutFor(request.options, replayed.state)) {
            say(inEnglish(why) + QStringLiteral("; nothing written"));
            return BadInput;
        }
    }
    return std::nullopt;
}

// Whether the counts give the look asked for, are of the size their recipe
// says, and fit in memory.
Outcome checkCountsServe(const Source& first, const QString& command, const PosterRequest& stored,
                         const poster::Options& look) {
    if (!poster::countsServe(stored.options, look)) {
        say(first.info.coloured
                ? QStringLiteral("the counts carry the orbit's colours as they were drawn: "
                                 "--colour-by can be density or what it was, with its "
                                 "--colour-speed or --radius-span")
                : QStringLiteral("the counts carry no colours of the orbit: --colour-by needs a "
                                 "poster drawn with it"));
        return BadInput;
    }
    const poster::Options counted = poster::gridOptions(look);
    if (first.info.cellsWide != counted.width * counted.supersample ||
        first.info.cellsHigh != counted.height * counted.supersample) {
        say(QStringLiteral("%1 \"%2\": its counts are not of the size its recipe says")
                .arg(command, first.path));
        return BadInput;
    }
    const std::uint64_t memory = poster::availableMemory();
    const std::uint64_t needed =
        poster::HitGrid::bytesFor(first.info.cellsWide, first.info.cellsHigh, first.info.coloured);
    if (memory != 0 && needed > memory) {
        say(inEnglish(poster::refusalMessage({needed, memory}, look, poster::Drawn::Poster)) +
            QStringLiteral("; nothing written"));
        return BadInput;
    }

    return std::nullopt;
}

// The counts added up, the poster made and written.
int writeFromCounts(const QCommandLineParser& parser, const RenderCommandLine& o,
                    const std::vector<Source>& sources, const QString& command,
                    const PosterRequest& request, const QStringList& actions, int threads,
                    bool showProgress, const std::function<int()>& interrupts) {
    const Source& first = sources.front();
    OutputFiles outputs(inputsOf(parser, o));
    if (const QString why = outputs.add(QStringLiteral("poster"), QStringLiteral("output"),
                                        parser.value(o.output), OutputFiles::Format::Poster, true);
        !why.isEmpty()) {
        say(why);
        return BadInput;
    }
    QStringList recipeWords = PosterCommandLine::words(request) + actions;

    // The counts added up, the poster made and written, off the thread that
    // watches for Ctrl-C: every phase gives up within a band of rows, a
    // strip or a block of the file once it is pressed.
    std::unique_ptr<poster::HitGrid> grid;
    poster::Progress progress;
    std::atomic<std::uint64_t> rowsAdded{0};
    const std::uint64_t rows = std::uint64_t(first.info.cellsHigh) * sources.size();
    ProgressLine line(rows, showProgress);
    line.setLabel("adding the counts up");
    QString failed;
    PosterWritten written;
    bool outOfMemory = false;
    const QString output = parser.value(o.output);
    QIODevice& out = *outputs.device(QStringLiteral("poster"));
    const auto stopped = [&] { return progress.cancel.load(); };
    runInBackground(
        [&] {
            try {
                grid = std::make_unique<poster::HitGrid>(first.info.cellsWide, first.info.cellsHigh,
                                                         first.info.coloured);
                for (const Source& s : sources) {
                    if (const QString refused = kvirla::inEnglish(
                            counts::add(s.path, *grid, &progress.cancel, &rowsAdded));
                        !refused.isEmpty()) {
                        if (!progress.cancel.load()) {
                            failed = QStringLiteral("%1 \"%2\": %3").arg(command, s.path, refused);
                        }
                        return;
                    }
                }
                StoppableDevice device(out, stopped);
                const PosterJob job{{}, request, recipeWords, posterFileOf(output), {}, threads};
                written = writeCountedPoster(std::move(grid), job, device, progress, {});
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
        },
        [&] {
            if (interrupts()) {
                progress.cancel.store(true);
            }
            line.draw(rowsAdded.load());
        });
    line.finish();
    if (outOfMemory) {
        say(inEnglish(poster::outOfMemory()) + QStringLiteral("; nothing written"));
        return BadInput;
    }
    if (!failed.isEmpty()) {
        say(failed + QStringLiteral("; nothing written"));
        return BadInput;
    }
    if (progress.cancel.load() || interrupts() ||
        written.outcome == PosterWritten::Outcome::Interrupted) {
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    }
    if (written.outcome == PosterWritten::Outcome::OutOfMemory) {
        say(inEnglish(written.why) + QStringLiteral("; nothing written"));
        return BadInput;
    }
    if (written.outcome == PosterWritten::Outcome::NotWritten) {
        say(QStringLiteral("cannot write the poster: %1").arg(inEnglish(written.why)));
        return Failure;
    }
    if (const QString commit = outputs.commitAll(); !commit.isEmpty()) {
        say(commit);
        return Failure;
    }
    return Success;
}

} // namespace

int runFromCounts(const QCommandLineParser& parser, const RenderCommandLine& o,
                  const QStringList& files, int threads, bool showProgress,
                  const std::function<int()>& interrupts, const std::function<void()>& watching) {
    const bool merging = parser.isSet(o.merge);
    const QString command = merging ? QStringLiteral("--merge") : QStringLiteral("--from");
    if (const Outcome ended = checkCountsCommand(parser, o, files, command, merging)) {
        return *ended;
    }
    std::vector<Source> sources;
    if (const Outcome ended = readSources(files, command, merging, sources)) {
        return *ended;
    }
    PosterRequest stored, request;
    QStringList actions;
    if (const Outcome ended =
            readRequests(parser, o, sources.front(), command, stored, request, actions)) {
        return *ended;
    }
    watching();
    if (const Outcome ended = checkCountsServe(sources.front(), command, stored, request.options)) {
        return *ended;
    }
    return writeFromCounts(parser, o, sources, command, request, actions, threads, showProgress,
                           interrupts);
}
} // namespace kvirla
