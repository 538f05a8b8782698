// The PNG files written with their image data compressed in parallel, read
// back by libpng and by Qt: the pixels, the texts and the colour space.

#include "png_encoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

using namespace kvirla::image_files;

namespace {

// A picture whose rows differ in every way the filters care for: noise, flat
// runs, ramps.
struct Source {
    // Its data pointer leads into narrow or wide below, whichever the depth uses, so a Source must
    // outlive every use of its pixels, and a copy would still point into the vectors it was copied
    // from.
    Pixels pixels;
    // One 0xAARRGGBB word a pixel, filled at depth 8 and left empty at depth 16.
    std::vector<std::uint32_t> narrow;
    // One word a pixel at depth 16, red in the lowest 16 bits and alpha in the highest.
    std::vector<std::uint64_t> wide;
};

Source source(int width, int height, int depth, bool alpha) {
    Source s;
    // The fixed seed makes the same picture on each call, so a failure can be repeated.
    std::mt19937_64 random(7);
    const std::size_t n = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t r = random();
        // Rows 1, 4, 7 and so on hold a ramp, the rows between them noise.
        const bool flat = (i / std::size_t(width)) % 3 == 1;
        const std::uint64_t ramp = i % std::size_t(width) * 97;
        // The factor repeats the ramp in all four 16-bit channels: at x = 2 the ramp is 194
        // (0x00c2) and the word 0x00c200c200c200c2.
        const std::uint64_t word = flat ? ramp * 0x0001000100010001ull : r;
        if (depth == 8) {
            // Without alpha the top byte is full, as in the Format_RGB32 words that are later
            // compared with these byte for byte.
            s.narrow.push_back(std::uint32_t(word) | (alpha ? 0 : 0xff000000u));
        } else {
            s.wide.push_back(alpha ? word : word | 0xffff000000000000ull);
        }
    }
    // The address is taken after the loop because push_back may move a vector's storage while it
    // grows.
    s.pixels = {width,
                height,
                depth,
                alpha,
                depth == 8 ? static_cast<const void*>(s.narrow.data()) : s.wide.data(),
                std::size_t(width) * std::size_t(depth == 8 ? 4 : 8)};
    // Returning moves the vectors at most, which leaves their storage in place, so the pointer in
    // pixels still holds.
    return s;
}

// The sink takes whatever it is given, so a message from writePng is the encoder's own failure; it
// fails the test here, and the bytes written so far are still returned.
std::string encoded(const Pixels& p, int threads, const PngInfo& info = {}) {
    std::string file;
    const std::string why =
        english(writePng(p, info, threads, [&](const char* data, std::size_t size) {
            file.append(data, size);
            return true;
        }));
    EXPECT_EQ(why, "");
    return file;
}

// What libpng reads: the samples of every row as stored, and the chunks
// that tell the colour space and the resolution.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0, depth = 0, colourType = 0;
    std::vector<std::vector<unsigned char>> rows;
    // Stays -1 when there is no sRGB chunk, since 0 is a real intent, the perceptual one.
    int srgbIntent = -1;
    png_uint_32 dotsPerMetre = 0;
};

Decoded decodeWithLibpng(const std::string& file) {
    Decoded d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Reader {
        const std::string* file;
        std::size_t at;
    } reader{&file, 0};
    // With no error handler given, libpng answers an error by jumping back to here, so this must
    // be set before the first read. The caller then sees ok as false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        d.ok = false;
        return d;
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        // png_error does not return, so the copy below cannot run past the end of the string.
        if (r->at + n > r->file->size()) {
            png_error(p, "short file");
        }
        std::memcpy(out, r->file->data() + r->at, n);
        r->at += n;
    });
    png_read_info(png, info);
    d.width = int(png_get_image_width(png, info));
    d.height = int(png_get_image_height(png, info));
    d.depth = png_get_bit_depth(png, info);
    d.colourType = png_get_color_type(png, info);
    int intent = 0;
    if (png_get_sRGB(png, info, &intent)) {
        d.srgbIntent = intent;
    }
    int unit = 0;
    png_uint_32 y = 0;
    png_get_pHYs(png, info, &d.dotsPerMetre, &y, &unit);
    // No transformation is asked for, so a row keeps the file's layout: 301 RGBA pixels of 16 bits
    // take 2408 bytes, the high byte of each sample first.
    d.rows.assign(std::size_t(d.height), std::vector<unsigned char>(png_get_rowbytes(png, info)));
    for (auto& row : d.rows) {
        png_read_row(png, row.data(), nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    d.ok = true;
    return d;
}

// The sample of channel c of pixel x in the source, as the file keeps it.
unsigned sample(const Source& s, std::size_t i, int c) {
    if (s.pixels.depth == 8) {
        const std::uint32_t w = s.narrow[i];
        // Red, green and blue (c = 0, 1, 2) are shifted down by 16, 8 and 0 bits.
        return c == 3 ? w >> 24 : (w >> (16 - 8 * c)) & 0xff;
    }
    return unsigned(s.wide[i] >> (16 * c)) & 0xffff;
}

} // namespace

