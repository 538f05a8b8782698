#pragma once

// Finds one text chunk of a PNG file without decoding the image: the file is
// walked chunk by chunk, every chunk but the one asked for is skipped unread,
// and that one is inflated only up to a limit. A hostile file (a chunk that
// claims gigabytes, a compression bomb, thousands of other texts) costs no
// more memory than the limit and no more time than a walk of its chunk
// headers. No Qt and no image library here: nothing decodes pixels, and
// nothing prints to the terminal.

#include "message.h"
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace kvirla::png {

struct Text {
    enum class Verdict {
        Found,    // `text` holds it
        NotPng,   // no PNG signature
        Damaged,  // `why` says how
        Missing,  // a whole PNG without that text
        TooLarge, // the text is longer than the limit
    };
    Verdict verdict = Verdict::Missing;
    std::string text; // as stored: Latin-1 from tEXt and zTXt, UTF-8 from iTXt
    bool utf8 = false;
    Message why;
};

// The first tEXt, zTXt or iTXt chunk whose keyword is `key`, at most
// `maxText` bytes once inflated.
Text findText(std::istream& in, std::string_view key, std::size_t maxText);

// Whether the file is a whole PNG: the signature, then chunks whose every
// CRC is right, ending with IEND and nothing after it. Reads the whole file
// in small blocks; `why` tells the first fault.
bool isWhole(std::istream& in, Message& why);

} // namespace kvirla::png
