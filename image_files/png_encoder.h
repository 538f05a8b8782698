#pragma once

// Writes PNG files whose image data is compressed on every core. The rows
// are cut into strips of a fixed size, each strip's rows filtered as libpng
// filters them (for each row the filter whose bytes, read as signed, sum
// smallest) and deflated on its own; the strips, joined in order, are one
// valid zlib stream (each but the last ends on a byte boundary, open). The
// strips depend on the image alone, so the file is the same, byte for byte,
// on any number of threads. No Qt here: the pixels come in the packed
// layouts the callers hold, and the bytes go to a sink.

#include "memory.h"
#include "message.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvirla::image_files {

// The pixels: 8 bits a channel as 32-bit words 0xAARRGGBB (alpha ignored
// where the file has none), or 16 bits a channel as 64-bit words with red
// in the low 16 bits, then green, blue and alpha. `stride` is the distance
// from one row to the next, in bytes.
struct Pixels {
    int width = 0;
    int height = 0;
    int depth = 8; // 8 or 16 bits a channel, in the words and in the file
    bool alpha = false;
    const void* data = nullptr;
    std::size_t stride = 0;
};

struct TextChunk {
    std::string key;  // Latin-1, 1 to 79 characters
    std::string text; // UTF-8
};

struct PngInfo {
    int dotsPerMetre = 0; // the print resolution, when there is one
    std::vector<TextChunk> texts;
};

// Where the file's bytes go: false when they could not be written, and the
// writing stops there.
using Sink = std::function<bool(const char* data, std::size_t size)>;

inline constexpr std::size_t StripBytes = poster::EncoderStripBytes;

// Deflate's level: the quick one, where a poster of millions of pixels
// spends little time for a file a tenth larger than the slowest would make.
inline constexpr int CompressionLevel = 1;

// Writes the PNG, stating sRGB (the sRGB chunk with its gAMA and cHRM). A
// text of Latin-1 goes into tEXt, a longer one into zTXt, one outside
// Latin-1 into iTXt. Returns why it failed, or an empty string.
Message writePng(const Pixels& pixels, const PngInfo& info, int threads, const Sink& sink);

} // namespace kvirla::image_files