TEST(PngEncoder, LibpngAndQtReadThePixelsOfEveryDepthAndAlphaAcrossStrips) {
    for (const auto& [depth, alpha] :
         {std::pair{8, false}, std::pair{8, true}, std::pair{16, false}, std::pair{16, true}}) {
        SCOPED_TRACE(testing::Message() << depth << " bits, alpha " << alpha);
        // Rows of 301 pixels: several strips at every depth, the last short.
        const Source s = source(301, 700, depth, alpha);
        const std::string file = encoded(s.pixels, 3);

        const Decoded d = decodeWithLibpng(file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, 301);
        EXPECT_EQ(d.height, 700);
        EXPECT_EQ(d.depth, depth);
        EXPECT_EQ(d.colourType, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(d.srgbIntent, PNG_sRGB_INTENT_PERCEPTUAL);
        const int channels = alpha ? 4 : 3;
        int wrong = 0;
        for (int y = 0; y < d.height; ++y) {
            for (int x = 0; x < d.width; ++x) {
                for (int c = 0; c < channels; ++c) {
                    const std::size_t i = std::size_t(y) * 301 + std::size_t(x);
                    // The sample's byte in its row: with four channels of 16 bits, x = 2 and c = 1
                    // give (2 * 4 + 1) * 16 / 8 = 18.
                    const unsigned char* at =
                        &d.rows[std::size_t(y)][std::size_t((x * channels + c) * depth / 8)];
                    const unsigned stored = depth == 8 ? at[0] : unsigned(at[0] << 8 | at[1]);
                    // Mismatches are counted and checked once, since a broken picture could
                    // otherwise report up to 842,800 failures.
                    wrong += stored != sample(s, i, c);
                }
            }
        }
        EXPECT_EQ(wrong, 0);

        QImage read;
        ASSERT_TRUE(read.loadFromData(QByteArray::fromStdString(file), "PNG"));
        EXPECT_EQ(read.colorSpace(), QColorSpace(QColorSpace::SRgb));
        EXPECT_EQ(read.hasAlphaChannel(), alpha);
        if (depth == 16) {
            const QImage wide =
                read.convertToFormat(alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
            // The comparison below takes the picture as one block, which needs rows without
            // padding between them.
            ASSERT_EQ(wide.bytesPerLine(), 301 * 8);
            EXPECT_EQ(std::memcmp(wide.constBits(), s.wide.data(), s.wide.size() * 8), 0);
        } else {
            const QImage narrow =
                read.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            EXPECT_EQ(std::memcmp(narrow.constBits(), s.narrow.data(), s.narrow.size() * 4), 0);
        }
    }
}

TEST(PngEncoder, TheFileIsTheSameOnAnyNumberOfThreads) {
    const Source s = source(1000, 500, 8, false);
    // Whole files are compared, not pixels: how the work is shared out must not show in a single
    // compressed byte.
    const std::string one = encoded(s.pixels, 1);
    EXPECT_EQ(encoded(s.pixels, 2), one);
    EXPECT_EQ(encoded(s.pixels, 7), one);
    const Source deep = source(640, 300, 16, true);
    EXPECT_EQ(encoded(deep.pixels, 3), encoded(deep.pixels, 1));
}

// Of filters that cost the same, the first is taken, as libpng takes it: a
// uniform picture's first row is Sub's (a pixel, then zeros), and every row
// after it Up's, though Paeth's costs as little.
TEST(PngEncoder, OfFiltersEqualInCostTheFirstIsChosen) {
    // In the first row Sub and Paeth both leave three bytes of 0x40 and 21 zeros. In later rows Up
    // and Paeth both leave zeros alone, while Sub keeps its first pixel.
    std::vector<std::uint32_t> grey(8 * 5, 0xff404040u);
    const Pixels p{8, 5, 8, false, grey.data(), 8 * 4};
    const std::string file = encoded(p, 1);
    std::string deflated;
    // Starts past the 8-byte signature. A chunk is its length, type, data and CRC, so 12 bytes
    // more than its data.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        // Each byte goes through uint8_t first, as a signed char of 0x80 or more would spread its
        // sign over the higher bits.
        const std::uint32_t length = std::uint32_t(std::uint8_t(file[at])) << 24 |
                                     std::uint32_t(std::uint8_t(file[at + 1])) << 16 |
                                     std::uint32_t(std::uint8_t(file[at + 2])) << 8 |
                                     std::uint8_t(file[at + 3]);
        // The data of all IDAT chunks joined in order is one zlib stream, however it was divided.
        if (file.compare(at + 4, 4, "IDAT") == 0) {
            deflated += file.substr(at + 8, length);
        }
        at += 12 + length;
    }
    // Five rows of a filter byte and 24 bytes of samples, 125 in all. A longer stream makes
    // uncompress fail, a shorter one fails the size check after it.
    std::vector<unsigned char> rows(5 * (1 + 8 * 3));
    uLongf size = uLongf(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(deflated.data()),
                         uLong(deflated.size())),
              Z_OK);
    ASSERT_EQ(size, rows.size());
    std::string filters;
    for (std::size_t row = 0; row < 5; ++row) {
        filters += char('0' + rows[row * (1 + 8 * 3)]);
    }
    EXPECT_EQ(filters, "12222");
}

