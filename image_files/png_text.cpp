/*
 * Walks a PNG chunk by chunk straight from a stream, without decoding the image. One walk looks
 * for a text chunk with a given keyword and returns its text under a size limit, seeking past the
 * chunks it does not need; the other reads through to the end and compares checksums. Both start
 * at the stream's current position, which must be the signature, and share the same small readers
 * for bytes and big-endian numbers. The search hands a matching chunk on only after its checksum
 * has held, so unpacking starts from intact bytes.
 */
#include "png_text.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kvirla::png {

namespace {

using Verdict = Text::Verdict;

constexpr std::array<unsigned char, 8> Signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The format's own limits: a chunk's length and a keyword's.
constexpr std::uint32_t MaxChunkLength = 0x7fffffff;
constexpr std::size_t MaxKeyword = 79;

// For the early returns. `Damaged` is given a reason here; `NotPng`, `Missing` and `TooLarge` go
// without one.
Text verdict(Verdict v, Message why = {}) {
    Text t;
    t.verdict = v;
    t.why = std::move(why);
    return t;
}

// Each byte is widened before its shift: a plain `p[0] << 24` would be done in signed int, where a
// byte of 0x80 or more reaches the sign bit.
std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

bool isTextChunk(const char* type) {
    return std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0 ||
           std::memcmp(type, "iTXt", 4) == 0;
}

// True only when all `n` bytes came. A short read also leaves the stream failed, so callers return
// at once instead of reading on.
bool read(std::istream& in, void* into, std::size_t n) {
    in.read(static_cast<char*>(into), std::streamsize(n));
    return std::size_t(in.gcount()) == n;
}

// Inflates a zlib stream, stopping as soon as it would pass `limit` bytes.
Verdict inflateAtMost(std::string_view compressed, std::size_t limit, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return Verdict::Damaged;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    // The cast loses nothing: the data comes from one chunk, whose length was held to 0x7fffffff.
    z.avail_in = uInt(compressed.size());
    std::array<char, 16384> buffer;
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = uInt(buffer.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        const std::size_t produced = buffer.size() - z.avail_out;
        // Tested before appending, so `out` never passes the limit, and at most one buffer is
        // inflated in excess. With a limit of 20000, the first full buffer brings 16384 bytes and
        // is kept; a second full one would make 32768 and is refused. A text of exactly `limit`
        // bytes passes.
        if (out.size() + produced > limit) {
            inflateEnd(&z);
            return Verdict::TooLarge;
        }
        out.append(buffer.data(), produced);
        // Spent input alone does not end the loop, since zlib may still hold output that did not
        // fit the buffer. Only a round that also produces nothing does, and `status`, still Z_OK,
        // then gives `Damaged`.
        if (status == Z_OK && z.avail_in == 0 && produced == 0) {
            break; // the stream stops short of its end
        }
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? Verdict::Found : Verdict::Damaged;
}

// The text of a chunk whose keyword has matched; `data` is the whole chunk.
Text readText(const char* type, std::string_view data, std::size_t keyLength, std::size_t maxText) {
    // In range because the caller found the keyword's NUL at `keyLength`; a chunk that ends there
    // leaves `rest` empty.
    std::string_view rest = data.substr(keyLength + 1);
    Text t;
    t.verdict = Verdict::Found;
    bool compressed = false;
    if (std::memcmp(type, "zTXt", 4) == 0) {
        if (rest.empty() || rest[0] != 0) {
            return verdict(Verdict::Damaged, Message(Says::UnknownCompression));
        }
        rest.remove_prefix(1);
        compressed = true;
    } else if (std::memcmp(type, "iTXt", 4) == 0) {
        // Compression flag and method, then a language tag and a translated
        // keyword, each ending in NUL.
        if (rest.size() < 2 || rest[0] > 1 || rest[1] != 0) {
            return verdict(Verdict::Damaged, Message(Says::UnknownCompression));
        }
        compressed = rest[0] == 1;
        rest.remove_prefix(2);
        for (int field = 0; field < 2; ++field) {
            const std::size_t end = rest.find('\0');
            if (end == std::string_view::npos) {
                return verdict(Verdict::Damaged, Message(Says::TextCutShort));
            }
            rest.remove_prefix(end + 1);
        }
        // The other two types leave the flag as it was: PNG defines their text as Latin-1.
        t.utf8 = true;
    }
    if (!compressed) {
        if (rest.size() > maxText) {
            return verdict(Verdict::TooLarge);
        }
        t.text.assign(rest);
        return t;
    }
    const Verdict inflated = inflateAtMost(rest, maxText, t.text);
    if (inflated != Verdict::Found) {
        // Drops what was inflated before the failure, so a partial text is never returned.
        t.text.clear();
        t.verdict = inflated;
        if (inflated == Verdict::Damaged) {
            t.why = Message(Says::TextDoesNotInflate);
        }
    }
    return t;
}

} // namespace

// The first chunk with the keyword decides the result, even when it is damaged or too large; later
// ones are not looked at. The stream must be seekable.
Text findText(std::istream& in, std::string_view key, std::size_t maxText) {
    std::array<unsigned char, 8> signature{};
    if (!read(in, signature.data(), signature.size()) || signature != Signature) {
        return verdict(Verdict::NotPng);
    }
    // How far the file goes, so that no chunk is believed beyond it.
    const std::streampos start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg() - start;
    in.seekg(start);
    std::streamoff left = size;

    // A compressed text is at most a little larger than the text itself, so
    // a chunk far longer than the limit is refused unread.
    const std::uint64_t maxChunk = std::uint64_t(maxText) + maxText / 8 + 1024;
    bool first = true;
    for (;;) {
        unsigned char header[8];
        if (!read(in, header, sizeof header)) {
            return verdict(Verdict::Damaged, Message(Says::EndsBeforeLastChunk));
        }
        // `left` counts the bytes after the current header, so the length check below needs no
        // further seek.
        left -= 8;
        const std::uint32_t length = bigEndian(header);
        const char* type = reinterpret_cast<const char*>(header + 4);
        for (int i = 0; i < 4; ++i) {
            const char c = type[i];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                return verdict(Verdict::Damaged, Message(Says::ChunkNoName));
            }
        }
        // The 4 is the checksum after the data. With 30 bytes left, a length of 26 just fits and
        // 27 is refused. This also bounds the buffer allocated further down by the file's real
        // size.
        if (length > MaxChunkLength || std::streamoff(length) + 4 > left) {
            return verdict(Verdict::Damaged, Message(Says::ChunkPastEnd));
        }
        if (first && (std::memcmp(type, "IHDR", 4) != 0 || length != 13)) {
            return verdict(Verdict::Damaged, Message(Says::NoImageHeader));
        }
        first = false;
        if (std::memcmp(type, "IEND", 4) == 0) {
            return verdict(Verdict::Missing);
        }
        const std::streampos data = in.tellg();
        if (isTextChunk(type)) {
            // Only the keyword is read before the chunk is known to be ours.
            char keyword[MaxKeyword + 1];
            // 80 bytes hold the longest keyword and its NUL. A shorter chunk is read only to its
            // own end, and one with no NUL in these bytes matches nothing and is skipped.
            const std::size_t peek = std::min<std::size_t>(length, sizeof keyword);
            if (!read(in, keyword, peek)) {
                return verdict(Verdict::Damaged, Message(Says::EndsInsideChunk));
            }
            const void* nul = std::memchr(keyword, '\0', peek);
            if (nul && std::string_view(
                           keyword, std::size_t(static_cast<const char*>(nul) - keyword)) == key) {
                if (length > maxChunk) {
                    return verdict(Verdict::TooLarge);
                }
                // Type, data and stored checksum lie in one buffer because the CRC covers the type
                // and the data, but not the length.
                std::vector<char> chunk(4 + std::size_t(length) + 4);
                std::memcpy(chunk.data(), type, 4);
                // Back to the start of the data, as the keyword has already been consumed.
                in.seekg(data);
                if (!read(in, chunk.data() + 4, std::size_t(length) + 4)) {
                    return verdict(Verdict::Damaged, Message(Says::EndsInsideChunk));
                }
                const std::uint32_t stored =
                    bigEndian(reinterpret_cast<const unsigned char*>(chunk.data()) + 4 + length);
                const uLong crc =
                    crc32(0L, reinterpret_cast<const Bytef*>(chunk.data()), uInt(4 + length));
                if (crc != stored) {
                    return verdict(Verdict::Damaged, Message(Says::TextChecksum));
                }
                return readText(type, std::string_view(chunk.data() + 4, length), key.size(),
                                maxText);
            }
        }
        // Counted from `data`, not from the current position, which the keyword's read may have
        // moved.
        in.seekg(data + std::streamoff(std::streamoff(length) + 4));
        left -= std::streamoff(length) + 4;
        if (!in) {
            return verdict(Verdict::Damaged, Message(Says::EndsInsideChunk));
        }
    }
}

