/*
 * Turns a film's text into a list of keyframes and back, and works out where in that list a given
 * frame falls. Reading goes line by line and stops at the first refusal; limits that depend on the
 * whole film are checked once the last line is in. The frame count and the frame lookup share one
 * timing rule: a keyframe shows once, is held, then travels to the next, and the last travels only
 * in a loop. A change to that rule has to be made in both.
 */
#include "film_file.h"

#include "number_text.h"

#include <algorithm>

namespace kvirla::film {

namespace {

constexpr std::string_view Header = "kvirla-film 1";

Message lineRefused(std::size_t number, Message why) {
    return Message(Says::AtLine, number, std::move(why));
}

// The words of a recipe line, split at its tabs.
std::vector<std::string> splitTabs(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    // With <= a tab at the very end still gives a last, empty word, and an empty text gives one
    // empty word. Without a further tab, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t tab = std::min(text.find('\t', start), text.size());
        words.emplace_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    return words;
}

// One of "frames=N" and "hold=N" at the line's front, taken off it.
bool takeNumber(std::string_view& line, std::string_view name, std::uint64_t& value) {
    const std::string prefix = std::string(name) + "=";
    if (line.substr(0, prefix.size()) != prefix) {
        return false;
    }
    // The number must be followed by a space, since more has to come after it. From "frames=30
    // hold=5 png=a.png" this takes 30 and leaves "hold=5 png=a.png"; on a refusal the line and the
    // value stay as they were.
    const std::size_t space = line.find(' ');
    const std::string digits(line.substr(prefix.size(), space - prefix.size()));
    const auto number = parseWholeNumber<std::uint64_t>(digits);
    if (!number || space == std::string_view::npos) {
        return false;
    }
    value = *number;
    line.remove_prefix(space + 1);
    return true;
}

} // namespace

// An empty Message means success. After a refusal film may hold the part read so far, so callers
// should use it only on success.
Message readFilmFile(std::string_view text, FilmFile& film) {
    film = {};
    if (text.size() > MaxFilmFileBytes) {
        return Message(Says::FilmFileBytes, MaxFilmFileBytes);
    }
    if (text.find('\0') != std::string_view::npos) {
        return Message(Says::FilmFileNul);
    }
    std::size_t number = 0;
    bool headed = false;
    std::uint64_t frames = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline; end + 1 would then lie past the text, which
        // remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank lines and remarks count too, so that the number in a message is the line's place
        // in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!headed) {
            if (line != Header) {
                return lineRefused(number, Message(Says::FilmFileBegins, Header));
            }
            headed = true;
            continue;
        }
        if (line == "loop") {
            film.loop = true;
            continue;
        }
        if (line.substr(0, 5) == "path " || line.substr(0, 5) == "ease ") {
            const std::string_view word = line.substr(5);
            if (word != "linear" && word != "smooth") {
                return lineRefused(number, Message(Says::LinearOrSmooth, line.substr(0, 4)));
            }
            if (line.front() == 'p') {
                film.path = word == "smooth" ? Path::Smooth : Path::Linear;
            } else {
                film.ease = word == "smooth" ? Ease::Smooth : Ease::Linear;
            }
            continue;
        }
        KeyLine key;
        // The order is fixed, frames before hold, because each call takes its part off the front
        // of the line.
        if (!takeNumber(line, "frames", key.frames) || !takeNumber(line, "hold", key.hold)) {
            return lineRefused(number, Message(Says::KeyframeLine));
        }
        // At least 1, because the counts below subtract 1 from this unsigned number and 0 would
        // wrap round.
        if (key.frames < 1 || key.frames > MaxFilmFrames || key.hold > MaxFilmFrames) {
            return lineRefused(number, Message(Says::FramesAndHold));
        }
        if (line.substr(0, 4) == "png=" && line.size() > 4) {
            key.png = std::string(line.substr(4));
            if (key.png.size() >= 7 && key.png.substr(key.png.size() - 7) == ".kvfilm") {
                return lineRefused(number, Message(Says::KeyframeNotFilm));
            }
        } else if (line.substr(0, 7) == "recipe=" && line.size() > 7) {
            key.recipe = splitTabs(line.substr(7));
        } else {
            return lineRefused(number, Message(Says::KeyframePngOrRecipe));
        }
        if (film.keys.size() == MaxFilmKeys) {
            return lineRefused(number, Message(Says::FilmKeysAtMost, MaxFilmKeys));
        }
        // Counted as the frames are, so that a film too long is refused
        // here and never laid out.
        frames += 1 + key.hold + key.frames - 1;
        // Whether the film loops may not be known yet, so the sum also counts the last keyframe's
        // travel, at most MaxFilmFrames - 1 frames that may never be shown. Twice the limit thus
        // refuses no film that the exact count after the loop would accept.
        if (frames > MaxFilmFrames + MaxFilmFrames) {
            return lineRefused(number, Message(Says::FilmTooManyFrames));
        }
        film.keys.push_back(std::move(key));
    }
    if (!headed) {
        return Message(Says::FilmFileBegins, Header);
    }
    if (film.keys.size() < 2) {
        return Message(Says::FilmTwoKeys);
    }
    if (framesOf(film) > MaxFilmFrames) {
        return Message(Says::FilmFramesAtMost, framesOf(film));
    }
    return {};
}