TEST(PngEncoder, TextsAndTheResolutionAreReadBackByQt) {
    const Source s = source(20, 10, 8, false);
    PngInfo info;
    info.dotsPerMetre = 11811;
    const std::string long_(5000, 'w');
    info.texts = {{"Short", "a b=c"}, {"Long", long_}, {"Swedish", "Färg på punkt"}};
    const std::string file = encoded(s.pixels, 2, info);
    // The keyword comes first in a text chunk's data, right after the type, so the two can be
    // sought as one string. Each text is expected in another kind of chunk: plain, compressed and
    // UTF-8.
    EXPECT_NE(file.find("tEXtShort"), std::string::npos);
    EXPECT_NE(file.find("zTXtLong"), std::string::npos);
    EXPECT_NE(file.find("iTXtSwedish"), std::string::npos);
    QImage read;
    ASSERT_TRUE(read.loadFromData(QByteArray::fromStdString(file), "PNG"));
    EXPECT_EQ(read.text("Short"), "a b=c");
    EXPECT_EQ(read.text("Long"), QString::fromStdString(long_));
    EXPECT_EQ(read.text("Swedish"), QString::fromUtf8("Färg på punkt"));
    EXPECT_EQ(read.dotsPerMeterX(), 11811);
    EXPECT_EQ(decodeWithLibpng(file).dotsPerMetre, 11811u);
}

TEST(PngEncoder, AFailingSinkStopsTheWritingAndSaysSo) {
    const Source s = source(900, 900, 8, true);
    // The first limit is passed almost at once, the second amid the image data: 600 of the 900
    // rows are noise of 3600 bytes each, about 2 MB that cannot be compressed below 300,000.
    for (const std::size_t limit : {std::size_t(10), std::size_t(300000)}) {
        std::size_t taken = 0;
        const std::string why =
            english(writePng(s.pixels, {}, 2, [&](const char*, std::size_t size) {
                taken += size;
                return taken <= limit;
            }));
        EXPECT_NE(why, "") << limit;
    }
    // This sink refuses nothing, so the message must come from the picture of width 0.
    const Pixels nothing{0, 5, 8, false, nullptr, 0};
    EXPECT_TRUE(writePng(nothing, {}, 1, [](const char*, std::size_t) { return true; }));
}
