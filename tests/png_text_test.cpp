// The PNG walker at its edges, on files built here byte by byte: a text of
// exactly the limit and one byte over (stored and compressed), an image
// header one byte short, a file cut inside its last CRC; and what makes a
// file whole.

#include "png_text.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <sstream>
#include <string>

using kvirla::png::Text;

namespace {

std::string bigEndian(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return bigEndian(std::uint32_t(data.size())) + body + bigEndian(std::uint32_t(crc));
}

std::string deflated(const std::string& text) {
    // compressBound gives the room needed at worst; compress then sets size to the bytes it used,
    // and the string is cut to that.
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(text.data()), uLong(text.size())),
              Z_OK);
    out.resize(size);
    return out;
}

const std::string Signature = "\x89PNG\r\n\x1a\n";

std::string header(std::size_t length = 13) {
    // The 13 is given because the literal holds zero bytes and would otherwise end at the first.
    // It describes a picture of 1 x 1 in 8-bit RGB. A shorter length still gets a matching length
    // field and CRC, so the missing bytes are the chunk's one fault.
    return chunk("IHDR", std::string("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13).substr(0, length));
}

std::string png(const std::string& middle) {
    // The four zero bytes are the one row of the picture: its filter byte and three samples.
    return Signature + header() + middle + chunk("IDAT", deflated(std::string(4, '\0'))) +
           chunk("IEND", "");
}

Text find(const std::string& file, std::size_t limit) {
    std::istringstream in(file);
    return kvirla::png::findText(in, "Kvirla", limit);
}

constexpr std::size_t Limit = 100;

TEST(PngText, ATextOfTheLimitIsReadAndOneByteMoreIsTooLarge) {
    using V = Text::Verdict;
    const std::string exact(Limit, 'a'), over(Limit + 1, 'a');
    // The zero that ends the keyword is added as a char, since it would be lost at the end of a
    // plain literal.
    const std::string key = std::string("Kvirla") + '\0';
    // After the keyword, zTXt has a zero for its compression method. iTXt has the compressed flag
    // 1, the method 0, and an empty language and translated keyword, each ended by a zero. The
    // limit applies to the inflated text: 101 equal letters deflate to far less than 100 bytes.
    const struct {
        const char* what;
        std::string file;
        V verdict;
    } cases[] = {
        {"tEXt of the limit", png(chunk("tEXt", key + exact)), V::Found},
        {"tEXt one over", png(chunk("tEXt", key + over)), V::TooLarge},
        {"zTXt of the limit", png(chunk("zTXt", key + '\0' + deflated(exact))), V::Found},
        {"zTXt one over", png(chunk("zTXt", key + '\0' + deflated(over))), V::TooLarge},
        {"iTXt of the limit",
         png(chunk("iTXt", key + std::string("\1\0\0\0", 4) + deflated(exact))), V::Found},
        {"iTXt one over", png(chunk("iTXt", key + std::string("\1\0\0\0", 4) + deflated(over))),
         V::TooLarge},
    };
    for (const auto& c : cases) {
        const Text t = find(c.file, Limit);
        EXPECT_EQ(t.verdict, c.verdict) << c.what << ": " << t.why;
        if (c.verdict == V::Found) {
            // The text is compared where one was expected; for the others the verdict is enough.
            EXPECT_EQ(t.text, exact) << c.what;
        }
    }
}

TEST(PngText, AHeaderOrAChunkCutShortIsDamagedAndSaysHow) {
    const std::string text = chunk("tEXt", std::string("Kvirla") + '\0' + "words");
    const std::string idat = chunk("IDAT", deflated(std::string(4, '\0')));
    // The first file holds a good text under the right keyword, yet the short header must decide.
    // The cut files hold no text, so the walker has to reach the cut. Removing 6 bytes takes the
    // whole CRC and two bytes of data.
    const struct {
        const char* what;
        std::string file;
        const char* why;
    } cases[] = {
        {"a header of length 12", Signature + header(12) + text + chunk("IEND", ""),
         "it does not start with an image header"},
        // The data is all there, the CRC after it two bytes short.
        {"cut inside the last CRC", Signature + header() + idat.substr(0, idat.size() - 2),
         "a chunk runs past the end of the file"},
        {"cut inside the last chunk", Signature + header() + idat.substr(0, idat.size() - 6),
         "a chunk runs past the end of the file"},
    };
    for (const auto& c : cases) {
        const Text t = find(c.file, Limit);
        EXPECT_EQ(t.verdict, Text::Verdict::Damaged) << c.what;
        EXPECT_EQ(english(t.why), c.why) << c.what;
    }
}

TEST(PngText, AWholeFileHasEveryCrcRightAndEndsAtIend) {
    const std::string whole = png(chunk("tEXt", std::string("Kvirla") + '\0' + "words"));
    std::string badCrc = whole;
    // The signature, the chunk's length and type, and its 13 bytes of data put the CRC at 29, so
    // this is its third byte, 31. Flipping a bit is sure to change it.
    badCrc[Signature.size() + 8 + 13 + 2] ^= 1; // inside the header's CRC
    // An IEND chunk is 12 bytes, as it has no data, so the file cut before it ends exactly between
    // two chunks and every CRC left in it is right.
    const struct {
        const char* what;
        std::string file;
        bool whole;
    } cases[] = {
        {"whole", whole, true},
        {"cut inside IEND's CRC", whole.substr(0, whole.size() - 1), false},
        {"cut before IEND", whole.substr(0, whole.size() - 12), false},
        {"a wrong CRC", badCrc, false},
        {"bytes after IEND", whole + "x", false},
        {"no signature", whole.substr(1), false},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.file);
        kvirla::Message why;
        EXPECT_EQ(kvirla::png::isWhole(in, why), c.whole) << c.what << ": " << why;
        // The reason must be empty for a whole file and given for any other.
        EXPECT_EQ(!why, c.whole) << c.what;
    }
}

} // namespace