// Path and ease are written only where they are set, so an unset one is still unset when read
// back. Recipe words are joined by tabs as they stand and must hold no tab or newline themselves.
std::string filmFileText(const FilmFile& film) {
    std::string text = std::string(Header) + "\n";
    if (film.loop) {
        text += "loop\n";
    }
    if (film.path) {
        text += *film.path == Path::Smooth ? "path smooth\n" : "path linear\n";
    }
    if (film.ease) {
        text += *film.ease == Ease::Smooth ? "ease smooth\n" : "ease linear\n";
    }
    for (const KeyLine& key : film.keys) {
        text += "frames=" + std::to_string(key.frames) + " hold=" + std::to_string(key.hold) + " ";
        if (!key.png.empty()) {
            text += "png=" + key.png;
        } else {
            text += "recipe=";
            for (std::size_t i = 0; i < key.recipe.size(); ++i) {
                text += (i > 0 ? "\t" : "") + key.recipe[i];
            }
        }
        text += "\n";
    }
    return text;
}

// With keys frames=10 hold=5 and frames=20 hold=0, the first takes 1 + 5 + 9 = 15 frames and the
// last 1, so 16 in all; in a loop the last takes 20, so 35.
std::uint64_t framesOf(const FilmFile& film) {
    std::uint64_t frames = 0;
    for (std::size_t k = 0; k < film.keys.size(); ++k) {
        const bool travels = film.loop || k + 1 < film.keys.size();
        frames += 1 + film.keys[k].hold + (travels ? film.keys[k].frames - 1 : 0);
    }
    return frames;
}

// Walks the keyframes, taking each one's share off the frame number until the rest falls inside
// one. The film needs at least one key.
Place placeIn(const FilmFile& film, std::uint64_t frame, Ease ease) {
    const std::size_t n = film.keys.size();
    Place p;
    for (std::size_t k = 0; k < n; ++k) {
        const KeyLine& key = film.keys[k];
        const bool travels = film.loop || k + 1 < n;
        p.from = k;
        p.to = travels ? (k + 1) % n : k;
        if (frame <= key.hold) {
            return p; // the keyframe's own frame, or its hold
        }
        // Only the hold comes off, not the keyframe's own frame, so the rest counts from the last
        // held frame and starts at 1. With frames=10 hold=5, frame 6 gives 1/10, frame 14 gives
        // 9/10 and frame 15 is the next keyframe itself.
        frame -= key.hold;
        if (travels && frame < key.frames) {
            p.t = eased((long double)frame / (long double)key.frames, ease);
            return p;
        }
        frame -= travels ? key.frames : 1;
    }
    // Past the end: the frame after a loop's last is its first again.
    return film.loop ? placeIn(film, 0, ease) : p;
}

} // namespace kvirla::film
