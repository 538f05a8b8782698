/*
 * Draws a chaos map from the command line and writes it as a PNG with its recipe. The actions are
 * replayed first, because the state they leave is both the base of the map and what decides how
 * the axes are read. Bad input, a recipe over the limits and an unusable output are refused before
 * the drawing starts. The drawing runs on a thread of its own while the calling thread shows
 * progress and passes on an interrupt, and the file is committed last, so the earlier exits leave
 * nothing written.
 */
#include "chaos_map_command.h"

#include "actions.h"
#include "background_work.h"
#include "chaos_map.h"
#include "output_files.h"
#include "poster_progress.h"
#include "recipe.h"
#include "recipe_options.h"
#include "replay.h"
#include "tool_output.h"

namespace kvirla {

namespace {

// What the map does not go with: it is a picture of its own.
QString conflicts(const QCommandLineParser& parser, const RenderCommandLine& o) {
    // The first conflict found is the one reported. The message puts "--" before the last of the
    // option's names, so an option must list its long name last.
    for (const QCommandLineOption& option : {o.screenshot, o.trace, o.discover, o.film}) {
        if (parser.isSet(option)) {
            return QStringLiteral("--chaos-map does not go with --%1")
                .arg(option.names().constLast());
        }
    }
    if (o.poster.anyOptionSet(parser) || o.poster.framingSet(parser)) {
        return QStringLiteral("--chaos-map draws a map, not a poster: the poster options do not "
                              "go with it");
    }
    if (!parser.isSet(o.output)) {
        return QStringLiteral("a chaos map needs -o FILE.png");
    }
    return {};
}

} // namespace

int runChaosMap(const QCommandLineParser& parser, const RenderCommandLine& o, int threads,
                bool showProgress, const std::function<int()>& interrupts,
                const std::function<void()>& watching) {
    if (const QString why = conflicts(parser, o); !why.isEmpty()) {
        say(why);
        return BadInput;
    }
    // Parsed here only for its error, so that a misspelt action is refused before any action is
    // replayed.
    const ParsedActions parsed = parseRenderActions(parser.positionalArguments());
    if (parsed.error) {
        say(parsed.error);
        return BadInput;
    }
    ReplayedState replayed;
    if (const QString why =
            kvirla::inEnglish(replayActions(parser.positionalArguments(), replayed));
        !why.isEmpty()) {
        say(why + QStringLiteral("; nothing written"));
        return replayed.badInput ? BadInput : Failure; // as a poster's actions are judged
    }
    const EngineState& base = replayed.state;
    chaosmap::Request request;
    std::string bad = chaosmap::parseAxes(parser.value(o.chaosMap).toStdString(),
                                          chaosmap::takesIconValues(base), request);
    // An empty text means that the axes were accepted. Without the cells option the request keeps
    // the columns and rows it already has.
    if (bad.empty() && parser.isSet(o.cells)) {
        bad = chaosmap::parseCells(parser.value(o.cells).toStdString(), request.columns,
                                   request.rows);
    }
    if (!bad.empty()) {
        say(QString::fromStdString(bad));
        return BadInput;
    }
    // The recipe is made from the request as it was read, not from the user's own text, so it
    // names the cells even when the command line did not.
    const QStringList words =
        QStringList{recipeWord("chaos-map") + QLatin1Char('=') +
                        QString::fromStdString(chaosmap::axesText(request)),
                    recipeWord("cells") + QLatin1Char('=') +
                        QString::fromStdString(chaosmap::cellsText(request))} +
        replayed.actions;
    // Checked before the drawing, so that a long run is not lost when its recipe turns out not to
    // fit.
    if (words.size() > recipe::MaxWords || recipe::text(words).size() > recipe::MaxBytes) {
        say(QStringLiteral("the actions are too many to keep in a picture's recipe; nothing "
                           "written"));
        return BadInput;
    }
    OutputFiles outputs(inputsOf(parser, o));
    if (const QString why = outputs.add(QStringLiteral("map"), o.output.names().constLast(),
                                        parser.value(o.output), OutputFiles::Format::Png, true);
        !why.isEmpty()) {
        say(why);
        return BadInput;
    }

    watching();
    chaosmap::Progress progress;
    std::vector<chaosmap::Cell> cells;
    // Widened before multiplying: 50000 × 50000 cells make 2,500,000,000, more than a signed
    // 32-bit number holds.
    ProgressLine line(std::uint64_t(request.columns) * std::uint64_t(request.rows), showProgress);
    line.setLabel("chaos map");
    // Only the worker writes the cells, and they are read after this call returns, when its thread
    // has ended. In between, the two threads share just the cancel flag and the count of cells
    // done.
    runInBackground([&] { cells = chaosmap::draw(base, request, threads, progress); },
                    [&] {
                        if (interrupts() > 0) {
                            progress.cancel.store(true);
                        }
                        line.draw(progress.done.load());
                    });
    line.finish();
    // Asked again because an interrupt may come after the last tick; empty cells also count as an
    // interrupted drawing.
    if (interrupts() > 0 || cells.empty()) {
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    }
    const std::vector<std::uint32_t> pixels = chaosmap::picture(cells, request, base);
    // The picture points into the pixels, which must live until the PNG is written. A row takes 4
    // bytes a pixel, so 1000 columns give a stride of 4000.
    const image_files::Pixels picture{
        request.columns, request.rows, 8, false, pixels.data(), std::size_t(request.columns) * 4};
    if (const QString why = kvirla::inEnglish(
            recipe::writePng(picture, words, *outputs.device(QStringLiteral("map"))));
        !why.isEmpty()) {
        say(QStringLiteral("cannot write the map: %1").arg(why));
        return Failure;
    }
    // The last look at Ctrl-C: from here on the file is committed.
    if (interrupts() > 0) {
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    }
    if (const QString why = outputs.commitAll(); !why.isEmpty()) {
        say(why);
        return Failure;
    }
    return Success;
}

} // namespace kvirla
