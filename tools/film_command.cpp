/*
 * Reads a film's command line into one Film, then has its frames drawn as numbered PNG files or a
 * video. readFilm runs its readers in a fixed order because they build on each other: readKeys
 * settles whether a film file is used, which the later ones consult, and readFrames needs the
 * number of keyframes. Each returns an empty string on success, and the first complaint ends the
 * run. runFilm then plans the frames from the first keyframe and draws on a background thread,
 * while the calling thread shows progress and passes interrupts on through FilmWork.
 */
#include "film_command.h"

#include "background_work.h"
#include "film_drawing.h"
#include "number_text.h"
#include "poster_plan.h"
#include "poster_progress.h"
#include "threads.h"
#include "tool_output.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kvirla {

namespace {

// The film's settings from its command line.
// The keyframes' source, a film file or pictures, and the frames between.
QString readKeys(const QCommandLineParser& parser, const RenderCommandLine& o,
                 const QStringList& keyPaths, Film& film) {
    // Only a lone path with this exact lower-case ending is read as a film file. Two or more paths
    // are taken as keyframe pictures, whatever their endings.
    if (keyPaths.size() == 1 && keyPaths[0].endsWith(QLatin1String(".kvfilm"))) {
        // The keyframes, their frames and holds and the loop are the file's.
        for (const QCommandLineOption& option : {o.frames, o.hold, o.loop}) {
            if (parser.isSet(option)) {
                return QStringLiteral("--%1 is the film file's to say, not the command line's")
                    .arg(option.names().constLast());
            }
        }
        film::FilmFile file;
        if (const QString why = kvirla::inEnglish(readFilmFile(keyPaths[0], file));
            !why.isEmpty()) {
            return QStringLiteral("the film file \"%1\": %2").arg(keyPaths[0], why);
        }
        // From here on a set film.file tells the later readers that keyframes, holds and total
        // come from the file. film.frames is not set in this case.
        film.file = std::move(file);
        film.loop = film.file->loop;
        film.total = film::framesOf(*film.file);
    } else if (keyPaths.size() < 2) {
        return QStringLiteral("--film needs two keyframes or more (pictures Kvirla wrote), or a "
                              "film file (.kvfilm)");
    } else if (!parser.isSet(o.frames)) {
        return QStringLiteral("--film needs --frames N");
    } else {
        // Text that gives no number becomes 0, which the range check refuses.
        film.frames =
            parseWholeNumber<std::uint64_t>(parser.value(o.frames).toStdString()).value_or(0);
        if (film.frames < 1 || film.frames > 1000000) {
            return QStringLiteral("--frames \"%1\" is a whole number from 1 to 1000000")
                .arg(parser.value(o.frames).left(80));
        }
        film.loop = parser.isSet(o.loop);
    }
    return {};
}

// The way from keyframe to keyframe: --ease and --path, or the film file's.
QString readWay(const QCommandLineParser& parser, const RenderCommandLine& o,
                const QStringList& keyPaths, Film& film) {
    // --ease and --path each take linear or smooth.
    const auto smooth = [&parser](const QCommandLineOption& option, bool& chosen) -> QString {
        // Writes chosen only for one of the two accepted words; on a complaint it is left as it
        // was, and the caller returns before using it.
        const QString word = parser.value(option);
        if (word != QLatin1String("smooth") && word != QLatin1String("linear")) {
            return QStringLiteral("--%1 \"%2\" is linear or smooth")
                .arg(option.names().constLast(), word.left(80));
        }
        chosen = word == QLatin1String("smooth");
        return {};
    };
    bool chosen = false;
    // What the film file says of the way is its own to say.
    for (const auto& [option, stated] : {std::pair{&o.ease, film.file && film.file->ease},
                                         std::pair{&o.path, film.file && film.file->path}}) {
        // True only for a setting the file actually states: a film file that is silent on the ease
        // still lets --ease choose it.
        if (stated && parser.isSet(*option)) {
            return QStringLiteral("--%1 is the film file's to say, not the command line's")
                .arg(option->names().constLast());
        }
    }
    // The file's ease and --ease cannot both apply, because the loop above has refused that pair.
    // With neither, film.ease keeps its default.
    if (film.file && film.file->ease) {
        film.ease = *film.file->ease;
    }
    if (parser.isSet(o.ease)) {
        if (const QString why = smooth(o.ease, chosen); !why.isEmpty()) {
            return why;
        }
        film.ease = chosen ? film::Ease::Smooth : film::Ease::Linear;
    }
    if (parser.isSet(o.path)) {
        if (const QString why = smooth(o.path, chosen); !why.isEmpty()) {
            return why;
        }
        film.path = chosen ? film::Path::Smooth : film::Path::Linear;
    } else if (film.file && film.file->path) {
        film.path = *film.file->path;
    } else if ((film.file ? film.file->keys.size() : std::size_t(keyPaths.size())) >= 3) {
        // Nobody chose a path, so the number of keyframes decides: three or more get the smooth
        // path, while two keep the default of Film. The count comes from the file if there is one,
        // else from the command line.
        film.path = film::Path::Smooth;
    }
    return {};
}

// The frames' size, holds, blur, number and range.
QString readFrames(const QCommandLineParser& parser, const RenderCommandLine& o,
                   const QStringList& keyPaths, const QStringList& lineOptions, Film& film) {
    bool sized = false;
    // The size has to be among the words given on the command line, so a run without --poster is
    // refused here before the keyframe pictures are read.
    for (const QString& word : lineOptions) {
        sized = sized || word.startsWith(QLatin1String("--poster="));
    }
    if (!sized) {
        return QStringLiteral("--film needs the frames' size, --poster WIDTHxHEIGHT");
    }
    if (parser.isSet(o.hold)) {
        const auto hold = parseWholeNumber<std::uint64_t>(parser.value(o.hold).toStdString());
        // A hold of 0 is allowed, so the optional is tested for unreadable text and not replaced
        // by a 0 that would pass.
        if (!hold || *hold > 1000000) {
            return QStringLiteral("--hold \"%1\" is a whole number from 0 to 1000000")
                .arg(parser.value(o.hold).left(80));
        }
        film.hold = *hold;
    }
    if (parser.isSet(o.blur)) {
        film.blur = parseWholeNumber<int>(parser.value(o.blur).toStdString()).value_or(0);
        if (film.blur < 1 || film.blur > MaxShots) {
            return QStringLiteral("--blur \"%1\" is a whole number from 1 to %2")
                .arg(parser.value(o.blur).left(80))
                .arg(MaxShots);
        }
    }
    for (const QString& word : lineOptions) {
        if (word.startsWith(QLatin1String("--shot="))) {
            return QStringLiteral("--shot is written into each frame by --blur, not given to a "
                                  "film");
        }
    }
    // A film file's total was already set by readKeys. For pictures it is worked out here, after
    // --hold has been read, since the holds add to it.
    if (!film.file) {
        film.total = film::filmFrames(film.frames, std::size_t(keyPaths.size()), film.hold);
    }
    // The total needs a limit of its own, because --frames and --hold can each be within range and
    // still make too many frames together. A film file's total is held to the same limit.
    if (film.total > 1000000) {
        return QStringLiteral("--frames and --hold make %1 frames; a film has at most 1000000")
            .arg(film.total);
    }
    // Frames count from 0 and the last one is included: a total of 240 gives 239. --frame-range
    // may then narrow both ends, and needs the total to do so.
    film.last = film.total - 1;
    if (parser.isSet(o.frameRange)) {
        const Message why = film::parseRange(parser.value(o.frameRange).toStdString(), film.total,
                                             film.first, film.last);
        if (why) {
            return inEnglish(why);
        }
    }
    film.resume = parser.isSet(o.resume);
    return {};
}

// Where the film goes: numbered frames or a video, with its rate and quality.
QString readOutput(const QCommandLineParser& parser, const RenderCommandLine& o, Film& film) {
    if (!parser.isSet(o.output)) {
        return QStringLiteral("--film needs -o frames/%05d.png, -o film.mp4, .webm or .gif");
    }
    film.output = parser.value(o.output);
    const QString suffix = QFileInfo(film.output).suffix().toLower();
    // The output's name alone decides between the two forms: frames/%05d.png is a pattern and
    // gives numbered frames, while a name that is no pattern must have one of the video endings.
    film.video = !film.names.isPattern(film.output);
    if (film.video) {
        // The suffix was put in lower case above, so film.MP4 is accepted as well.
        if (suffix != QLatin1String("mp4") && suffix != QLatin1String("webm") &&
            suffix != QLatin1String("gif")) {
            return QStringLiteral("-o \"%1\": a film is numbered frames (frames/%05d.png) or a "
                                  ".mp4, .webm or .gif video")
                .arg(film.output.left(80));
        }
        if (parser.isSet(o.frameRange) || film.resume) {
            return QStringLiteral("--frame-range and --resume write numbered frames; join them "
                                  "into a video with ffmpeg afterwards");
        }
        const QFileInfo info(film.output);
        // An existing regular file passes, but a folder or a device of that name is refused.
        if (info.exists() && !info.isFile()) {
            return QStringLiteral("the film \"%1\" exists and is not a regular file")
                .arg(film.output);
        }
        // Known now, not after every frame is drawn.
        if (!QFileInfo(info.absolutePath()).isDir()) {
            return QStringLiteral("the film's folder \"%1\" does not exist")
                .arg(info.absolutePath());
        }
    } else {
        // Besides checking the pattern this prepares film.names, which runFilm uses to name the
        // first frame's file.
        if (const QString why = film.names.read(film.output); !why.isEmpty()) {
            return why;
        }
        if (suffix != QLatin1String("png")) {
            return QStringLiteral("-o \"%1\": numbered frames are PNG files").arg(film.output);
        }
        for (const QCommandLineOption& option : {o.fps, o.quality}) {
            if (parser.isSet(option)) {
                return QStringLiteral("--%1 is for a video; numbered frames have no rate or "
                                      "quality of their own")
                    .arg(option.names().constLast());
            }
        }
    }
    // Only a video gets this far with --fps or --quality set, as numbered frames have refused both
    // above.
    if (parser.isSet(o.fps)) {
        film.fps = parseWholeNumber<int>(parser.value(o.fps).toStdString()).value_or(0);
        if (film.fps < 1 || film.fps > 240) {
            return QStringLiteral("--fps \"%1\" is a whole number from 1 to 240")
                .arg(parser.value(o.fps).left(80));
        }
    }
    if (parser.isSet(o.quality)) {
        // Zero is a valid quality, so unreadable text becomes -1 to fall outside the range; for
        // the rate above 0 is enough, as rates start at 1.
        film.quality = parseWholeNumber<int>(parser.value(o.quality).toStdString()).value_or(-1);
        if (film.quality < 0 || film.quality > 100) {
            return QStringLiteral("--quality \"%1\" is a whole number from 0 to 100")
                .arg(parser.value(o.quality).left(80));
        }
    }
    return {};
}

// The keyframes read, and whether they can be moved between.
QString readKeyframes(const QCommandLineParser& parser, const QStringList& keyPaths,
                      const QStringList& lineOptions, Film& film) {
    if (film.file) {
        // Paths in the file are the file's own: relative to its folder.
        const QDir folder = QFileInfo(parser.positionalArguments()[0]).absoluteDir();
        // Fills film.keys from the film file, with the command line's options applied to the
        // keyframes as they are for pictures named on the line.
        if (const QString why =
                kvirla::inEnglish(keyframesOf(*film.file, folder, lineOptions, film.keys));
            !why.isEmpty()) {
            return why;
        }
    }
    for (const QString& path : film.file ? QStringList() : keyPaths) { // named on the line
        Keyframe key;
        if (const QString why = kvirla::inEnglish(readKeyframe(path, lineOptions, key));
            !why.isEmpty()) {
            return QStringLiteral("the keyframe \"%1\": %2").arg(path, why);
        }
        // Keeps the order of the command line; the first keyframe matters most, since runFilm
        // plans every frame by it.
        film.keys.push_back(std::move(key));
    }
    // Has to come after the keyframes are read and the output is known, because it compares the
    // two.
    if (const QString why = kvirla::inEnglish(outputIsAnInput(film)); !why.isEmpty()) {
        return why;
    }
    const std::optional<Disagreement> differs = disagreementOf(film.keys, film.loop);
    // The disagreement holds two indices into film.keys, from which the message names both files,
    // and what they differ in.
    return differs
               ? inEnglish(Message(Says::KeysDiffer, film.keys[differs->first].path.toStdString(),
                                   film.keys[differs->second].path.toStdString(), differs->what))
               : QString();
}

// Fills the film stage by stage and returns the first complaint. The film may then be half filled,
// so the caller must give it up.
QString readFilm(const QCommandLineParser& parser, const RenderCommandLine& o, Film& film) {
    // What a film cannot use is refused, not silently dropped.
    for (const QCommandLineOption& option : {o.trace, o.screenshot, o.sheet, o.seed, o.kind,
                                             o.cells, o.keepPartial, o.found, o.chaosMap}) {
        if (parser.isSet(option)) {
            return QStringLiteral("--film does not go with --%1").arg(option.names().constLast());
        }
    }
    const QStringList keyPaths = parser.positionalArguments();
    if (QString why = readKeys(parser, o, keyPaths, film); !why.isEmpty()) {
        return why;
    }
    if (QString why = readWay(parser, o, keyPaths, film); !why.isEmpty()) {
        return why;
    }
    // Gathered once and shared, so the check for --poster and --shot and the reading of the
    // keyframes work from the same words.
    const QStringList lineOptions = o.poster.givenWords(parser);
    if (QString why = readFrames(parser, o, keyPaths, lineOptions, film); !why.isEmpty()) {
        return why;
    }
    if (QString why = readOutput(parser, o, film); !why.isEmpty()) {
        return why;
    }
    // Comes last, so that a mistake in the options is told before any keyframe picture is opened.
    return readKeyframes(parser, keyPaths, lineOptions, film);
}

} // namespace

