#include "film_command.h"

#include "actions.h"
#include "background_work.h"
#include "examine.h"
#include "film_file.h"
#include "frame_names.h"
#include "keyframe_path.h"
#include "memory_message.h"
#include "number_text.h"
#include "png_text.h"
#include "poster_image.h"
#include "poster_progress.h"
#include "recipe.h"
#include "render.h"
#include "replacing_file.h"
#include "replay.h"
#include "timeline.h"
#include "tool_output.h"
#include "values.h"
#include "video_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace kvirla {

namespace {

// A keyframe: a picture Kvirla wrote, read as --from reads it, with the
// film's own poster options laid over its recipe.
struct Keyframe {
    QString path;
    QStringList actions;   // the recipe's actions, as words
    PosterRequest request; // its poster with the film's options
    EngineState state;     // after its actions
    film::Values values;
};

// A keyframe from its replayed picture or recipe; `path` names it.
QString takeKeyframe(const QString& path, const QString& replayRefused,
                     const ReplayedState& replayed, Keyframe& key) {
    key.path = path;
    if (!replayRefused.isEmpty()) {
        return replayRefused;
    }
    key.actions = replayed.actions;
    key.request = replayed.request;
    key.state = replayed.state;
    if (!key.request.colourNamed()) {
        key.request.options.colour = replayed.foreground;
    }
    key.values = film::valuesOf(key.state);
    key.values.gamma = key.request.options.gamma;
    key.values.brightness = key.request.options.brightness;
    key.values.background = key.request.options.background;
    key.values.colour = key.request.options.colour;
    key.values.framedByView = key.request.options.frame == poster::Framing::View;
    key.values.view = key.request.options.view;
    return {};
}

QString readKeyframe(const QString& path, const QStringList& lineOptions, Keyframe& key) {
    ReplayedState replayed;
    const QString why = replayPicture(path, lineOptions, replayed);
    return takeKeyframe(path, why, replayed, key);
}

bool wholePng(const QString& path) {
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    std::string why;
    return in && png::isWhole(in, why);
}

// What a poster option cannot do between two keyframes: move.
QString fixedDisagreement(const Keyframe& a, const Keyframe& b) {
    const std::string engine = film::disagreement(a.state, b.state);
    if (!engine.empty()) {
        return QString::fromStdString(engine);
    }
    const poster::Options &x = a.request.options, &y = b.request.options;
    if (bool(x.gradient) != bool(y.gradient) ||
        (x.gradient && !x.gradient->sameColours(*y.gradient)) || x.turn != y.turn) {
        return QStringLiteral("the palette");
    }
    if (x.colourBy != y.colourBy ||
        (x.colourBy == poster::ColourBy::Map && x.colourSpeed != y.colourSpeed)) {
        return QStringLiteral("what the colour comes from (--colour-by, --colour-speed)");
    }
    if (x.tone != y.tone) {
        return QStringLiteral("the tone");
    }
    if (x.frame != y.frame) {
        return QStringLiteral("the framing (--frame fit, --frame window or --view)");
    }
    if (x.frame == poster::Framing::Window &&
        (a.state.Zoom != b.state.Zoom || a.state.ShiftX != b.state.ShiftX ||
         a.state.ShiftY != b.state.ShiftY)) {
        return QStringLiteral("the window's view (scale and position; --view moves a view)");
    }
    if (x.densest != y.densest) {
        return QStringLiteral("the colour of the densest pixels (--densest)");
    }
    if (x.width != y.width || x.height != y.height) {
        return QStringLiteral("the poster's size (--poster)");
    }
    if (x.supersample != y.supersample) {
        return QStringLiteral("the supersample (--supersample)");
    }
    if (x.points != y.points) {
        return QStringLiteral("the points drawn (--points)");
    }
    if (a.request.dotsPerInch != b.request.dotsPerInch) {
        return QStringLiteral("the print resolution (--dpi)");
    }
    return {};
}

// One frame: its state, its poster and the words that make it again.
struct Frame {
    EngineState state;
    PosterRequest request;
    QStringList words;
};

Frame frameAt(const std::vector<Keyframe>& keys, const std::vector<film::Values>& path,
              const film::Place& place, bool loop, film::Path kind) {
    const Keyframe& a = keys[place.from];
    Frame f{a.state, a.request, {}};
    QStringList values;
    if (place.t != 0) {
        const film::Values v = film::along(path, place, loop, kind);
        std::int32_t tableKind = 0; // the reals rebuild no tables
        const std::vector<std::string> words = film::valueWords(v);
        // Only what moved is written: a film of identical keyframes is the
        // same file, frame after frame.
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (v.reals[i] == a.values.reals[i]) {
                continue;
            }
            const std::string& word = words[i];
            const std::size_t equals = word.find('=');
            ParameterSetting setting;
            parseParameter(*findParameter(word.substr(0, equals)), word.substr(equals + 1),
                           setting);
            applyParameter(f.state, tableKind, setting);
            values << QString::fromStdString(word);
        }
        poster::Options& o = f.request.options;
        o.gamma = v.gamma;
        o.brightness = v.brightness;
        o.background = v.background;
        o.view = v.view;
        if (!o.gradient && v.colour != a.values.colour) {
            o.colour = v.colour;
            f.request.colourIndex.reset();
            f.request.colourRgb = v.colour;
        }
    }
    f.words = PosterCommandLine::words(f.request) + a.actions + values;
    return f;
}

