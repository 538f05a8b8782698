// Posters written as TIFF, read back by libtiff: the same pixels as the PNG
// of the same recipe, at both depths, with the resolution, sRGB's profile
// and the recipe.

#include "render_process.h"
#include "tiff_description.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <sstream>
#include <streambuf>
#include <vector>

using kvirla::test::render;

namespace {

// A file states a print resolution only where one was asked for: a picture
// that claims 96 dpi it was never given prints at the wrong size.
TEST(TiffFile, APrintResolutionIsStatedOnlyWhereOneWasAskedFor) {
    QTemporaryDir dir;
    const struct {
        QStringList words;
        int dotsPerMetre;  // 0: no pHYs chunk
        float dotsPerInch; // 0: no resolution tags in the TIFF
    } cases[] = {
        {{"Citrus", "plot"}, 0, 0},
        {{"Citrus", "--poster", "64x48", "--points", "20k"}, 0, 0},
        {{"Citrus", "--poster", "64x48", "--points", "20k", "--dpi", "300"}, 11811, 300},
        // A6 is 105 x 148 mm: at 20 dpi 83 x 117 pixels; 20 / 0.0254 = 787.4.
        {{"Citrus", "--paper", "A6", "--dpi", "20", "--points", "20k"}, 787, 20},
    };
    for (const auto& c : cases) {
        const std::string what = c.words.join(' ').toStdString();
        const QString png = dir.filePath("r.png"), tif = dir.filePath("r.tif");
        ASSERT_EQ(render(c.words + QStringList{"--quiet", "-o", png}).status, 0) << what;
        QFile file(png);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.contains("pHYs"), c.dotsPerMetre != 0) << what;
        if (c.dotsPerMetre != 0) {
            EXPECT_EQ(QImage(png).dotsPerMeterX(), c.dotsPerMetre) << what;
        }
        if (!c.words.contains("--poster") && !c.words.contains("--paper")) {
            continue; // the window's picture is PNG alone
        }
        ASSERT_EQ(render(c.words + QStringList{"--quiet", "-o", tif}).status, 0) << what;
        TIFF* tiff = TIFFOpen(tif.toLocal8Bit().constData(), "r");
        ASSERT_NE(tiff, nullptr) << what;
        float xResolution = 0;
        EXPECT_EQ(TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution) == 1, c.dotsPerInch != 0)
            << what;
        if (c.dotsPerInch != 0) {
            EXPECT_EQ(xResolution, c.dotsPerInch) << what;
        }
        TIFFClose(tiff);
    }
}

