#include "png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace kvirla::image_files {

namespace {

void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(char((v >> shift) & 0xff));
    }
}

std::string chunk(const char (&type)[5], const std::string& data) {
    std::string out;
    out.reserve(data.size() + 12);
    putBigEndian(out, std::uint32_t(data.size()));
    out.append(type, 4);
    out.append(data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size());
    putBigEndian(out, std::uint32_t(crc));
    return out;
}

// A whole zlib stream of `text`, for the compressed texts.
std::string compressed(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// Texts longer than this are stored compressed: a recipe's words and a
// gradient's colours take a third of their size so.
constexpr std::size_t LongText = 1024;

std::string textChunk(const TextChunk& t) {
    const bool ascii =
        std::all_of(t.text.begin(), t.text.end(), [](char c) { return (unsigned char)c < 0x80; });
    const bool long_ = t.text.size() > LongText;
    std::string data = t.key;
    data.push_back('\0');
    if (ascii && !long_) {
        return chunk("tEXt", data + t.text);
    }
    if (ascii) {
        data.push_back('\0'); // deflate
        return chunk("zTXt", data + compressed(t.text));
    }
    // UTF-8: flag, method, no language, no translated keyword.
    data.push_back(long_ ? '\1' : '\0');
    data.push_back('\0');
    data.push_back('\0');
    data.push_back('\0');
    return chunk("iTXt", data + (long_ ? compressed(t.text) : t.text));
}

std::string header(const Pixels& p) {
    std::string ihdr;
    putBigEndian(ihdr, std::uint32_t(p.width));
    putBigEndian(ihdr, std::uint32_t(p.height));
    ihdr.push_back(char(p.depth));
    ihdr.push_back(char(p.alpha ? 6 : 2)); // truecolour, with alpha or without
    ihdr.append(3, '\0');                  // deflate, adaptive filters, no interlace
    std::string out = chunk("IHDR", ihdr);
    // sRGB, perceptual; with the gamma and the primaries that readers
    // without sRGB support take instead.
    out += chunk("sRGB", std::string(1, '\0'));
    std::string gamma;
    putBigEndian(gamma, 45455);
    out += chunk("gAMA", gamma);
    std::string primaries;
    for (const std::uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) {
        putBigEndian(primaries, v);
    }
    out += chunk("cHRM", primaries);
    return out;
}

int bytesPerPixel(const Pixels& p) {
    return (p.alpha ? 4 : 3) * p.depth / 8;
}

// Row y in the file's order of samples: R, G, B (A), big-endian at 16 bits.
void rawRow(const Pixels& p, int y, unsigned char* out) {
    const auto* row = static_cast<const unsigned char*>(p.data) + std::size_t(y) * p.stride;
    if (p.depth == 8) {
        const auto* words = reinterpret_cast<const std::uint32_t*>(row);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t w = words[x];
            *out++ = (unsigned char)(w >> 16);
            *out++ = (unsigned char)(w >> 8);
            *out++ = (unsigned char)w;
            if (p.alpha) {
                *out++ = (unsigned char)(w >> 24);
            }
        }
        return;
    }
    const auto* words = reinterpret_cast<const std::uint64_t*>(row);
    const int channels = p.alpha ? 4 : 3;
    for (int x = 0; x < p.width; ++x) {
        const std::uint64_t w = words[x];
        for (int c = 0; c < channels; ++c) {
            const auto v = std::uint16_t(w >> (16 * c));
            *out++ = (unsigned char)(v >> 8);
            *out++ = (unsigned char)v;
        }
    }
}

