#include "film_drawing.h"

#include "examine.h"
#include "family.h"
#include "messages.h"
#include "option_text.h"
#include "png_text.h"
#include "poster_image.h"
#include "poster_shots.h"
#include "quilt_layout.h"
#include "quilt_map.h"
#include "recipe.h"
#include "replacing_file.h"
#include "threads.h"
#include "video_file.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace kvirla {

namespace {

// A keyframe from its replayed picture or recipe; `path` names it.
Message takeKeyframe(const QString& path, const Message& replayRefused,
                     const ReplayedState& replayed, Keyframe& key) {
    key.path = path;
    if (replayRefused) {
        return replayRefused;
    }
    key.actions = replayed.actions;
    key.request = replayed.request;
    key.state = replayed.state;
    if (!key.request.colourNamed()) {
        key.request.options.colour = replayed.foreground;
    }
    // A quilt's keyframe is its cell, tiled as its recipe says.
    if (Message why = poster::layOutFor(key.request.options, key.state)) {
        return why;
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

bool wholePng(const QString& path) {
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    Message why;
    return in && png::isWhole(in, why);
}

// What a poster option cannot do between two keyframes: move.
Message fixedDisagreement(const Keyframe& a, const Keyframe& b) {
    if (Message engine = film::disagreement(a.state, b.state)) {
        return engine;
    }
    const poster::Options &x = a.request.options, &y = b.request.options;
    if (bool(x.gradient) != bool(y.gradient) ||
        (x.gradient && !x.gradient->sameColours(*y.gradient)) || x.turn != y.turn) {
        return Message(Says::DiffPalette);
    }
    if (x.colourBy != y.colourBy ||
        (x.colourBy == poster::ColourBy::Map && x.colourSpeed != y.colourSpeed)) {
        return Message(Says::DiffColourBy);
    }
    if (x.tone != y.tone) {
        return Message(Says::DiffTone);
    }
    if (x.frame != y.frame) {
        return Message(Says::DiffFraming);
    }
    if (x.frame == poster::Framing::Window &&
        (a.state.Zoom != b.state.Zoom || a.state.ShiftX != b.state.ShiftX ||
         a.state.ShiftY != b.state.ShiftY)) {
        return Message(Says::DiffWindowView);
    }
    if (x.densest != y.densest) {
        return Message(Says::DiffDensest);
    }
    if (x.filter.kind != y.filter.kind || x.filter.radius != y.filter.radius ||
        poster::estimatorText(x.estimator) != poster::estimatorText(y.estimator)) {
        return Message(Says::DiffFilter);
    }
    if (x.width != y.width || x.height != y.height) {
        return Message(Says::DiffSize);
    }
    if (x.cellSide != y.cellSide || x.tilesAcross != y.tilesAcross || x.tilesDown != y.tilesDown) {
        return Message(Says::DiffTiles);
    }
    if (x.supersample != y.supersample) {
        return Message(Says::DiffSupersample);
    }
    if (x.points != y.points) {
        return Message(Says::DiffPoints);
    }
    if (a.request.dotsPerInch != b.request.dotsPerInch) {
        return Message(Says::DiffDpi);
    }
    return {};
}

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
            // The film's own words, read as they were written.
            applyValueWord(f.state, tableKind, word);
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
    f.actions = a.actions + values;
    return f;
}

// The words of a moment of a frame: its reals and its view where they differ
// from the frame's own, which the moment is laid over.
QStringList shotWords(const film::Values& own, const film::Values& moment) {
    // An empty list means the moment equals the frame, which is how blurredFrameAt tells whether
    // anything moves.
    QStringList words;
    const std::vector<std::string> all = film::valueWords(moment);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (moment.reals[i] != own.reals[i]) {
            words << QString::fromStdString(all[i]);
        }
    }
    // The view is written as one word holding all its numbers, so a change in any one of the three
    // brings the whole view.
    if (moment.framedByView &&
        (moment.view.centreX != own.view.centreX || moment.view.centreY != own.view.centreY ||
         moment.view.width != own.view.width)) {
        words << QStringLiteral("view=") + QString::fromStdString(poster::viewText(moment.view));
    }
    return words;
}

// A frame drawn from `places` (its own first): the moments after the first
// become its shots, unless every one is the frame itself, which stays sharp.
Frame blurredFrameAt(const std::vector<Keyframe>& keys, const std::vector<film::Values>& path,
                     const std::vector<film::Place>& places, bool loop, film::Path kind) {
    Frame f = frameAt(keys, path, places.front(), loop, kind);
    const film::Values own = film::along(path, places.front(), loop, kind);
    std::vector<QStringList> shots;
    bool moves = false;
    // Moments that equal the frame are kept as empty lists, so each place after the first has its
    // entry. With four places of which only the last moves, the shots are two empty lists and one
    // with words; dropping the empty ones would change how much the moving moment counts.
    for (std::size_t k = 1; k < places.size(); ++k) {
        shots.push_back(shotWords(own, film::along(path, places[k], loop, kind)));
        moves = moves || !shots.back().isEmpty();
    }
    if (moves) {
        f.request.shots = std::move(shots);
    }
    return f;
}

// The arguments that make ffmpeg read raw frames from its input and write
// the video: H.264 or VP9 at a constant quality, or a GIF that loops.
QString sizeText(poster::Size size) {
    return QStringLiteral("%1x%2").arg(size.width).arg(size.height);
}

QStringList ffmpegArguments(const Film& film, const poster::Options& o) {
    const QString suffix = QFileInfo(film.output).suffix().toLower();
    QStringList arguments = {
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-y"),           QStringLiteral("-f"),        QStringLiteral("rawvideo"),
        QStringLiteral("-pix_fmt"),     QStringLiteral("bgra"),      QStringLiteral("-s"),
        sizeText(poster::fileSize(o)),  QStringLiteral("-r"),        QString::number(film.fps),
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

} // namespace

// A film must never write over its own keyframes: one that did would lose
// them, and a run resumed after would read frames as keyframes.
Message outputIsAnInput(const Film& film) {
    std::map<QString, QString> inputs;
    for (const Keyframe& key : film.keys) {
        if (QFileInfo::exists(key.path)) {
            inputs.emplace(fileKey(key.path), key.path);
        }
    }
    auto check = [&](const QString& output) -> Message {
        const auto found = inputs.find(fileKey(output));
        if (found == inputs.end()) {
            return {};
        }
        return Message(Says::OutputIsKeyframe, output.toStdString(), found->second.toStdString());
    };
    if (film.video) {
        return check(film.output);
    }
    for (std::uint64_t f = film.first; f <= film.last; ++f) {
        if (Message why = check(film.names.name(f + 1))) {
            return why;
        }
    }
    return {};
}

Message readKeyframe(const QString& path, const QStringList& lineOptions, Keyframe& key,
                     const ReplayLimits& limits) {
    ReplayedState replayed;
    const Message why = replayPicture(path, lineOptions, replayed, limits);
    return takeKeyframe(path, why, replayed, key);
}

Message keyframesOf(const film::FilmFile& file, const QDir& folder, const QStringList& lineOptions,
                    std::vector<Keyframe>& keys, ReplayLimits limits) {
    std::uint64_t spent = 0;
    if (!limits.spent) {
        limits.spent = &spent; // one limit for the whole film
    }
    for (std::size_t k = 0; k < file.keys.size(); ++k) {
        const film::KeyLine& line = file.keys[k];
        Keyframe key;
        Message why, name;
        if (!line.png.empty()) {
            why = readKeyframe(folder.filePath(QString::fromStdString(line.png)), lineOptions, key,
                               limits);
            name = Message::text(key.path.toStdString());
        } else {
            QStringList words;
            for (const std::string& word : line.recipe) {
                words << QString::fromStdString(word);
            }
            ReplayedState replayed;
            const Message refused = replayRecipe(words, lineOptions, replayed, limits);
            name = Message(Says::KeyframeOfFile, k + 1);
            why = takeKeyframe(inEnglish(name), refused, replayed, key);
        }
        if (why) {
            return Message(Says::TheKeyframe, name, why);
        }
        keys.push_back(std::move(key));
    }
    return {};
}

std::optional<Disagreement> disagreementOf(const std::vector<Keyframe>& keys, bool loop) {
    const std::size_t n = keys.size();
    for (std::size_t i = 0; i + 1 < n + (loop ? 1 : 0); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[(i + 1) % n];
        if (Message what = fixedDisagreement(a, b)) {
            return Disagreement{i, (i + 1) % n, std::move(what)};
        }
    }
    return std::nullopt;
}

// A film file's text, read as untrusted input: a regular file of bounded
// size, then every line checked.
Message readFilmFile(const QString& path, film::FilmFile& file) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        return Message(Says::NotReadableRegular);
    }
    if (info.size() > qint64(film::MaxFilmFileBytes)) {
        return Message(Says::FilmFileBytes, film::MaxFilmFileBytes);
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return Message::text(in.errorString().toStdString());
    }
    const QByteArray text = in.read(qint64(film::MaxFilmFileBytes) + 1);
    return film::readFilmFile(std::string_view(text.constData(), std::size_t(text.size())), file);
}