// Goes by lengths and checksums alone and inflates nothing. It reads forward without seeking, a
// block at a time, so memory stays constant however long a chunk is. `why` is set only on failure.
bool isWhole(std::istream& in, Message& why) {
    std::array<unsigned char, 8> signature;
    if (!read(in, signature.data(), signature.size()) || signature != Signature) {
        why = Message(Says::NoPngSignature);
        return false;
    }
    std::array<char, 65536> block;
    for (std::uint64_t chunk = 0;; ++chunk) {
        unsigned char header[8];
        if (!read(in, header, sizeof header)) {
            why = Message(Says::EndsBeforeIend);
            return false;
        }
        const std::uint32_t length = bigEndian(header);
        if (length > MaxChunkLength) {
            why = Message(Says::ChunkLengthLimit);
            return false;
        }
        uLong crc = crc32(0L, header + 4, 4);
        // A chunk of 150000 bytes takes blocks of 65536, 65536 and 18928; an empty one skips the
        // loop, leaving the CRC of its type alone.
        for (std::uint32_t left = length; left > 0;) {
            const std::uint32_t n = std::min<std::uint32_t>(left, std::uint32_t(block.size()));
            if (!read(in, block.data(), n)) {
                why = Message(Says::EndsInsideChunk);
                return false;
            }
            crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), uInt(n));
            left -= n;
        }
        unsigned char stored[4];
        if (!read(in, stored, sizeof stored)) {
            why = Message(Says::EndsInsideCrc);
            return false;
        }
        if (bigEndian(stored) != std::uint32_t(crc)) {
            // Chunks are reported counting from 1.
            why = Message(Says::WrongCrc, chunk + 1);
            return false;
        }
        // Comes after the comparison, so the last chunk's own checksum has been verified too.
        if (std::memcmp(header + 4, "IEND", 4) == 0) {
            if (in.peek() != std::char_traits<char>::eof()) {
                why = Message(Says::BytesAfterIend);
                return false;
            }
            return true;
        }
    }
}

} // namespace kvirla::png