// The film's settings from its command line.
struct Film {
    std::vector<Keyframe> keys;
    std::uint64_t frames = 0;
    bool loop = false;
    film::Ease ease = film::Ease::Linear;
    film::Path path = film::Path::Linear;
    std::optional<film::FilmFile> file; // where the keyframes, frames and holds came from
    std::uint64_t hold = 0;             // frames standing still at each keyframe
    std::uint64_t total = 0;            // the moving frames and the holds
    std::uint64_t first = 0, last = 0;  // the frames drawn, from 0
    bool resume = false;
    QString output;
    FrameNames names;
    bool video = false;
    int fps = 30;
    int quality = 80;
};

// The file a path reaches, through any spelling, link or second hard link.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString& path) {
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return std::pair{info.st_dev, info.st_ino};
}

// A film must never write over its own keyframes: one that did would lose
// them, and a run resumed after would read frames as keyframes.
QString outputIsAnInput(const Film& film) {
    std::map<std::pair<dev_t, ino_t>, QString> inputs;
    for (const Keyframe& key : film.keys) {
        if (const auto id = fileIdentity(key.path)) {
            inputs.emplace(*id, key.path);
        }
    }
    auto check = [&](const QString& output) -> QString {
        const auto id = fileIdentity(output);
        const auto found = id ? inputs.find(*id) : inputs.end();
        if (found == inputs.end()) {
            return {};
        }
        return QStringLiteral("the output \"%1\" is the keyframe \"%2\"; a film never writes "
                              "over its keyframes")
            .arg(output, found->second);
    };
    if (film.video) {
        return check(film.output);
    }
    for (std::uint64_t f = film.first; f <= film.last; ++f) {
        if (const QString why = check(film.names.name(f + 1)); !why.isEmpty()) {
            return why;
        }
    }
    return {};
}

// A film file's text, read as untrusted input: a regular file of bounded
// size, then every line checked.
QString readFilmFile(const QString& path, film::FilmFile& file) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        return QStringLiteral("it is not a regular file that can be read");
    }
    if (info.size() > qint64(film::MaxFilmFileBytes)) {
        return QStringLiteral("a film file has at most %1 bytes").arg(film::MaxFilmFileBytes);
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return in.errorString();
    }
    const QByteArray text = in.read(qint64(film::MaxFilmFileBytes) + 1);
    return QString::fromStdString(
        film::readFilmFile(std::string_view(text.constData(), std::size_t(text.size())), file));
}