int runFilm(const QCommandLineParser& parser, const RenderCommandLine& o, int threads,
            bool showProgress, const std::function<int()>& interrupts,
            const std::function<void()>& watching) {
    Film film;
    if (const QString why = readFilm(parser, o, film); !why.isEmpty()) {
        say(why + QStringLiteral("; nothing written"));
        return BadInput;
    }
    // The frames are planned as the first keyframe's poster: its look, its
    // layout, its memory.
    PosterRequest first = film.keys.front().request;
    const PosterPlan plan =
        planPoster(first, film.keys.front().state, threads, poster::Drawn::Frame);
    if (plan.refusal) {
        say(inEnglish(plan.refusal) + QStringLiteral("; nothing written"));
        return BadInput;
    }
    // The plan settles how many threads the drawing gets, so its number replaces the one asked
    // for.
    threads = plan.threads;
    if (film.video && QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        say(QStringLiteral("a video is written by ffmpeg, which is not installed (apt-get "
                           "install ffmpeg); numbered frames need no ffmpeg"));
        return BadInput;
    }
    if (!film.video) {
        // Where the frames go must be there: a full run should not fail at
        // its first file.
        const QFileInfo first(film.names.name(film.first + 1));
        // The name above is made with film.first + 1 because files count from 1 while frames count
        // from 0: frame 0 of frames/%05d.png is frames/00001.png.
        if (!QFileInfo(first.absolutePath()).isDir()) {
            say(QStringLiteral("the frames' folder \"%1\" does not exist; nothing written")
                    .arg(first.absolutePath()));
            return BadInput;
        }
    }

    // Called only when every check has passed. An interrupt that came during the checks ends the
    // run here, before a frame is drawn.
    watching();
    if (interrupts() > 0) {
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    }
    FilmWork work;
    // Both ends belong to the range: first 10 and last 19 make 10 frames. The progress line is
    // measured in points, so its full length is this count times the points of one frame.
    const std::uint64_t count = film.last - film.first + 1;
    const std::uint64_t perFrame = poster::pointsFor(first.options);
    ProgressLine line(count * perFrame, showProgress);
    runInBackground(
        [&] { drawFilm(film, threads, work, [&interrupts] { return interrupts() > 0; }); },
        [&] {
            if (interrupts() > 0) {
                // The drawing hears of an interrupt in two ways: through the function given to
                // drawFilm, and through this flag.
                work.progress.cancel.store(true);
            }
            const std::uint64_t done = work.framesDone.load();
            // The frame being drawn is one past those done, held at count so that a finished film
            // of 240 reads "frame 240 of 240" and not 241.
            line.setLabel("frame " + std::to_string(std::min(done + 1, count)) + " of " +
                          std::to_string(count));
            // Adds the current frame's points to those of the finished frames. The two counters
            // are loaded separately, so a frame just finished could be counted twice; the limit
            // keeps the sum from passing the total.
            line.draw(std::min(count * perFrame, done * perFrame + work.progress.done.load()));
        });
    line.finish();
    // Indexed by the value of work.outcome, so the order here must match the order of that enum.
    static const int statuses[] = {Success, BadInput, Failure, Interrupted};
    const int status = statuses[int(work.outcome)];
    if (status != Success) {
        say(work.message);
    } else if (!work.dull.isEmpty()) {
        QStringList numbers;
        // At most 20 frame numbers are listed. With 25 such frames the message gives the count 25,
        // the first 20 numbers and an ellipsis.
        for (const std::uint64_t n : work.dull.mid(0, 20)) {
            numbers << QString::number(n);
        }
        if (work.dull.size() == 1) {
            say(QStringLiteral("frame %1 shows no attractor: its orbit settles, escapes, "
                               "covers next to nothing or, a quilt's, fills its cell evenly; "
                               "keyframes nearer each other avoid that")
                    .arg(numbers.front()));
        } else {
            say(QStringLiteral("%1 of the frames (%2%3) show no attractor: their orbits settle, "
                               "escape, cover next to nothing or, a quilt's, fill their cell "
                               "evenly; keyframes nearer each other avoid that")
                    .arg(work.dull.size())
                    .arg(numbers.join(QStringLiteral(", ")))
                    .arg(work.dull.size() > 20 ? QStringLiteral(", …") : QString()));
        }
    }
    // Frames without an attractor are only reported: the status stays Success.
    return status;
}

} // namespace kvirla
