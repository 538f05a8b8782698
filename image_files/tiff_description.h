#pragma once

// The recipe a TIFF poster keeps, found by walking the file's first
// directory for its description tag and nothing else: a hostile file's
// other tags, however many and however large they claim to be, are never
// read. No Qt here.

#include "message.h"
#include <cstddef>
#include <istream>
#include <string>

namespace kvirla::image_files {

// Whether a file's first bytes are a TIFF's (classic or BigTIFF, either
// byte order).
bool startsLikeTiff(const char* bytes, std::size_t size);

// The description of the first image of the TIFF file in `in`, whose size
// is `fileBytes`, at most `maxText` bytes (its closing zero not counted).
// Reads the header, the first directory's entries and the text: never more
// than the file holds. Returns why it has none, or an empty string.
Message readTiffDescription(std::istream& in, std::uint64_t fileBytes, std::size_t maxText,
                            std::string& description);

} // namespace kvirla::image_files