TEST(TiffFile, IsThePngsPosterWithItsResolutionProfileAndRecipe) {
    QTemporaryDir dir;
    for (const auto& [depth, alpha] : {std::pair{8, false}, std::pair{16, true}}) {
        SCOPED_TRACE(testing::Message() << depth << " bits, alpha " << alpha);
        QStringList poster = {"Citrus",    "--poster", "120x90",
                              "--palette", "fire",     "--dpi",
                              "300",       "--depth",  QString::number(depth),
                              "--quiet"};
        if (alpha) {
            poster << "--background"
                   << "transparent";
        }
        const QString png = dir.filePath("p.png"), tif = dir.filePath("p.tif");
        ASSERT_EQ(render(poster + QStringList{"-o", png}).status, 0);
        ASSERT_EQ(render(poster + QStringList{"-o", tif}).status, 0);

        TIFF* tiff = TIFFOpen(tif.toLocal8Bit().constData(), "r");
        ASSERT_NE(tiff, nullptr);
        std::uint32_t width = 0, height = 0;
        std::uint16_t bits = 0, samples = 0, compression = 0, unit = 0;
        float xResolution = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
        TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution);
        EXPECT_EQ(width, 120u);
        EXPECT_EQ(height, 90u);
        EXPECT_EQ(bits, depth);
        EXPECT_EQ(samples, alpha ? 4 : 3);
        EXPECT_EQ(compression, COMPRESSION_ADOBE_DEFLATE);
        EXPECT_EQ(unit, RESUNIT_INCH);
        EXPECT_EQ(xResolution, 300.0f);
        std::uint32_t profileSize = 0;
        void* profile = nullptr;
        ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileSize, &profile), 1);
        EXPECT_EQ(QColorSpace::fromIccProfile(
                      QByteArray(static_cast<const char*>(profile), qsizetype(profileSize))),
                  QColorSpace(QColorSpace::SRgb));
        char* description = nullptr;
        ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_IMAGEDESCRIPTION, &description), 1);
        EXPECT_TRUE(QString::fromUtf8(description).startsWith("kvirla-render-recipe/1 --poster="));

        const QImage reference = QImage(png).convertToFormat(depth == 16 ? QImage::Format_RGBA64
                                                                         : QImage::Format_ARGB32);
        std::vector<unsigned char> row(std::size_t(TIFFScanlineSize(tiff)));
        int wrong = 0;
        for (std::uint32_t y = 0; y < height; ++y) {
            ASSERT_EQ(TIFFReadScanline(tiff, row.data(), y, 0), 1);
            for (std::uint32_t x = 0; x < width; ++x) {
                const QRgba64 p = reference.pixelColor(int(x), int(y)).rgba64();
                const unsigned expected[] = {p.red(), p.green(), p.blue(), p.alpha()};
                for (std::uint32_t c = 0; c < samples; ++c) {
                    const std::size_t i = x * samples + c;
                    const unsigned stored =
                        depth == 8 ? row[i] * 257u
                                   : reinterpret_cast<const std::uint16_t*>(row.data())[i];
                    wrong += stored != expected[c];
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        TIFFClose(tiff);
    }
    // The recipe makes the TIFF again, and a TIFF that claims a description
    // of two gigabytes costs no more than a few megabytes to refuse.
    const QString tif = dir.filePath("p.tif"), again = dir.filePath("again.tif");
    ASSERT_EQ(render({"--from", tif, "-o", again}).status, 0);
    EXPECT_EQ(kvirla::test::bytesOf(again), kvirla::test::bytesOf(tif));
    QByteArray claim("II*\0\x08\0\0\0\x01\0", 10);
    const char entry[] = {0x0e, 0x01, 0x02, 0x00, char(0xff), char(0xff), char(0xff), 0x7f,
                          0x20, 0x00, 0x00, 0x00, 0x00,       0x00,       0x00,       0x00};
    claim.append(entry, sizeof entry);
    const QString hostile = dir.filePath("claims.tif");
    QFile file(hostile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(claim + QByteArray(64, '\0'));
    file.close();
    const kvirla::test::Outcome refused = render({"--from", hostile, "-o", dir.filePath("x.png")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.errors.contains("TIFF")) << refused.errors.toStdString();
    EXPECT_EQ(refused.errors.count('\n'), 1) << refused.errors.toStdString();

    const kvirla::test::Outcome jpeg =
        render({"Citrus", "--poster", "20x20", "-o", dir.filePath("p.jpg")});
    EXPECT_EQ(jpeg.status, 2);
    EXPECT_TRUE(jpeg.errors.contains("PNG (.png), TIFF (.tif, .tiff) or its counts"))
        << jpeg.errors.toStdString();
}

// A TIFF of one pixel written by libtiff, classic or BigTIFF, in either
// byte order, with `description` as its image description.
std::string tiffWith(const std::string& description, const char* mode) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("d.tif").toLocal8Bit();
    TIFF* tiff = TIFFOpen(path.constData(), mode);
    EXPECT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, description.c_str());
    unsigned char pixel = 7;
    TIFFWriteScanline(tiff, &pixel, 0, 0);
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// Counts the bytes read through it, to bound what a walk costs.
struct CountedBytes : std::stringbuf {
    explicit CountedBytes(const std::string& bytes) : std::stringbuf(bytes) {}
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        const std::streamsize got = std::stringbuf::xsgetn(s, n);
        read += std::uint64_t(got);
        return got;
    }
    std::uint64_t read = 0;
};

struct Walked {
    std::string why, description;
    std::uint64_t read = 0;
};

Walked walk(const std::string& bytes, std::size_t maxText) {
    CountedBytes counted(bytes);
    std::istream in(&counted);
    Walked w;
    w.why =
        english(kvirla::image_files::readTiffDescription(in, bytes.size(), maxText, w.description));
    w.read = counted.read;
    return w;
}

// The recipe is found in every kind of TIFF libtiff writes, up to the limit
// and not a byte beyond it.
TEST(TiffFile, TheDescriptionIsReadInEveryByteOrderUpToItsLimit) {
    const std::string text(300, 'r');
    for (const char* mode : {"wl", "wb", "w8l", "w8b"}) {
        SCOPED_TRACE(mode);
        const std::string file = tiffWith(text, mode);
        Walked w = walk(file, 300);
        EXPECT_EQ(w.why, "");
        EXPECT_EQ(w.description, text);
        w = walk(file, 299);
        EXPECT_EQ(w.why, "its TIFF description is longer than 299 bytes");
        EXPECT_EQ(w.description, "");
    }
    // Short enough to lie in its entry.
    EXPECT_EQ(walk(tiffWith("ab", "wl"), 10).description, "ab");
    EXPECT_EQ(walk(tiffWith("abcdefg", "w8b"), 10).description, "abcdefg");
}

// A hostile file of thousands of large tags, every one pointing at one blob,
// costs libtiff thousands of times its size; the walk reads the entries and
// the description alone, never more than the file.
TEST(TiffFile, AFileOfManyLargeTagsIsWalkedForItsDescriptionAlone) {
    constexpr std::uint32_t Tags = 3000, Blob = 1 << 20;
    std::string file("II*\0\x08\0\0\0", 8);
    auto put = [&](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file.push_back(char(value >> (8 * i)));
        }
    };
    const std::uint32_t textAt = 8 + 2 + (Tags + 1) * 12 + 4;
    const std::string text = "Citrus";
    const std::uint32_t blobAt = textAt + std::uint32_t(text.size()) + 1;
    put(Tags + 1, 2);
    put(270, 2), put(2, 2), put(text.size() + 1, 4), put(textAt, 4);
    for (std::uint32_t k = 0; k < Tags; ++k) {
        put(40000 + k, 2), put(1, 2), put(Blob, 4), put(blobAt, 4); // unknown, BYTE
    }
    put(0, 4);
    file += text + '\0';
    file += std::string(Blob, 'x');
    const Walked w = walk(file, 1 << 20);
    EXPECT_EQ(w.why, "");
    EXPECT_EQ(w.description, text);
    EXPECT_LT(w.read, 64u * 1024u) << "of a file of " << file.size() << " bytes";
    // An entry count beyond the file's end, and a text outside the file.
    std::string claims = file.substr(0, 8) + std::string("\xff\xff", 2);
    EXPECT_EQ(walk(claims, 100).why, "it is a damaged TIFF file");
    std::string outside = file;
    outside[8 + 2 + 8] = '\xff', outside[8 + 2 + 11] = '\x7f';
    EXPECT_EQ(walk(outside, 100).why, "it is a damaged TIFF file");
}

} // namespace
