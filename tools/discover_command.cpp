/*
 * Checks a --discover command line, runs the search it asks for, and writes the finds as text and,
 * if wanted, a PNG sheet of thumbnails. runDiscover takes its settings from readRequest and
 * conflicts, where an empty string means no objection, and opens the outputs before it starts. A
 * background thread then fills a Work object while the calling thread polls for interrupts and
 * shows progress, the two sharing atomics. The outputs are committed last, so an earlier return
 * leaves them uncommitted.
 */
#include "discover_command.h"

#include "background_work.h"
#include "contact_sheet.h"
#include "found_list.h"
#include "number_text.h"
#include "output_files.h"
#include "recipe.h"
#include "recipe_options.h"
#include "sheet_text.h"
#include "threads.h"
#include "tool_output.h"

#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <tuple>

namespace kvirla {

namespace {

// Enough for a sheet of thumbnails that still opens in an image viewer.
constexpr int MaxCount = 1000;

// What the command line asks for, as readRequest fills it. The seed stays 1 without --seed, while
// a count of 0 is below the accepted range and so never reaches the search.
struct Request {
    discover::Kind kind = discover::Kind::Icon;
    std::uint64_t seed = 1;
    int count = 0;
    PosterRequest look; // of the thumbnails
    QStringList words;  // the search as words, for the sheet's recipe
};

// Returns the first complaint, or an empty string once every field is set. After a complaint the
// request may be half filled, so the caller must not go on with it.
QString readRequest(const QCommandLineParser& parser, const RenderCommandLine& o, Request& r) {
    const std::optional<int> count = parseWholeNumber<int>(parser.value(o.discover).toStdString());
    // Text that gives no number becomes 0 here, so the one range check refuses it together with a
    // real 0 or 1001.
    r.count = count.value_or(0);
    if (r.count < 1 || r.count > MaxCount) {
        return QStringLiteral("--discover \"%1\" is a whole number from 1 to %2")
            .arg(parser.value(o.discover).left(80))
            .arg(MaxCount);
    }
    // Kept as text as well as parsed, because the recipe words at the end repeat it: without
    // --kind they still say icon outright.
    const QString kind = parser.isSet(o.kind) ? parser.value(o.kind) : QStringLiteral("icon");
    if (const std::optional<discover::Kind> named = discover::kindNamed(kind.toStdString())) {
        r.kind = *named;
    } else {
        return QStringLiteral("--kind \"%1\" is icon, symmetric or quilt").arg(kind.left(80));
    }
    if (parser.isSet(o.seed)) {
        const std::optional<std::uint64_t> seed =
            parseWholeNumber<std::uint64_t>(parser.value(o.seed).toStdString());
        r.seed = seed.value_or(0);
        // Zero is a legal seed, so the optional itself is tested; a check on the value, as for the
        // count, could not tell 0 from unreadable text.
        if (!seed) {
            return QStringLiteral("--seed \"%1\" is a whole number from 0 to 18446744073709551615")
                .arg(parser.value(o.seed).left(80));
        }
    }
    if (const QString why = kvirla::inEnglish(o.poster.readLook(parser, r.look)); !why.isEmpty()) {
        return why;
    }
    // The thumbnails lie side by side on the sheet's own background.
    if (r.look.options.transparent) {
        return QStringLiteral("--discover draws its thumbnails on a background: --background "
                              "transparent is for a find's poster afterwards");
    }
    // As a recipe keeps them: the sheet is made again from its words.
    r.words =
        QStringList{recipeWord("discover"), QString::number(r.count), recipeWord("kind"), kind,
                    recipeWord("seed"),     QString::number(r.seed)};
    return {};
}

// What --discover does not go with: it makes its own pictures of its own
// finds.
QString conflicts(const QCommandLineParser& parser, const RenderCommandLine& o) {
    for (const QCommandLineOption& option : {o.output, o.screenshot, o.trace}) {
        if (parser.isSet(option)) {
            return QStringLiteral("--discover writes its finds with --found and --sheet, not --%1")
                .arg(option.names().constLast());
        }
    }
    if (o.poster.framingSet(parser)) {
        return QStringLiteral("--discover frames its thumbnails itself (--poster, --points and "
                              "--frame are for a find's poster afterwards)");
    }
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("--discover takes no actions; \"%1\" is one")
            .arg(parser.positionalArguments().front().left(80));
    }
    return {};
}

// Candidates a second as a whole number: 5000 tested in 2 seconds gives "2500". At zero seconds a
// dash stands in, which avoids the division.
QString rateText(std::uint64_t tested, double seconds) {
    return seconds > 0 ? QString::number(double(tested) / seconds, 'f', 0) : QStringLiteral("-");
}

// The search and then the sheet on a thread of their own, while this one
// shows progress and passes an interrupt on.
struct Work {
    discover::SearchProgress search;
    discover::SheetProgress sheet;
    discover::Search found;
    discover::Sheet picture;
    // Guards found for the progress display: while this is true the worker may still be assigning
    // found, so the other thread may read found.finds only after it sees false.
    std::atomic<bool> searching{true};
    // A plain bool, since the worker sets it and the calling thread reads it only after
    // runInBackground has returned.
    bool outOfMemory = false;
};

} // namespace

