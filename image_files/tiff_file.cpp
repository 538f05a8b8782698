/*
 * Turns rows of pixels into a deflated TIFF through libtiff, whose file access is replaced by
 * callbacks on a growing buffer. writeTiff owns that buffer, and the callbacks reach it through
 * the handle they are given. Tags are set first, then rows are converted and written one by one,
 * then the directory is written and the file closed; only after that does the sink get the bytes,
 * in a single call.
 */
#include "tiff_file.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kvirla::image_files {

namespace {

// libtiff writes with seeks back to its directory: the file is made in
// memory, compressed, and handed to the sink whole.
struct Memory {
    std::string bytes;
    toff_t at = 0;
};

// Gives fewer bytes than asked near the end of the buffer, and 0 at or past it.
tsize_t readProc(thandle_t h, tdata_t data, tsize_t size) {
    auto* m = static_cast<Memory*>(h);
    const std::size_t n = m->at >= m->bytes.size()
                              ? 0
                              : std::min<std::size_t>(std::size_t(size), m->bytes.size() - m->at);
    std::memcpy(data, m->bytes.data() + m->at, n);
    m->at += n;
    return tsize_t(n);
}

// Grows the buffer but never shrinks it, so going back to patch an offset keeps what follows: 4
// bytes written at 4 in a 100-byte file leave 100. A gap left by seeking past the end is filled
// with zeros.
tsize_t writeProc(thandle_t h, tdata_t data, tsize_t size) {
    auto* m = static_cast<Memory*>(h);
    const std::size_t end = std::size_t(m->at) + std::size_t(size);
    if (m->bytes.size() < end) {
        m->bytes.resize(end);
    }
    std::memcpy(m->bytes.data() + m->at, data, std::size_t(size));
    m->at = end;
    return size;
}

// Moves the position only; the buffer grows at the next write. toff_t is unsigned, so a backward
// offset works by wrapping around.
toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(h);
    const toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes.size() : 0;
    m->at = base + offset;
    return m->at;
}

// Nothing to release: the Memory belongs to writeTiff, which still needs its bytes after
// TIFFClose.
int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t h) {
    return static_cast<Memory*>(h)->bytes.size();
}

// 0 says that the file cannot be mapped, so libtiff uses readProc.
int mapProc(thandle_t, tdata_t*, toff_t*) {
    return 0;
}

void unmapProc(thandle_t, tdata_t, toff_t) {}

// Row y in the file's order of samples, in the machine's byte order as
// libtiff takes 16-bit samples.
void sampleRow(const Pixels& p, int y, std::vector<unsigned char>& out) {
    // The stride counts bytes, and may be more than the row's pixels take.
    const auto* row = static_cast<const unsigned char*>(p.data) + std::size_t(y) * p.stride;
    const int channels = p.alpha ? 4 : 3;
    if (p.depth == 8) {
        const auto* words = reinterpret_cast<const std::uint32_t*>(row);
        unsigned char* o = out.data();
        for (int x = 0; x < p.width; ++x) {
            // Red is in bits 16 to 23 and alpha on top: 0x80FF4020 becomes FF 40 20, then 80 if
            // alpha is kept.
            const std::uint32_t w = words[x];
            *o++ = (unsigned char)(w >> 16);
            *o++ = (unsigned char)(w >> 8);
            *o++ = (unsigned char)w;
            if (p.alpha) {
                *o++ = (unsigned char)(w >> 24);
            }
        }
        return;
    }
    // Here the first channel is in the lowest 16 bits, the reverse of the 8-bit layout, so channel
    // c is shifted down by 16 * c.
    const auto* words = reinterpret_cast<const std::uint64_t*>(row);
    auto* o = reinterpret_cast<std::uint16_t*>(out.data());
    for (int x = 0; x < p.width; ++x) {
        for (int c = 0; c < channels; ++c) {
            *o++ = std::uint16_t(words[x] >> (16 * c));
        }
    }
}

// libtiff's own messages go nowhere: what failed is told by our return.
void quiet(const char*, const char*, va_list) {}

} // namespace

Message writeTiff(const Pixels& p, const TiffInfo& info, const Sink& sink,
                  const std::function<bool()>& stop) {
    if (p.width < 1 || p.height < 1 || (p.depth != 8 && p.depth != 16)) {
        return Message(Says::TiffCannotBeWritten, p.width, p.height, p.depth);
    }
    // These handlers are global to the process and stay set after the return.
    TIFFSetErrorHandler(quiet);
    TIFFSetWarningHandler(quiet);
    Memory memory;
    // "8": BigTIFF past 4 GiB, which a classic TIFF's offsets cannot reach.
    const std::uint64_t raw = std::uint64_t(p.width) * std::uint64_t(p.height) *
                              std::uint64_t((p.alpha ? 4 : 3) * p.depth / 8);
    // The compressed size is unknown yet, so the raw size decides, with 1 GiB to spare below the
    // classic limit. 40000 x 30000 at 3 bytes is 3.6e9, above 3221225472, and becomes BigTIFF.
    const char* mode = raw > (std::uint64_t{3} << 30) ? "w8" : "w";
    TIFF* tiff = TIFFClientOpen("poster", mode, &memory, readProc, writeProc, seekProc, closeProc,
                                sizeProc, mapProc, unmapProc);
    if (!tiff) {
        return Message(Says::TiffNotBegun);
    }
    const int channels = p.alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(p.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(p.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, std::uint16_t(p.depth));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(channels));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // The predictor tag belongs to the deflate codec, so the compression has to be set before it.
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::uint32_t(TiffRowsPerStrip));
    if (p.alpha) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, std::uint16_t(1), extra);
    }
    if (info.dotsPerInch > 0) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(info.dotsPerInch));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(info.dotsPerInch));
    }
    if (!info.iccProfile.empty()) {
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, std::uint32_t(info.iccProfile.size()),
                     info.iccProfile.data());
    }
    if (!info.software.empty()) {
        TIFFSetField(tiff, TIFFTAG_SOFTWARE, info.software.c_str());
    }
    if (!info.description.empty()) {
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, info.description.c_str());
    }
    // One row, reused: a 16-bit pixel without alpha takes 3 * 16 / 8 = 6 bytes.
    std::vector<unsigned char> row(std::size_t(p.width) * std::size_t(channels * p.depth / 8));
    bool ok = true;
    for (int y = 0; y < p.height && ok; ++y) {
        // Asked before rows 0, 64, 128 and so on; an empty `stop` is never called.
        if (y % TiffRowsPerStrip == 0 && stop && stop()) {
            // Frees libtiff's handle; the partial file is dropped and the sink sees nothing.
            TIFFClose(tiff);
            return Message(Says::Interrupted);
        }
        sampleRow(p, y, row);
        ok = TIFFWriteScanline(tiff, row.data(), std::uint32_t(y), 0) == 1;
    }
    // Written explicitly because TIFFClose returns nothing, so a failure there would go unnoticed.
    ok = ok && TIFFWriteDirectory(tiff) == 1;
    // Runs on failure too, and must precede the sink, as closing may still write to memory.
    TIFFClose(tiff);
    if (!ok) {
        return Message(Says::TiffNotWritten);
    }
    return sink(memory.bytes.data(), memory.bytes.size()) ? Message()
                                                          : Message(Says::FileNotWritten);
}

} // namespace kvirla::image_files