QString readFilm(const QCommandLineParser& parser, const RenderCommandLine& o, Film& film) {
    // What a film cannot use is refused, not silently dropped.
    for (const QCommandLineOption& option : {o.trace, o.screenshot, o.sheet, o.seed, o.kind,
                                             o.cells, o.keepPartial, o.found, o.chaosMap}) {
        if (parser.isSet(option)) {
            return QStringLiteral("--film does not go with --%1").arg(option.names().constLast());
        }
    }
    QStringList keyPaths = parser.positionalArguments();
    if (keyPaths.size() == 1 && keyPaths[0].endsWith(QLatin1String(".kvfilm"))) {
        // The keyframes, their frames and holds and the loop are the file's.
        for (const QCommandLineOption& option : {o.frames, o.hold, o.loop}) {
            if (parser.isSet(option)) {
                return QStringLiteral("--%1 is the film file's to say, not the command line's")
                    .arg(option.names().constLast());
            }
        }
        film::FilmFile file;
        if (const QString why = readFilmFile(keyPaths[0], file); !why.isEmpty()) {
            return QStringLiteral("the film file \"%1\": %2").arg(keyPaths[0], why);
        }
        film.file = std::move(file);
        film.loop = film.file->loop;
        film.total = film::framesOf(*film.file);
    } else if (keyPaths.size() < 2) {
        return QStringLiteral("--film needs two keyframes or more (pictures Kvirla wrote), or a "
                              "film file (.kvfilm)");
    } else if (!parser.isSet(o.frames)) {
        return QStringLiteral("--film needs --frames N");
    } else {
        film.frames =
            parseWholeNumber<std::uint64_t>(parser.value(o.frames).toStdString()).value_or(0);
        if (film.frames < 1 || film.frames > 1000000) {
            return QStringLiteral("--frames \"%1\" is a whole number from 1 to 1000000")
                .arg(parser.value(o.frames).left(80));
        }
        film.loop = parser.isSet(o.loop);
    }
    // --ease and --path each take linear or smooth.
    const auto smooth = [&parser](const QCommandLineOption& option, bool& chosen) -> QString {
        const QString word = parser.value(option);
        if (word != QLatin1String("smooth") && word != QLatin1String("linear")) {
            return QStringLiteral("--%1 \"%2\" is linear or smooth")
                .arg(option.names().constLast(), word.left(80));
        }
        chosen = word == QLatin1String("smooth");
        return {};
    };
    bool chosen = false;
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
    } else if ((film.file ? film.file->keys.size() : std::size_t(keyPaths.size())) >= 3) {
        film.path = film::Path::Smooth;
    }
    const QStringList lineOptions = o.poster.givenWords(parser);
    bool sized = false;
    for (const QString& word : lineOptions) {
        sized = sized || word.startsWith(QLatin1String("--poster="));
    }
    if (!sized) {
        return QStringLiteral("--film needs the frames' size, --poster WIDTHxHEIGHT");
    }
    if (parser.isSet(o.hold)) {
        const auto hold = parseWholeNumber<std::uint64_t>(parser.value(o.hold).toStdString());
        if (!hold || *hold > 1000000) {
            return QStringLiteral("--hold \"%1\" is a whole number from 0 to 1000000")
                .arg(parser.value(o.hold).left(80));
        }
        film.hold = *hold;
    }
    if (!film.file) {
        film.total = film::filmFrames(film.frames, std::size_t(keyPaths.size()), film.hold);
    }
    if (film.total > 1000000) {
        return QStringLiteral("--frames and --hold make %1 frames; a film has at most 1000000")
            .arg(film.total);
    }
    film.last = film.total - 1;
    if (parser.isSet(o.frameRange)) {
        const std::string why = film::parseRange(parser.value(o.frameRange).toStdString(),
                                                 film.total, film.first, film.last);
        if (!why.empty()) {
            return QString::fromStdString(why);
        }
    }
    film.resume = parser.isSet(o.resume);
    if (!parser.isSet(o.output)) {
        return QStringLiteral("--film needs -o frames/%05d.png, -o film.mp4, .webm or .gif");
    }
    film.output = parser.value(o.output);
    const QString suffix = QFileInfo(film.output).suffix().toLower();
    film.video = !film.names.isPattern(film.output);
    if (film.video) {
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
    if (parser.isSet(o.fps)) {
        film.fps = parseWholeNumber<int>(parser.value(o.fps).toStdString()).value_or(0);
        if (film.fps < 1 || film.fps > 240) {
            return QStringLiteral("--fps \"%1\" is a whole number from 1 to 240")
                .arg(parser.value(o.fps).left(80));
        }
    }
    if (parser.isSet(o.quality)) {
        film.quality = parseWholeNumber<int>(parser.value(o.quality).toStdString()).value_or(-1);
        if (film.quality < 0 || film.quality > 100) {
            return QStringLiteral("--quality \"%1\" is a whole number from 0 to 100")
                .arg(parser.value(o.quality).left(80));
        }
    }
    if (film.file) {
        // Paths in the file are the file's own: relative to its folder.
        const QDir folder = QFileInfo(parser.positionalArguments()[0]).absoluteDir();
        for (std::size_t k = 0; k < film.file->keys.size(); ++k) {
            const film::KeyLine& line = film.file->keys[k];
            Keyframe key;
            QString why;
            if (!line.png.empty()) {
                why = readKeyframe(folder.filePath(QString::fromStdString(line.png)), lineOptions,
                                   key);
            } else {
                QStringList words;
                for (const std::string& word : line.recipe) {
                    words << QString::fromStdString(word);
                }
                ReplayedState replayed;
                const QString refused = replayRecipe(words, lineOptions, replayed);
                why = takeKeyframe(QStringLiteral("keyframe %1 of the film file").arg(k + 1),
                                   refused, replayed, key);
            }
            if (!why.isEmpty()) {
                return QStringLiteral("the keyframe \"%1\": %2").arg(key.path, why);
            }
            film.keys.push_back(std::move(key));
        }
    }
    for (const QString& path : film.file ? QStringList() : keyPaths) { // named on the line
        Keyframe key;
        if (const QString why = readKeyframe(path, lineOptions, key); !why.isEmpty()) {
            return QStringLiteral("the keyframe \"%1\": %2").arg(path, why);
        }
        film.keys.push_back(std::move(key));
    }
    if (const QString why = outputIsAnInput(film); !why.isEmpty()) {
        return why;
    }
    const std::size_t n = film.keys.size();
    for (std::size_t i = 0; i + 1 < n + (film.loop ? 1 : 0); ++i) {
        const Keyframe& a = film.keys[i];
        const Keyframe& b = film.keys[(i + 1) % n];
        if (const QString what = fixedDisagreement(a, b); !what.isEmpty()) {
            return QStringLiteral("the keyframes \"%1\" and \"%2\" differ in %3, which cannot "
                                  "move between them")
                .arg(a.path, b.path, what);
        }
    }
    return {};
}

