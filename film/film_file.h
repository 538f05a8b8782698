#pragma once

#include "keyframe_path.h"
#include "message.h"
#include "timeline.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvirla::film {

// A film of many keyframes in one small text file, which the tool reads
// (kvirla-render --film FILE.kvfilm) and a window may write:
//
//   kvirla-film 1
//   loop
//   path smooth
//   ease linear
//   frames=30 hold=10 png=first.png
//   frames=45 hold=0 recipe=Sand Dollar<TAB>--poster=640x480
//   frames=30 hold=10 png=../keys/last.png
//
// The first line names the format; "loop" closes the film round to its
// first keyframe; "path linear|smooth" and "ease linear|smooth", where they
// are given, say how the values travel (as --path and --ease); then one
// keyframe a line, in order: the frames from it to
// the next (its own included), the frames it stands still after its own,
// and the keyframe itself, a picture Kvirla wrote (a path, relative to the
// film file's folder) or a recipe's words, separated by tabs. Blank lines
// and lines beginning with # are skipped. Without a loop the last keyframe's
// frames are not used. The file comes from outside: everything in it is
// checked, and a keyframe's recipe is checked as any recipe is.
struct KeyLine {
    std::uint64_t frames = 1;
    std::uint64_t hold = 0;
    std::string png;                 // a path, or empty
    std::vector<std::string> recipe; // a recipe's words, where png is empty
};

struct FilmFile {
    bool loop = false;
    std::optional<Path> path;
    std::optional<Ease> ease;
    std::vector<KeyLine> keys;
};

inline constexpr std::size_t MaxFilmFileBytes = 1 << 20;
inline constexpr std::size_t MaxFilmKeys = 1000;
inline constexpr std::uint64_t MaxFilmFrames = 1000000;

// Reads a film file's text. Returns why it is refused (one line of
// English, with the line's number), or an empty string.
Message readFilmFile(std::string_view text, FilmFile& film);

// The text of a film file that reads back as `film`.
std::string filmFileText(const FilmFile& film);

// The whole film's frames: each keyframe's own and its hold, and the frames
// between (none after the last without a loop).
std::uint64_t framesOf(const FilmFile& film);

// Where frame `frame` (from 0) of the film lies: on a keyframe (its own
// frame or its hold) or `t` of the way to the next, t = j / frames.
Place placeIn(const FilmFile& film, std::uint64_t frame, Ease ease);

} // namespace kvirla::film
