#pragma once

#include "film_drawing.h"
#include "film_panel.h"

#include <QDir>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

#include <vector>

namespace kvirla {

// A film's frame as the explorer shows it: the actions of the keyframe it
// leaves from, the values that moved laid over them, its look and view. The
// canvas then draws the frame's own values, at the canvas's detail.
Exploration explorationOfFrame(const Film& film, const Frame& frame);

// The keyframes of a film file as the explorer holds them, each replayed as
// the window replays a picture (pictures' paths relative to `folder`).
// Returns why one cannot be taken, or an empty string.
// Their engine states go to `states`, one a keyframe. Runs on any thread:
// it counts the keyframes replayed in `done`, and ends before the next
// action once `stop` is set.
QString keysOfFilmFile(const film::FilmFile& file, const QDir& folder, std::vector<FilmKey>& keys,
                       std::vector<EngineState>& states, const std::atomic<bool>* stop = nullptr,
                       std::atomic<int>* done = nullptr);

// The keyframes of the explorer's film replayed for drawing, `lineOptions`
// laid over each, as kvirla-render --film replays a film file's. Returns why
// they make no film (in Swedish, naming the keyframes), or an empty string.
QString replayFilmKeys(const film::FilmFile& file, const QStringList& lineOptions,
                       std::vector<Keyframe>& keys);

// A keyframe's picture at `size`, drawn as its poster would be, for the
// film panel to make its thumbnail of as it makes one of the canvas: drawn
// at the canvas's size, it has the canvas's proportions and brightness. A
// null image where its orbit fails.
QImage keyThumbnail(const EngineState& state, const Exploration& key, QSize size);

// The keyframes' thumbnails drawn off the GUI thread, each handed to
// `deliver` on the GUI thread as it is done, while `receiver` lives.
void drawThumbnailsAway(std::vector<EngineState> states, std::vector<Exploration> keys, QSize size,
                        QObject* receiver,
                        std::function<void(std::size_t key, const QImage& thumbnail)> deliver);

} // namespace kvirla