// The arguments that make ffmpeg read raw frames from its input and write
// the video: H.264 or VP9 at a constant quality, or a GIF that loops.
QStringList ffmpegArguments(const Film& film, const poster::Options& o) {
    const QString suffix = QFileInfo(film.output).suffix().toLower();
    QStringList arguments = {
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
        QStringLiteral("error"),        QStringLiteral("-y"),
        QStringLiteral("-f"),           QStringLiteral("rawvideo"),
        QStringLiteral("-pix_fmt"),     QStringLiteral("bgra"),
        QStringLiteral("-s"),           QStringLiteral("%1x%2").arg(o.width).arg(o.height),
        QStringLiteral("-r"),           QString::number(film.fps),
        QStringLiteral("-i"),           QStringLiteral("-")};
    // Quality 0..100 onto the encoders' constant-quality scales, where a
    // lower number is better.
    const int crf = 51 - film.quality * 33 / 100; // x264: 51 .. 18
    if (suffix == QLatin1String("mp4")) {
        arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-crf")
                  << QString::number(crf) << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
                  << QStringLiteral("-vf") << QStringLiteral("pad=ceil(iw/2)*2:ceil(ih/2)*2")
                  << QStringLiteral("-f") << QStringLiteral("mp4");
    } else if (suffix == QLatin1String("webm")) {
        arguments << QStringLiteral("-c:v") << QStringLiteral("libvpx-vp9")
                  << QStringLiteral("-crf") << QString::number(63 - film.quality * 48 / 100)
                  << QStringLiteral("-b:v") << QStringLiteral("0") << QStringLiteral("-f")
                  << QStringLiteral("webm");
    } else {
        arguments << QStringLiteral("-vf")
                  << QStringLiteral("split[a][b];[a]palettegen[p];[b][p]paletteuse")
                  << QStringLiteral("-loop") << QStringLiteral("0") << QStringLiteral("-f")
                  << QStringLiteral("gif");
    }
    return arguments;
}