int runDiscover(const QCommandLineParser& parser, const RenderCommandLine& o, int threads,
                bool showProgress, const std::function<int()>& interrupts) {
    Request request;
    QString why = readRequest(parser, o, request);
    if (why.isEmpty()) {
        why = conflicts(parser, o);
    }
    // Both outputs are opened before the search, so that a path that cannot
    // be written is told at once; neither appears until both are complete.
    OutputFiles outputs(inputsOf(parser, o));
    for (const auto& [name, option, format] :
         {std::tuple{QStringLiteral("found"), &o.found, OutputFiles::Format::Text},
          std::tuple{QStringLiteral("sheet"), &o.sheet, OutputFiles::Format::Png}}) {
        // Once something is refused, the remaining outputs are not opened, so the first complaint
        // is the one the user sees.
        if (why.isEmpty() && parser.isSet(*option)) {
            // "-" is standard output, as for -o.
            why =
                outputs.add(name, option->names().constLast(), parser.value(*option), format, true);
        }
    }
    // The finds are listed on standard output unless --found names a file:
    // a sheet there too would be mixed with them.
    if (why.isEmpty() && parser.value(o.sheet) == QLatin1String("-") &&
        (!parser.isSet(o.found) || parser.value(o.found) == QLatin1String("-"))) {
        why = QStringLiteral("--sheet - and the list of finds would share standard output; give "
                             "--found FILE beside it");
    }
    if (!why.isEmpty()) {
        say(why);
        return BadInput;
    }
    // Asked before the search, so that a long run is not spent on a sheet that could not be drawn.
    if (parser.isSet(o.sheet) && !sheetTextPainter()) {
        say(QStringLiteral("cannot draw the sheet: kvirla-sheet-text.so, which draws its text, is "
                           "not installed beside kvirla-render; nothing written"));
        return Failure;
    }
    // A null device means that the output was not asked for; the code below branches on these
    // pointers.
    QIODevice* const foundFile = outputs.device(QStringLiteral("found"));
    QIODevice* const sheetFile = outputs.device(QStringLiteral("sheet"));

    const QString title =
        QStringLiteral("kvirla-render %1").arg(request.words.join(QLatin1Char(' ')));
    Work work;
    const bool wantSheet = sheetFile != nullptr;
    const bool keepPartial = parser.isSet(o.keepPartial);
    const auto start = std::chrono::steady_clock::now();
    runInBackground(
        [&] {
            // The exception is turned into a flag here, and the calling thread tells the user once
            // the work has ended.
            try {
                work.found = discover::search(request.kind, request.seed,
                                              std::uint64_t(request.count), threads, work.search);
                // Must follow the assignment to found, since the progress side reads the number of
                // finds as soon as this is false.
                work.searching.store(false);
                const bool complete = work.found.status == discover::Search::Status::Done;
                // A search that was cancelled or ran out of candidates gets a sheet only with
                // --keep-partial; otherwise its finds are dropped below and the drawing would be
                // wasted.
                if (wantSheet && (complete || keepPartial)) {
                    work.picture =
                        discover::drawContactSheet(work.found.finds, title, request.look, threads,
                                                   work.sheet, sheetTextPainter());
                }
            } catch (const std::bad_alloc&) {
                work.outOfMemory = true;
            }
        },
        [&] {
            const int asked = interrupts();
            if (asked > 0) {
                work.search.cancel.store(true);
            }
            // Without --keep-partial one interrupt cancels both search and sheet, as nothing will
            // be written. With it, a first interrupt that comes during the drawing lets the sheet
            // run to its end.
            if (asked > 1 || (asked > 0 && !keepPartial)) {
                work.sheet.poster.cancel.store(true);
            }
            if (showProgress) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                // Loaded once, so that the number tested and the rate on the same line agree.
                const std::uint64_t tested = work.search.tested.load();
                const QString line =
                    work.searching.load()
                        ? QStringLiteral("%1 tested, %2 of %3 accepted, %4 a second")
                              .arg(tested)
                              .arg(work.search.accepted.load())
                              .arg(request.count)
                              .arg(rateText(tested, seconds))
                        : QStringLiteral("thumbnails: %1 of %2")
                              .arg(work.sheet.thumbnails.load())
                              .arg(work.found.finds.size());
                // Returns to the start of the line and erases it, so a shorter text leaves no
                // remains of a longer one. It goes to stderr because the finds may be going to
                // standard output.
                std::fprintf(stderr, "\r\033[K%s", line.toLocal8Bit().constData());
                std::fflush(stderr);
            }
        });
    if (showProgress) {
        std::fprintf(stderr, "\r\033[K");
    }

    // Looked at before found, which may not have been filled when memory ran out.
    if (work.outOfMemory) {
        say(inEnglish(poster::outOfMemory()) + QStringLiteral("; nothing written"));
        return BadInput;
    }
    const discover::Search& found = work.found;
    // Interrupts are asked for again, so one that came after the search was done still counts. It
    // also wins over an exhausted search, which then reports Interrupted and not Failure.
    const bool stopped = interrupts() > 0 || found.status == discover::Search::Status::Cancelled;
    int status = Success;
    if (stopped) {
        status = Interrupted;
    } else if (found.status == discover::Search::Status::Exhausted) {
        say(QStringLiteral("only %1 of %2 finds among %3 candidates; another --seed may do better")
                .arg(found.finds.size())
                .arg(request.count)
                .arg(found.tried));
        status = Failure;
    }
    // With --keep-partial the run goes on to write what there is, but keeps the status set above.
    if (status != Success && !keepPartial) {
        say(QStringLiteral("%1; nothing written")
                .arg(stopped ? QStringLiteral("interrupted") : QStringLiteral("no finds kept")));
        return status;
    }
    if (showProgress || status != Success) {
        using Outcome = discover::Verdict::Outcome;
        // The tallies are indexed by the enum's own values. The parameter o hides the command
        // line's o inside this lambda.
        auto count = [&](Outcome o) { return found.outcomes[std::size_t(o)]; };
        // Clouds are a quilt's alone, and told only where there are some.
        const QString clouds =
            count(Outcome::Cloud) == 0
                ? QString()
                : QStringLiteral(", %1 clouds filling their cell").arg(count(Outcome::Cloud));
        say(QStringLiteral("%1 finds among %2 candidates (%3 unbounded, %4 settled, %5 too "
                           "small, %6 escaping later%7)")
                .arg(found.finds.size())
                .arg(found.tried)
                .arg(count(Outcome::Unbounded))
                .arg(count(Outcome::Settled))
                .arg(count(Outcome::TooSmall))
                .arg(count(Outcome::EscapesLater))
                .arg(clouds));
    }

    QString lines;
    // Finds are numbered from 1 here and again in the sheet's notes, so find 3 in the list is
    // Kvirla-find-3 in the picture.
    for (std::size_t i = 0; i < found.finds.size(); ++i) {
        lines += discover::foundLine(found.finds[i], int(i) + 1) + QLatin1Char('\n');
    }
    // A --found list waits for commitAll, while a list without --found is printed at once and
    // stands even if the sheet then fails. The two messages below differ for that reason.
    if (foundFile) {
        foundFile->write(lines.toUtf8());
    } else {
        std::fputs(lines.toUtf8().constData(), stdout);
    }
    if (sheetFile) {
        if (!work.picture.drawn()) {
            // Outputs appear together or not at all: the list goes with the
            // sheet.
            say(foundFile ? QStringLiteral("interrupted while drawing the sheet; neither the "
                                           "sheet nor the list of finds is written")
                          : QStringLiteral("interrupted while drawing the sheet; the sheet is "
                                           "not written"));
            return Interrupted;
        }
        // The lines of the list go into the PNG as notes too, so the sheet carries its finds
        // without the text file.
        QList<recipe::Note> notes;
        for (std::size_t i = 0; i < found.finds.size(); ++i) {
            notes.append({QStringLiteral("Kvirla-find-%1").arg(i + 1),
                          discover::foundLine(found.finds[i], int(i) + 1)});
        }
        const QString failed = kvirla::inEnglish(recipe::writePng(
            work.picture.view(), request.words + PosterCommandLine::lookWords(request.look),
            *sheetFile, notes));
        if (!failed.isEmpty()) {
            say(QStringLiteral("cannot write the sheet: %1").arg(failed));
            return Failure;
        }
    }
    if (const QString failed = outputs.commitAll(); !failed.isEmpty()) {
        say(failed);
        return Failure;
    }
    // Not always Success: with --keep-partial this can be Interrupted or Failure although the
    // outputs were written.
    return status;
}

} // namespace kvirla
