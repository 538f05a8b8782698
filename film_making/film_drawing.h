#pragma once

#include "film_file.h"
#include "frame_names.h"
#include "keyframe_path.h"
#include "message.h"
#include "poster_command_line.h"
#include "render.h"
#include "replay.h"
#include "timeline.h"
#include "values.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kvirla {

// A keyframe: a picture Kvirla wrote, or a recipe, read as --from reads it,
// with the film's own poster options laid over its recipe.
struct Keyframe {
    QString path;          // names it in messages: its file, or its place in a film file
    QStringList actions;   // the recipe's actions, as words
    PosterRequest request; // its poster with the film's options
    EngineState state;     // after its actions
    film::Values values;
};

// Reads the keyframe a picture holds. Returns why it cannot be one, or no
// message.
Message readKeyframe(const QString& path, const QStringList& lineOptions, Keyframe& key,
                     const ReplayLimits& limits = {});

// The keyframes of a film file, its pictures' paths relative to `folder`,
// all of their replays within `limits` together. Returns why one cannot be
// used, naming it, or no message.
Message keyframesOf(const film::FilmFile& file, const QDir& folder, const QStringList& lineOptions,
                    std::vector<Keyframe>& keys, ReplayLimits limits = {});

// The first two neighbouring keyframes (with a loop, the last and the first
// too) that differ in what cannot move between them.
struct Disagreement {
    std::size_t first = 0, second = 0; // the keyframes, from 0
    Message what;                      // what they differ in
};
std::optional<Disagreement> disagreementOf(const std::vector<Keyframe>& keys, bool loop);

// A film file's text, read as untrusted input: a regular file of bounded
// size, then every line checked. Returns why it is refused, or an empty
// string.
Message readFilmFile(const QString& path, film::FilmFile& file);

// One frame: its state, its poster and the words that make it again.
struct Frame {
    EngineState state;
    PosterRequest request;
    QStringList actions; // the keyframe's actions and the values that moved

    QStringList words() const { return PosterCommandLine::words(request) + actions; }
};

// A film as it is drawn: its keyframes, its frames and where they go.
struct Film {
    std::vector<Keyframe> keys;
    std::uint64_t frames = 0;
    bool loop = false;
    film::Ease ease = film::Ease::Linear;
    film::Path path = film::Path::Linear;
    std::optional<film::FilmFile> file; // where the keyframes, frames and holds came from
    std::uint64_t hold = 0;             // frames standing still at each keyframe
    int blur = 1;                       // the moments each frame is drawn from
    std::uint64_t total = 0;            // the moving frames and the holds
    std::uint64_t first = 0, last = 0;  // the frames drawn, from 0
    bool resume = false;
    QString output;
    FrameNames names;
    bool video = false;
    int fps = 30;
    int quality = 80;
};

// Frame `f` (from 0) of the film: its values on the film's path, and with a
// blur its moments.
Frame frameOf(const Film& film, std::uint64_t f);

// A film must never write over its own keyframes. Returns the line that
// says it would, or no message.
Message outputIsAnInput(const Film& film);

// The film drawn, while the caller shows progress and may cancel.
struct FilmWork {
    enum class Outcome { Done, Refused, Failed, Interrupted };
    QList<std::uint64_t> dull; // frames whose values are judged no attractor to see
    poster::Progress progress;
    std::atomic<std::uint64_t> framesDone{0};
    Outcome outcome = Outcome::Done;
    Message message; // where it did not end done
};

// Draws frames film.first to film.last with `threads` threads and writes
// them, to numbered PNGs (each through a file of its own put in place when
// whole) or to a video through ffmpeg. `interrupted` is asked between
// blocks, besides work.progress.cancel.
void drawFilm(const Film& film, int threads, FilmWork& work,
              const std::function<bool()>& interrupted);

} // namespace kvirla