Frame frameOf(const Film& film, std::uint64_t f) {
    std::vector<film::Values> path;
    for (const Keyframe& key : film.keys) {
        path.push_back(key.values);
    }
    // A film file carries its own timing and takes precedence; without one the place follows from
    // the counts of frames, keyframes and holds.
    const auto placeOf = [&film](std::uint64_t frame, film::Ease ease) {
        return film.file
                   ? film::placeIn(*film.file, frame, ease)
                   : film::place(frame, film.frames, film.keys.size(), film.loop, ease, film.hold);
    };
    // A single moment can be eased at once. With a blur, both ends are placed linearly and the
    // ease goes to shotPlaces instead; easing the ends here as well would apply it twice.
    if (film.blur == 1) {
        return frameAt(film.keys, path, placeOf(f, film.ease), film.loop, film.path);
    }
    // The frame after the last of a film that does not loop is none: the
    // last frame stands still.
    const film::Place here = placeOf(f, film::Ease::Linear);
    const film::Place next =
        film.loop || f + 1 < film.total ? placeOf(f + 1, film::Ease::Linear) : here;
    return blurredFrameAt(film.keys, path, film::shotPlaces(here, next, film.blur, film.ease),
                          film.loop, film.path);
}

void drawFilm(const Film& film, int threads, FilmWork& work,
              const std::function<bool()>& interrupted) {
    std::unique_ptr<VideoFile> video;
    // Ctrl-C to the process group reaches ffmpeg too, which may then end its
    // file cleanly and exit 0: the interrupt is read here directly, not only
    // once the progress line has passed it on.
    const VideoFile::Cancelled cancelled = [&work, &interrupted] {
        return work.progress.cancel.load() || interrupted();
    };
    using Outcome = FilmWork::Outcome;
    auto giveUp = [&](Outcome outcome, const Message& message) {
        work.outcome = outcome;
        work.message = message;
        if (video) {
            video->abandon();
        }
    };
    auto videoFailed = [&](const VideoFile::Result& result) {
        giveUp(result.outcome == VideoFile::Outcome::Interrupted ? Outcome::Interrupted
                                                                 : Outcome::Failed,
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
    for (std::uint64_t f = film.first; f <= film.last; ++f) {
        if (work.progress.cancel.load()) {
            return giveUp(Outcome::Interrupted, film.video
                                                    ? Message(Says::InterruptedNoVideo)
                                                    : Message(Says::InterruptedFrame, f + 1));
        }
        const Frame frame = frameOf(film, f);
        const QString name = film.video ? QString() : film.names.name(f + 1);
        if (!film.video && QFileInfo(name).exists() && !QFileInfo(name).isFile()) {
            return giveUp(Outcome::Refused, Message(Says::FrameNotRegular, name.toStdString()));
        }
        if (!film.video && film.resume && QFileInfo(name).isFile() &&
            !QFileInfo(name).isSymLink()) {
            // A frame cut short by a crash may still hold its recipe: only
            // a whole file with the frame's own recipe is kept.
            QStringList stored;
            if (!recipe::readPng(name, stored) && stored == frame.words() && wholePng(name)) {
                work.framesDone.fetch_add(1);
                continue;
            }
        }
        // Values between two attractors can lie where the orbit settles into a
        // few points or covers next to nothing: such a frame is drawn as
        // asked, and named at the end, so that the user can move a keyframe.
        const discover::Kind kind = discover::kindOf(frame.state);
        if (discover::examine(discover::Candidate{kind, {}, frame.state}).outcome !=
            discover::Verdict::Outcome::Accepted) {
            work.dull.append(f + 1);
        }
        work.progress.done.store(0);
        std::vector<poster::Shot> shots;
        if (Message why = posterShots(frame.state, frame.request, shots)) {
            return giveUp(Outcome::Failed, Message(Says::FrameSays, f + 1, why));
        }
        // A video keeps neither alpha nor 16 bits: its frames are drawn on
        // the background, as the canvas shows them, in 8 bits.
        PosterRequest request = frame.request;
        if (video) {
            request.options.transparent = false;
            request.options.depth = 8;
        }

        poster::Poster drawn;
        try {
            drawn = poster::render(shots, request.options, threads, work.progress);
        } catch (const std::bad_alloc&) {
            return giveUp(Outcome::Refused,
                          Message(Says::FrameOutOfMemory, poster::outOfMemory(), f + 1));
        }
        if (drawn.status == poster::Poster::Status::Cancelled || work.progress.cancel.load()) {
            return giveUp(Outcome::Interrupted, Message(Says::InterruptedFrame, f + 1));
        }
        if (drawn.status == poster::Poster::Status::Failed) {
            return giveUp(Outcome::Failed,
                          Message(Says::FrameOrbitFailed, drawn.error, f + 1, drawn.drawn));
        }
        const image_files::Pixels picture = posterPixels(drawn, request);
        if (video) {
            const VideoFile::Result written = video->write(picture, cancelled);
            if (written.outcome != VideoFile::Outcome::Done) {
                return videoFailed(written);
            }
        } else if (Message why =
                       writePngReplacing(picture, frame.words(), name, request.dotsPerInch)) {
            return giveUp(Outcome::Failed,
                          Message(Says::CannotWriteFrame, name.toStdString(), why));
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

} // namespace kvirla
