/*
 * Turns a film's keyframes into what the explorer can show. keysOfFilmFile replays a file's lines
 * into explorations and engine states, two lists in step that drawThumbnailsAway draws on a worker
 * thread and delivers on the GUI thread. For the preview, replayFilmKeys makes the Keyframes
 * instead, and explorationOfFrame uses their actions to split a frame's words into actions and
 * moved values.
 */
#include "film_keys.h"

#include "family.h"
#include "image_pixels.h"
#include "messages.h"
#include "poster_image.h"
#include "quilt_layout.h"
#include "quilt_map.h"
#include "render.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace kvirla {

// With keyframes "a b" and "a b c d", a frame "a b c d e f" gets the actions "a b c d" and the
// values "e f". If no keyframe begins the frame, all its words become values.
Exploration explorationOfFrame(const Film& film, const Frame& frame) {
    // The frame's words begin with its keyframe's actions; what follows are
    // the values that moved. The longest keyframe whose actions begin the
    // frame's is the one it leaves from.
    qsizetype own = 0;
    for (const Keyframe& key : film.keys) {
        if (key.actions.size() > own && frame.actions.mid(0, key.actions.size()) == key.actions) {
            own = key.actions.size();
        }
    }
    Exploration e;
    e.actions = frame.actions.mid(0, own);
    e.values = frame.actions.mid(own);
    e.look = frame.request;
    // An exploration keeps its look with this flag off, as keysOfFilmFile does too; keyThumbnail
    // turns it on in a copy of its own.
    e.look.wanted = false;
    e.look.shots.clear();
    if (frame.request.options.frame == poster::Framing::View) {
        e.view = frame.request.options.view;
    }
    return e;
}

// Stops at the first keyframe that fails and names it, counted from 1. The lists then hold those
// before it, still of equal length. `done`, if given, goes up by one for each keyframe replayed,
// and is atomic so that another thread can read it meanwhile.
QString keysOfFilmFile(const film::FilmFile& file, const QDir& folder, std::vector<FilmKey>& keys,
                       std::vector<EngineState>& states, const std::atomic<bool>* stop,
                       std::atomic<int>* done) {
    keys.clear();
    states.clear();
    // The window replays the whole film within one limit, not each keyframe
    // within it: a film of a thousand costly keyframes would hold it for
    // minutes.
    std::uint64_t spent = 0;
    const ReplayLimits film{.maxSteps = WindowReplaySteps, .spent = &spent, .stop = stop};
    for (std::size_t k = 0; k < file.keys.size(); ++k) {
        const film::KeyLine& line = file.keys[k];
        ReplayedState replayed;
        Message why;
        // A line that names a picture is replayed from it, sought from `folder`, and its recipe
        // words are not looked at.
        if (!line.png.empty()) {
            why = replayPicture(folder.filePath(QString::fromStdString(line.png)), {}, replayed,
                                film);
        } else {
            QStringList words;
            for (const std::string& word : line.recipe) {
                words << QString::fromStdString(word);
            }
            why = replayRecipe(words, {}, replayed, film);
        }
        if (why) {
            return QStringLiteral("nyckelbild %1: %2").arg(k + 1).arg(inSwedish(why));
        }
        FilmKey key;
        key.frames = line.frames;
        key.hold = line.hold;
        key.exploration.actions = replayed.actions;
        // A replay that asked for no poster gets the default look and no view, and keyThumbnail
        // then fits the picture to the attractor.
        key.exploration.look = replayed.request.wanted ? replayed.request : defaultLook();
        key.exploration.look.wanted = false;
        if (replayed.request.wanted && replayed.request.options.frame == poster::Framing::View) {
            key.exploration.view = replayed.request.options.view;
        }
        keys.push_back(std::move(key));
        states.push_back(replayed.state);
        if (done) {
            ++*done;
        }
    }
    return {};
}

QString replayFilmKeys(const film::FilmFile& file, const QStringList& lineOptions,
                       std::vector<Keyframe>& keys) {
    keys.clear();
    // The number told relies on `keys` holding the keyframes read before the failing one: with 3
    // read, the fourth is named.
    if (const Message why = keyframesOf(file, QDir::current(), lineOptions, keys,
                                        ReplayLimits{.maxSteps = WindowReplaySteps})) {
        return QStringLiteral("nyckelbild %1 går inte att läsa: %2")
            .arg(keys.size() + 1)
            .arg(inSwedish(why));
    }
    // Here `keys` stays filled although the film cannot be played, so callers must go by the
    // returned text.
    if (const std::optional<Disagreement> d = disagreementOf(keys, file.loop)) {
        return QStringLiteral("nyckelbild %1 och %2 skiljer sig i %3, som inte kan röra sig "
                              "mellan dem")
            .arg(d->first + 1)
            .arg(d->second + 1)
            .arg(inSwedish(d->what));
    }
    return {};
}

// Works only on its arguments and a copy of the look, as it runs off the GUI thread. A drawing
// that does not finish gives a null image.
QImage keyThumbnail(const EngineState& state, const Exploration& key, QSize size) {
    PosterRequest request = key.look;
    request.wanted = true;
    poster::Options& o = request.options;
    o.width = size.width();
    o.height = size.height();
    o.points = 0;
    if (key.view) {
        o.frame = poster::Framing::View;
        o.view = *key.view;
    } else {
        o.frame = poster::Framing::Fit;
    }
    poster::twiceAcross(o, state);
    poster::Progress progress;
    const poster::Poster drawn = poster::render(state, o, 1, progress);
    // A copy: the poster's image shares its pixels, which go with it.
    return drawn.status == poster::Poster::Status::Done ? imageOf(posterPixels(drawn, request))
                                                        : QImage();
}

// The two lists must be equally long, since the loop counts the states and indexes the keys. They
// are taken by value, so the worker has its own. Nothing here stops a drawing once begun: a
// receiver that has moved on must drop late thumbnails itself, as FilmControl::open does. One that
// failed is delivered as a null image.
void drawThumbnailsAway(std::vector<EngineState> states, std::vector<Exploration> keys, QSize size,
                        QObject* receiver,
                        std::function<void(std::size_t key, const QImage& thumbnail)> deliver) {
    QPointer<QObject> alive(receiver);
    (void)QtConcurrent::run([alive, size, deliver = std::move(deliver), states = std::move(states),
                             keys = std::move(keys)] {
        for (std::size_t k = 0; k < states.size(); ++k) {
            QImage thumbnail = keyThumbnail(states[k], keys[k], size);
            // Back on the GUI thread, where the receiver is looked for.
            QMetaObject::invokeMethod(
                qApp,
                [alive, deliver, k, thumbnail = std::move(thumbnail)] {
                    if (alive) {
                        deliver(k, thumbnail);
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

} // namespace kvirla