// The film drawn on a thread of its own, while the caller shows progress and
// passes an interrupt on.
struct Work {
    QList<std::uint64_t> dull; // frames whose values are judged no attractor to see
    poster::Progress progress;
    std::atomic<std::uint64_t> framesDone{0};
    int status = Success;
    QString message;
};

void drawFilm(const Film& film, int threads, Work& work, const std::function<int()>& interrupts) {
    std::unique_ptr<VideoFile> video;
    // Ctrl-C to the process group reaches ffmpeg too, which may then end its
    // file cleanly and exit 0: the interrupt is read here directly, not only
    // once the progress line has passed it on.
    const VideoFile::Cancelled cancelled = [&work, &interrupts] {
        return work.progress.cancel.load() || interrupts() > 0;
    };
    auto giveUp = [&](int status, const QString& message) {
        work.status = status;
        work.message = message;
        if (video) {
            video->abandon();
        }
    };
    auto videoFailed = [&](const VideoFile::Result& result) {
        giveUp(result.outcome == VideoFile::Outcome::Interrupted ? Interrupted : Failure,
               result.why);
    };
    if (film.video) {
        video = std::make_unique<VideoFile>();
        const VideoFile::Result started =
            video->start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                         ffmpegArguments(film, film.keys.front().request.options), film.output);
        if (started.outcome != VideoFile::Outcome::Done) {
            return videoFailed(started);
        }
    }
    std::vector<film::Values> path;
    for (const Keyframe& key : film.keys) {
        path.push_back(key.values);
    }
    for (std::uint64_t f = film.first; f <= film.last; ++f) {
        if (work.progress.cancel.load()) {
            return giveUp(Interrupted, film.video ? QStringLiteral("interrupted; no video written")
                                                  : QStringLiteral("interrupted; frame %1 and "
                                                                   "after not written")
                                                        .arg(f + 1));
        }
        const Frame frame = frameAt(film.keys, path,
                                    film.file ? film::placeIn(*film.file, f, film.ease)
                                              : film::place(f, film.frames, film.keys.size(),
                                                            film.loop, film.ease, film.hold),
                                    film.loop, film.path);
        const QString name = film.video ? QString() : film.names.name(f + 1);
        if (!film.video && QFileInfo(name).exists() && !QFileInfo(name).isFile()) {
            return giveUp(BadInput, QStringLiteral("the frame \"%1\" exists and is not a "
                                                   "regular file; it and the frames after it "
                                                   "are not written")
                                        .arg(name));
        }
        if (!film.video && film.resume && QFileInfo(name).isFile() &&
            !QFileInfo(name).isSymLink()) {
            // A frame cut short by a crash may still hold its recipe: only
            // a whole file with the frame's own recipe is kept.
            QStringList stored;
            if (recipe::readPng(name, stored).isEmpty() && stored == frame.words &&
                wholePng(name)) {
                work.framesDone.fetch_add(1);
                continue;
            }
        }
        // Values between two attractors can lie where the orbit settles into a
        // few points or covers next to nothing: such a frame is drawn as
        // asked, and named at the end, so that the user can move a keyframe.
        const discover::Kind kind =
            frame.state.Mode == 1 ? discover::Kind::Icon : discover::Kind::Symmetric;
        if (discover::examine(discover::Candidate{kind, {}, frame.state}).outcome !=
            discover::Verdict::Outcome::Accepted) {
            work.dull.append(f + 1);
        }
        work.progress.done.store(0);
        poster::Poster drawn;
        try {
            drawn = poster::render(frame.state, frame.request.options, threads, work.progress);
        } catch (const std::bad_alloc&) {
            return giveUp(
                BadInput,
                QStringLiteral("out of memory (%1 available); frame %2 not written")
                    .arg(QString::fromStdString(poster::memoryText(poster::availableMemory())))
                    .arg(f + 1));
        }
        if (drawn.status == poster::Poster::Status::Cancelled || work.progress.cancel.load()) {
            return giveUp(Interrupted, QStringLiteral("interrupted; frame %1 and after not "
                                                      "written")
                                           .arg(f + 1));
        }
        if (drawn.status == poster::Poster::Status::Failed) {
            return giveUp(Failure, QStringLiteral("%1; the orbit of frame %2 failed after %3 "
                                                  "points")
                                       .arg(QString::fromStdString(drawn.error))
                                       .arg(f + 1)
                                       .arg(drawn.drawn));
        }
        const QImage picture = posterImage(drawn, frame.request);
        if (video) {
            const VideoFile::Result written =
                video->write(picture.convertToFormat(QImage::Format_ARGB32), cancelled);
            if (written.outcome != VideoFile::Outcome::Done) {
                return videoFailed(written);
            }
        } else if (const QString why = writePngReplacing(picture, frame.words, name);
                   !why.isEmpty()) {
            return giveUp(Failure,
                          QStringLiteral("cannot write the frame \"%1\": %2").arg(name, why));
        }
        work.progress.done.store(0);
        work.framesDone.fetch_add(1);
    }
    if (video) {
        const VideoFile::Result finished = video->finish(film.last - film.first + 1, cancelled);
        if (finished.outcome != VideoFile::Outcome::Done) {
            return videoFailed(finished);
        }
    }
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
    const poster::Options& options = film.keys.front().request.options;
    const std::uint64_t memory = poster::availableMemory();
    threads = poster::threadsThatFit(options, threads, memory);
    if (threads == 0) {
        say(memoryMessage(QStringLiteral("frame"), options, memory));
        return BadInput;
    }
    if (film.video && QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        say(QStringLiteral("a video is written by ffmpeg, which is not installed (apt-get "
                           "install ffmpeg); numbered frames need no ffmpeg"));
        return BadInput;
    }
    if (!film.video) {
        // Where the frames go must be there: a full run should not fail at
        // its first file.
        const QFileInfo first(film.names.name(film.first + 1));
        if (!QFileInfo(first.absolutePath()).isDir()) {
            say(QStringLiteral("the frames' folder \"%1\" does not exist; nothing written")
                    .arg(first.absolutePath()));
            return BadInput;
        }
    }

    watching();
    if (interrupts() > 0) {
        say(QStringLiteral("interrupted; nothing written"));
        return Interrupted;
    }
    Work work;
    const std::uint64_t count = film.last - film.first + 1;
    const std::uint64_t perFrame = poster::pointsFor(options);
    ProgressLine line(count * perFrame, showProgress);
    runInBackground(
        [&] { drawFilm(film, threads, work, interrupts); },
        [&] {
            if (interrupts() > 0) {
                work.progress.cancel.store(true);
            }
            const std::uint64_t done = work.framesDone.load();
            line.setLabel("frame " + std::to_string(std::min(done + 1, count)) + " of " +
                          std::to_string(count));
            line.draw(std::min(count * perFrame, done * perFrame + work.progress.done.load()));
        });
    line.finish();
    if (work.status != Success) {
        say(work.message);
    } else if (!work.dull.isEmpty()) {
        QStringList numbers;
        for (const std::uint64_t n : work.dull.mid(0, 20)) {
            numbers << QString::number(n);
        }
        if (work.dull.size() == 1) {
            say(QStringLiteral("frame %1 shows no attractor: its orbit settles, escapes or "
                               "covers next to nothing; keyframes nearer each other avoid that")
                    .arg(numbers.front()));
        } else {
            say(QStringLiteral("%1 of the frames (%2%3) show no attractor: their orbits settle, "
                               "escape or cover next to nothing; keyframes nearer each other "
                               "avoid that")
                    .arg(work.dull.size())
                    .arg(numbers.join(QStringLiteral(", ")))
                    .arg(work.dull.size() > 20 ? QStringLiteral(", …") : QString()));
        }
    }
    return work.status;
}

} // namespace kvirla