unsigned char paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (unsigned char)(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// A filtered byte's weight in libpng's choice: its distance from zero, the
// byte read as signed (the lesser of v and 256 - v).
inline unsigned weight(unsigned char v) {
    return std::min<unsigned char>(v, (unsigned char)(256u - v));
}

// Row `cur` filtered by filter `f` (1 to 4) into `out`, each byte from the
// row above, `prev`, and the pixel before, `bpp` bytes back; returns the
// filtered bytes' weight. Simple loops of bytes, which the compiler turns
// into vector code.
template <int F>
std::uint64_t applyFilter(const unsigned char* cur, const unsigned char* prev, std::size_t n,
                          std::size_t bpp, unsigned char* out) {
    std::uint64_t cost = 0;
    const std::size_t head = std::min(bpp, n);
    for (std::size_t i = 0; i < head; ++i) {
        // No pixel before: Sub keeps the byte, Average takes half the one
        // above, Paeth the one above.
        const unsigned char v = F == 1   ? cur[i]
                                : F == 2 ? (unsigned char)(cur[i] - prev[i])
                                : F == 3 ? (unsigned char)(cur[i] - (prev[i] >> 1))
                                         : (unsigned char)(cur[i] - prev[i]);
        out[i] = v;
        cost += weight(v);
    }
    for (std::size_t i = head; i < n; ++i) {
        unsigned char v;
        if constexpr (F == 1) {
            v = (unsigned char)(cur[i] - cur[i - bpp]);
        } else if constexpr (F == 2) {
            v = (unsigned char)(cur[i] - prev[i]);
        } else if constexpr (F == 3) {
            v = (unsigned char)(cur[i] - ((cur[i - bpp] + prev[i]) >> 1));
        } else {
            v = (unsigned char)(cur[i] - paeth(cur[i - bpp], prev[i], prev[i - bpp]));
        }
        out[i] = v;
        cost += weight(v);
    }
    return cost;
}

// The row filtered as libpng chooses, into `out` (the filter's byte, then
// the row): of the five filters the one whose bytes weigh least, the first
// of equals. Each is tried into `trial` in turn, the lightest kept.
void filterRow(const unsigned char* cur, const unsigned char* prev, std::size_t n, int bpp,
               std::vector<unsigned char>& trial, unsigned char* out) {
    std::uint64_t best = 0;
    for (std::size_t i = 0; i < n; ++i) {
        best += weight(cur[i]);
    }
    out[0] = 0;
    std::memcpy(out + 1, cur, n);
    using Filter = std::uint64_t (*)(const unsigned char*, const unsigned char*, std::size_t,
                                     std::size_t, unsigned char*);
    static constexpr Filter filters[] = {applyFilter<1>, applyFilter<2>, applyFilter<3>,
                                         applyFilter<4>};
    for (int f = 1; f <= 4; ++f) {
        const std::uint64_t cost = filters[f - 1](cur, prev, n, std::size_t(bpp), trial.data());
        if (cost < best) {
            best = cost;
            out[0] = (unsigned char)f;
            std::memcpy(out + 1, trial.data(), n);
        }
    }
}

struct Strip {
    int firstRow = 0;
    int rows = 0;
    std::string deflated;
    uLong adler = 1;
    std::size_t length = 0; // of the filtered rows
    bool done = false;
};

// Filters and deflates one strip; the last one ends the stream.
bool compressStrip(const Pixels& p, Strip& s, bool last) {
    const std::size_t rowBytes = std::size_t(p.width) * std::size_t(bytesPerPixel(p));
    std::vector<unsigned char> prev(rowBytes, 0), cur(rowBytes);
    std::vector<unsigned char> trial(rowBytes);
    std::vector<unsigned char> filtered(std::size_t(s.rows) * (rowBytes + 1));
    if (s.firstRow > 0) {
        rawRow(p, s.firstRow - 1, prev.data());
    }
    for (int r = 0; r < s.rows; ++r) {
        rawRow(p, s.firstRow + r, cur.data());
        filterRow(cur.data(), prev.data(), rowBytes, bytesPerPixel(p), trial,
                  filtered.data() + std::size_t(r) * (rowBytes + 1));
        std::swap(cur, prev);
    }
    s.length = filtered.size();
    s.adler = adler32_z(1, filtered.data(), filtered.size());

    z_stream z{};
    if (deflateInit2(&z, CompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    s.deflated.resize(deflateBound(&z, uLong(filtered.size())) + 16);
    z.next_in = filtered.data();
    z.avail_in = uInt(filtered.size());
    z.next_out = reinterpret_cast<Bytef*>(s.deflated.data());
    z.avail_out = uInt(s.deflated.size());
    // A strip that is not the last ends on a byte boundary without ending the
    // stream, so that the next strip's blocks follow it.
    const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
    s.deflated.resize(s.deflated.size() - z.avail_out);
    deflateEnd(&z);
    return ok;
}

} // namespace

Message writePng(const Pixels& p, const PngInfo& info, int threads, const Sink& sink) {
    if (p.width < 1 || p.height < 1 || (p.depth != 8 && p.depth != 16)) {
        return Message(Says::PngCannotBeWritten, p.width, p.height, p.depth);
    }
    static constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::string head(reinterpret_cast<const char*>(Signature), sizeof Signature);
    head += header(p);
    if (info.dotsPerMetre > 0) {
        std::string phys;
        putBigEndian(phys, std::uint32_t(info.dotsPerMetre));
        putBigEndian(phys, std::uint32_t(info.dotsPerMetre));
        phys.push_back('\1'); // per metre
        head += chunk("pHYs", phys);
    }
    for (const TextChunk& t : info.texts) {
        head += textChunk(t);
    }
    const Message failed(Says::FileNotWritten);
    if (!sink(head.data(), head.size())) {
        return failed;
    }

    const std::size_t rowBytes = std::size_t(p.width) * std::size_t(bytesPerPixel(p)) + 1;
    const int rowsPerStrip = int(std::max<std::size_t>(1, StripBytes / rowBytes));
    std::vector<Strip> strips(std::size_t((p.height + rowsPerStrip - 1) / rowsPerStrip));
    for (std::size_t i = 0; i < strips.size(); ++i) {
        strips[i].firstRow = int(i) * rowsPerStrip;
        strips[i].rows = std::min(rowsPerStrip, p.height - strips[i].firstRow);
    }

    // Workers take strips in order, at most `window` ahead of the writer, so
    // that a huge poster never holds all its compressed data at once.
    const int workers = std::clamp(threads, 1, int(strips.size()));
    const std::size_t window = std::size_t(workers) * 4;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0, written = 0;
    bool stop = false, broken = false;
    auto work = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                changed.wait(
                    lock, [&] { return stop || next >= strips.size() || next < written + window; });
                if (stop || next >= strips.size()) {
                    return;
                }
                i = next++;
            }
            const bool ok = compressStrip(p, strips[i], i + 1 == strips.size());
            std::lock_guard lock(mutex);
            strips[i].done = true;
            if (!ok) {
                broken = stop = true;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < workers; ++t) {
        pool.emplace_back(work);
    }

    Message why;
    uLong adler = 1;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stop || strips[i].done; });
            if (stop) {
                break;
            }
        }
        Strip& s = strips[i];
        adler = adler32_combine(adler, s.adler, z_off_t(s.length));
        std::string data;
        if (i == 0) {
            data = std::string("\x78\x01", 2); // deflate, 32 KiB window, the quick level
        }
        data += s.deflated;
        if (i + 1 == strips.size()) {
            putBigEndian(data, std::uint32_t(adler));
        }
        const std::string idat = chunk("IDAT", data);
        {
            std::lock_guard lock(mutex);
            std::string().swap(s.deflated);
            written = i + 1;
            changed.notify_all();
        }
        if (!sink(idat.data(), idat.size())) {
            why = failed;
            std::lock_guard lock(mutex);
            stop = true;
            changed.notify_all();
            break;
        }
    }
    for (std::thread& t : pool) {
        t.join();
    }
    if (broken) {
        return Message(Says::NotCompressed);
    }
    if (why) {
        return why;
    }
    const std::string end = chunk("IEND", {});
    return sink(end.data(), end.size()) ? Message() : failed;
}

} // namespace kvirla::image_files
