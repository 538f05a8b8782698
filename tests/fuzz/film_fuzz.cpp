// Film files as the tool meets them. Every input must be answered without a
// crash or a sanitizer report; a refusal says why in one line; an accepted
// film writes back as text that reads as the same film, has at most the
// frames a film may have, and lays every frame on its keyframes.

#include "film_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace kvirla::film;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FilmFile film;
    const std::string why = kvirla::english(readFilmFile(text, film));
    if (!why.empty()) {
        if (why.find('\n') != std::string::npos) {
            __builtin_trap(); // a refusal of more than one line
        }
        return 0;
    }
    FilmFile again;
    if (readFilmFile(filmFileText(film), again) || filmFileText(again) != filmFileText(film)) {
        __builtin_trap(); // what it writes does not read back
    }
    const std::uint64_t frames = framesOf(film);
    if (frames > MaxFilmFrames || film.keys.size() < 2) {
        __builtin_trap();
    }
    for (const std::uint64_t frame : {std::uint64_t{0}, frames / 2, frames - 1, frames}) {
        const Place p = placeIn(film, frame, Ease::Smooth);
        if (p.from >= film.keys.size() || p.to >= film.keys.size() || !(p.t >= 0 && p.t < 1)) {
            __builtin_trap();
        }
    }
    return 0;
}
