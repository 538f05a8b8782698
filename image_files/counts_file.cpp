/*
 * Stores a grid of hit counts, with its colour sums if it has them, as whole-number channels of an
 * OpenEXR part, optionally behind a picture part, and adds such stored grids into one in memory.
 * Cells and pixels are converted and passed on in bands of rows, so the converted copy stays
 * small. Reading has a fixed order: HeaderWalk judges the raw header bytes, OpenEXR parses them,
 * findCounts checks the part, and the claimed size is weighed against the file's length before
 * addCounts reads a cell. Exceptions end in a Message; an empty Message means success.
 */
#include "counts_file.h"

#include "oklab.h"
#include "render.h"

#include <Imath/half.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfInputPart.h>
#include <OpenEXR/ImfMultiPartInputFile.h>
#include <OpenEXR/ImfMultiPartOutputFile.h>
#include <OpenEXR/ImfOutputPart.h>
#include <OpenEXR/ImfPartType.h>
#include <OpenEXR/ImfStandardAttributes.h>
#include <OpenEXR/ImfStringAttribute.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <iterator>
#include <stdexcept>

namespace kvirla::image_files {

namespace {

// findCounts looks up both keys and the name of the counts part, so changing one of them makes
// files already written unreadable here.
constexpr char RecipeKey[] = "kvirlaRecipe";
constexpr char ShareKey[] = "kvirlaShare";
constexpr char PictureName[] = "picture";
constexpr char CountsName[] = "counts";
// A recipe is at most a mebibyte; a header of ours is a few hundred bytes
// besides.
constexpr std::int32_t MaxAttribute = (1 << 20) + 1024;
constexpr int MaxParts = 16;

// A band of rows' slice of `values`, which hold rows y0 on, `channels`
// whole numbers a cell apart: OpenEXR finds a row by its number from the
// base.
Imf::Slice band(std::vector<std::uint32_t>& values, int width, int y0) {
    // With width 100 and y0 64 the base lies 25,600 bytes before the vector's start, and row 64 at
    // 400 bytes a row lands on its first element. The slice points into the vector, which must not
    // be resized until the band is written or read.
    char* base = reinterpret_cast<char*>(values.data()) -
                 std::ptrdiff_t(y0) * std::ptrdiff_t(width) * std::ptrdiff_t(sizeof(std::uint32_t));
    return Imf::Slice(Imf::UINT, base, sizeof(std::uint32_t),
                      std::size_t(width) * sizeof(std::uint32_t));
}

// Turns 16-bit sRGB-encoded pixels into linear half floats with the colour multiplied by alpha, as
// OpenEXR pictures hold it. writePixels goes on from the row where the last call stopped, so the
// bands must come from the top down without gaps: a height of 100 gives bands of 64 and 36 rows.
void writePicture(Imf::OutputPart& part, const Pixels& p) {
    constexpr int Band = 64;
    std::vector<half> rgba;
    for (int y0 = 0; y0 < p.height; y0 += Band) {
        const int rows = std::min(Band, p.height - y0);
        rgba.assign(std::size_t(rows) * std::size_t(p.width) * 4, half(0.0f));
        for (int r = 0; r < rows; ++r) {
            // The stride is in bytes, so the row is found through a byte pointer before it is read
            // as 64-bit words.
            const auto* words = reinterpret_cast<const std::uint64_t*>(
                static_cast<const unsigned char*>(p.data) + std::size_t(y0 + r) * p.stride);
            for (int x = 0; x < p.width; ++x) {
                const std::uint64_t w = words[x];
                // Alpha is the top 16 bits of the word. A picture without alpha counts as opaque,
                // whatever those bits hold.
                const double alpha = p.alpha ? double(std::uint16_t(w >> 48)) / 65535 : 1.0;
                half* out = &rgba[(std::size_t(r) * std::size_t(p.width) + std::size_t(x)) * 4];
                for (int c = 0; c < 3; ++c) {
                    // Red, green and blue sit at bits 0, 16 and 32. The value is made linear
                    // before alpha is applied; the other order would bend the product through the
                    // sRGB curve and darken half-transparent pixels.
                    const double encoded = double(std::uint16_t(w >> (16 * c))) / 65535;
                    out[c] = half(float(gradients::linearFromSrgb(encoded) * alpha));
                }
                out[3] = half(float(alpha));
            }
        }
        // The same shift of the base as in band, here for four halves a pixel. The factors are
        // signed so that the offset can be subtracted as a negative distance.
        char* base = reinterpret_cast<char*>(rgba.data()) - std::ptrdiff_t(y0) *
                                                                std::ptrdiff_t(p.width) * 4 *
                                                                std::ptrdiff_t(sizeof(half));
        Imf::FrameBuffer fb;
        const std::size_t xStride = 4 * sizeof(half), yStride = xStride * std::size_t(p.width);
        for (int c = 0; c < 4; ++c) {
            // One index picks both the channel's letter and its place within the interleaved
            // pixel.
            fb.insert(
                std::string(1, "RGBA"[c]),
                Imf::Slice(Imf::HALF, base + std::size_t(c) * sizeof(half), xStride, yStride));
        }
        part.setFrameBuffer(fb);
        part.writePixels(rows);
    }
}

void writeGrid(Imf::OutputPart& part, const poster::HitGrid& grid) {
    const int width = grid.width();
    // A band holds about a million cells: a width of 4,000 gives 262 rows. A grid wider than
    // 1,048,576 cells still gets one row, without which the loop would not advance.
    const int rowsABand = std::max(1, (1 << 20) / width);
    std::vector<std::uint32_t> count, low, high;
    for (int y0 = 0; y0 < grid.height(); y0 += rowsABand) {
        const int rows = std::min(rowsABand, grid.height() - y0);
        const std::size_t n = std::size_t(rows) * std::size_t(width);
        // Sized before band takes the address, since growing the vector may move its storage.
        count.resize(n);
        const std::size_t first = std::size_t(y0) * std::size_t(width);
        for (std::size_t i = 0; i < n; ++i) {
            count[i] = grid.at(first + i);
        }
        Imf::FrameBuffer fb;
        fb.insert("count", band(count, width, y0));
        if (grid.coloured()) {
            low.resize(n);
            high.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                // OpenEXR's whole numbers have 32 bits, so a 64-bit sum is split over two
                // channels: 5,000,000,000 becomes high 1 and low 705,032,704. addCounts joins them
                // again.
                const std::uint64_t sum = grid.sumAt(first + i);
                low[i] = std::uint32_t(sum);
                high[i] = std::uint32_t(sum >> 32);
            }
            fb.insert("sum.low", band(low, width, y0));
            fb.insert("sum.high", band(high, width, y0));
        }
        part.setFrameBuffer(fb);
        part.writePixels(rows);
    }
}

// The walk of the headers, before OpenEXR reads them. OpenEXR reads an
// attribute of a type it knows by the type's own layout, not by the size
// the file states, and sizes its buffers by what it reads; so the walk
// takes only the types our files hold, each at its own size (a channel list
// read as OpenEXR reads it), and refuses any other, so that both read the
// same attributes and nothing is sized before the walk has judged it.
class HeaderWalk {
public:
    explicit HeaderWalk(Imf::IStream& in) : in_(in) {}

    // Starts at the stream's present position and leaves it behind the headers, so the caller
    // seeks to the start both before and after.
    Message check() {
        char magic[4], version[4];
        if (!read(magic, 4) || std::memcmp(magic, "\x76\x2f\x31\x01", 4) != 0) {
            return Message(Says::NotExr);
        }
        if (!read(version, 4)) {
            return Message(Says::EndsInHeader);
        }
        // Our files: version 2, scan lines, no deep data; one part or several.
        const auto flags = std::uint8_t(version[1]);
        // In the flag byte 0x04 allows long names and 0x10 announces several parts. Any other bit,
        // such as those for tiles or deep data, is refused.
        if (version[0] != 2 || (flags & ~(0x04 | 0x10)) != 0 || version[2] != 0 ||
            version[3] != 0) {
            return Message(Says::ExrOfOtherKind);
        }
        const bool multipart = (flags & 0x10) != 0;
        maxName_ = (flags & 0x04) ? 255 : 31;
        // The empty name that closes the list of headers takes a turn of this loop as well, so a
        // multipart file passes with at most 15 parts.
        for (int part = 0; part < MaxParts; ++part) {
            for (bool first = true;; first = false) {
                std::string name, type;
                if (!readName(name)) {
                    return Message(Says::HeaderDamaged);
                }
                if (name.empty()) {
                    // An empty name ends a header's attributes, and in a multipart file another
                    // one, where the next header would begin, ends the list. With two parts that
                    // is met at part 2 with first still true; at part 0 it means there is no
                    // header at all.
                    if (first && multipart && part > 0) {
                        return {}; // the list of headers ends
                    }
                    if (first) {
                        return Message(Says::EmptyHeader);
                    }
                    break;
                }
                std::int32_t size = 0;
                // A negative size must stop here: skip takes an unsigned length, in which it would
                // become enormous.
                if (!readName(type) || !read(reinterpret_cast<char*>(&size), 4) || size < 0 ||
                    size > MaxAttribute) {
                    return Message(Says::HeaderDamaged);
                }
                if (Message why = attribute(name, type, size)) {
                    return why;
                }
            }
            if (!multipart) {
                return {};
            }
        }
        return Message(Says::MoreParts);
    }

private:
    // One attribute's value, of `size` bytes.
    Message attribute(const std::string& name, const std::string& type, std::int32_t size) {
        // The largest size listed must fit the 32-byte value array below, which is read into by
        // this size.
        static constexpr struct {
            const char* type;
            std::int32_t size;
        } fixed[] = {{"box2i", 16}, {"compression", 1},     {"lineOrder", 1}, {"float", 4},
                     {"v2f", 8},    {"chromaticities", 32}, {"int", 4}};
        if (type == "string") {
            // A string's text is only passed over here; findCounts looks at the ones that matter
            // once OpenEXR has read them.
            return skip(std::size_t(size)) ? Message() : Message(Says::EndsInHeader);
        }
        if (type == "chlist") {
            return channels(size);
        }
        const auto known = std::find_if(std::begin(fixed), std::end(fixed),
                                        [&](const auto& f) { return type == f.type; });
        if (known == std::end(fixed) || known->size != size) {
            return Message(Says::AttributeType, name.substr(0, 40));
        }
        std::array<char, 32> value{};
        if (!read(value.data(), size)) {
            return Message(Says::EndsInHeader);
        }
        // Shorter attributes leave the rest of value at zero, so copying all 16 bytes reads
        // nothing unset.
        std::int32_t ints[4];
        std::memcpy(ints, value.data(), sizeof ints);
        if (type == "box2i") {
            // The corners are inclusive, hence the 1. In 64 bits even a window from the lowest to
            // the highest 32-bit number gives 4,294,967,296 instead of overflowing. Each side is
            // judged alone here; readCountsInfo weighs their product.
            const std::int64_t w = std::int64_t(ints[2]) - ints[0] + 1;
            const std::int64_t h = std::int64_t(ints[3]) - ints[1] + 1;
            if (w < 1 || h < 1 || w > MaxCells || h > MaxCells) {
                return Message(Says::ClaimsCells, w, h);
            }
        }
        // Ours are deflated 16 rows at a time; other kinds would size
        // OpenEXR's buffers by up to 256 rows.
        if (type == "compression" && value[0] != char(Imf::ZIP_COMPRESSION)) {
            return Message(Says::OtherCompression);
        }
        // A part's chunks are at most its rows, which the window has judged.
        if (name == "chunkCount" && (ints[0] < 0 || ints[0] > MaxCells)) {
            return Message(Says::ClaimsChunks, ints[0]);
        }
        return {};
    }

    // A channel list as OpenEXR reads it: names, each with its 16 bytes of
    // layout, until an empty name, all within the stated size.
    Message channels(std::int32_t size) {
        // Counts names with their closing zero and the 16 bytes of layout. A list of "count" alone
        // takes 5 + 1 + 16, and 1 for the empty name, so 23 bytes; with both sums it takes 72.
        std::int32_t taken = 0;
        // 64 channels and the closing empty name fit in these 65 turns.
        for (int n = 0; n <= 64; ++n) {
            std::string name;
            if (!readName(name)) {
                // readName fails both at the end of the file and on a name that is too long;
                // ended_ tells which.
                return ended_ ? Message(Says::EndsInHeader) : Message(Says::ChannelListDamaged);
            }
            taken += std::int32_t(name.size()) + 1;
            if (name.empty()) {
                // The match must be exact, or the next attribute would begin at another byte than
                // the stated size says.
                return taken == size ? Message() : Message(Says::ChannelListDamaged);
            }
            char layout[16];
            if (!read(layout, 16)) {
                return Message(Says::EndsInHeader);
            }
            taken += 16;
            if (taken > size) {
                return Message(Says::ChannelListDamaged);
            }
        }
        return Message(Says::ChannelListDamaged);
    }

    // OpenEXR streams throw when they run out; here any exception from the stream counts as its
    // end.
    bool read(char* into, int n) {
        try {
            in_.read(into, n);
            return true;
        } catch (const std::exception&) {
            ended_ = true;
            return false;
        }
    }
    // Appends to `name`, which must come in empty. With a limit of 31, the 31st character is taken
    // and a 32nd is refused, so a missing zero cannot make the name grow without bound.
    bool readName(std::string& name) {
        for (;;) {
            char c = 0;
            if (!read(&c, 1)) {
                return false;
            }
            if (c == 0) {
                return true;
            }
            if (name.size() == maxName_) {
                return false;
            }
            name.push_back(c);
        }
    }
    // Reads the bytes instead of seeking over them, so that a stated size running past the end of
    // the file is noticed at once.
    bool skip(std::size_t n) {
        char scratch[4096];
        while (n > 0) {
            const int step = int(std::min(n, sizeof scratch));
            if (!read(scratch, step)) {
                return false;
            }
            n -= std::size_t(step);
        }
        return true;
    }
    Imf::IStream& in_;
    std::size_t maxName_ = 31;
    bool ended_ = false; // a read found the end of the file
};

// Null when the attribute is missing or is not a string.
const Imf::StringAttribute* stringAttribute(const Imf::Header& h, const char* key) {
    return h.findTypedAttribute<Imf::StringAttribute>(key);
}

// Reads "k/n", share k of n: "3/8" gives 3 and 8. Both numbers must fill their side of the slash,
// so "3/" and "3/8x" are refused, and k must lie from 1 to n, so "0/8" and "9/8" are too. The
// outputs may have changed even when the answer is a refusal.
Message readShare(const std::string& text, int& share, int& shares) {
    const std::size_t slash = text.find('/');
    const auto whole = [](std::string_view t, int& v) {
        return !t.empty() &&
               std::from_chars(t.data(), t.data() + t.size(), v).ptr == t.data() + t.size();
    };
    if (slash == std::string::npos || !whole(std::string_view(text).substr(0, slash), share) ||
        !whole(std::string_view(text).substr(slash + 1), shares) || shares < 1 ||
        shares > poster::MaxShares || share < 1 || share > shares) {
        return Message(Says::ShareIsKN, text.substr(0, 40));
    }
    return {};
}

// The index of the part "counts", after checking its channels.
Message findCounts(const Imf::MultiPartInputFile& file, int& index, CountsInfo& info) {
    index = -1;
    for (int i = 0; i < file.parts(); ++i) {
        const Imf::Header& h = file.header(i);
        // A single-part file need not have a name, and name() throws without one, so hasName is
        // asked first.
        if (h.hasName() && h.name() == CountsName) {
            index = i;
        }
    }
    if (index < 0) {
        return Message(Says::NoCountsOfOurs);
    }
    const Imf::Header& h = file.header(index);
    if (h.type() != Imf::SCANLINEIMAGE) {
        return Message(Says::NotScanLines);
    }
    const Imath::Box2i window = h.dataWindow();
    // addCounts asks for rows from 0 on and matches them to the grid's cells by number, which
    // holds only for a window that starts at the origin.
    if (window.min.x != 0 || window.min.y != 0) {
        return Message(Says::NotAtOrigin);
    }
    int channels = 0;
    bool count = false, low = false, high = false;
    for (auto c = h.channels().begin(); c != h.channels().end(); ++c) {
        ++channels;
        const std::string name = c.name();
        // A subsampled channel would have fewer values than the grid has cells.
        if (c.channel().type != Imf::UINT || c.channel().xSampling != 1 ||
            c.channel().ySampling != 1) {
            return Message(Says::ChannelNotWhole, name.substr(0, 40));
        }
        count |= name == "count";
        low |= name == "sum.low";
        high |= name == "sum.high";
    }
    // Two sets are accepted: "count" alone, or "count" with both halves of the sum. The number of
    // channels rules out extra ones, and low != high rules out half a sum.
    if (!count || low != high || channels != (low ? 3 : 1)) {
        return Message(Says::CountChannels);
    }
    const Imf::StringAttribute* recipe = stringAttribute(h, RecipeKey);
    const Imf::StringAttribute* share = stringAttribute(h, ShareKey);
    if (!recipe || !share) {
        return Message(Says::NoRecipeOrShare);
    }
    if (Message why = readShare(share->value(), info.share, info.shares)) {
        return why;
    }
    info.recipe = recipe->value();
    // The window's corner is inclusive: a max.x of 1919 means 1920 cells.
    info.cellsWide = window.max.x + 1;
    info.cellsHigh = window.max.y + 1;
    info.coloured = low;
    return {};
}

} // namespace

namespace {

// OpenEXR's stream over a sink: a failed write or seek is OpenEXR's error,
// thrown, which writeCounts turns into its answer.
class SinkStream : public Imf::OStream {
public:
    explicit SinkStream(const SeekableSink& sink) : Imf::OStream("counts"), sink_(sink) {}
    void write(const char c[], int n) override {
        if (!sink_.write(c, std::size_t(n))) {
            throw std::runtime_error("the file cannot be written");
        }
    }
    std::uint64_t tellp() override { return sink_.position(); }
    // OpenEXR writes the table of chunk positions ahead of the chunks and returns to fill it in,
    // so a sink that can only append will not do.
    void seekp(std::uint64_t pos) override {
        if (!sink_.seek(pos)) {
            throw std::runtime_error("the file cannot be sought in");
        }
    }

private:
    // Held by reference, so the sink must outlive the stream.
    const SeekableSink& sink_;
};

} // namespace

Message writeCounts(const poster::HitGrid& grid, const CountsInfo& info, const Pixels* picture,
                    const SeekableSink& out) {
    SinkStream stream(out);
    return writeCounts(grid, info, picture, stream);
}

Message writeCounts(const poster::HitGrid& grid, const CountsInfo& info, const Pixels* picture,
                    Imf::OStream& out) {
    try {
        std::vector<Imf::Header> headers;
        // With a picture the file has two parts, the picture at 0 and the counts at 1; without one
        // the counts are part 0.
        if (picture) {
            Imf::Header h(picture->width, picture->height);
            h.setName(PictureName);
            h.setType(Imf::SCANLINEIMAGE);
            h.compression() = Imf::ZIP_COMPRESSION;
            for (const char* c : {"R", "G", "B", "A"}) {
                h.channels().insert(c, Imf::Channel(Imf::HALF));
            }
            Imf::addChromaticities(h, Imf::Chromaticities()); // sRGB's primaries and white
            h.insert(RecipeKey, Imf::StringAttribute(info.recipe));
            headers.push_back(h);
        }
        Imf::Header h(grid.width(), grid.height());
        // The parts of one file share their display window: the picture's,
        // which the finer grid of cells covers.
        if (picture) {
            h.displayWindow() = headers.front().displayWindow();
        }
        h.setName(CountsName);
        h.setType(Imf::SCANLINEIMAGE);
        h.compression() = Imf::ZIP_COMPRESSION;
        h.channels().insert("count", Imf::Channel(Imf::UINT));
        // The same test as in writeGrid, so that the channels declared here are the ones that get
        // a slice there.
        if (grid.coloured()) {
            h.channels().insert("sum.low", Imf::Channel(Imf::UINT));
            h.channels().insert("sum.high", Imf::Channel(Imf::UINT));
        }
        h.insert(RecipeKey, Imf::StringAttribute(info.recipe));
        h.insert(ShareKey, Imf::StringAttribute(std::to_string(info.share) + "/" +
                                                std::to_string(info.shares)));
        headers.push_back(h);
        // The headers go out as the file is opened, so they must be complete by now.
        Imf::MultiPartOutputFile file(out, headers.data(), int(headers.size()));
        if (picture) {
            Imf::OutputPart part(file, 0);
            writePicture(part, *picture);
        }
        Imf::OutputPart counts(file, int(headers.size()) - 1);
        writeGrid(counts, grid);
    } catch (const std::exception& e) {
        // Whatever was written before the failure stays in the stream.
        return Message(Says::CountsNotWritten, e.what());
    }
    return {};
}

// `info` is cleared first, so nothing of an earlier call survives, but after a refusal it may be
// partly filled. `fileBytes` is the length of the whole file and bounds what its headers may
// claim.
Message readCountsInfo(Imf::IStream& in, std::uint64_t fileBytes, CountsInfo& info) {
    info = CountsInfo{};
    try {
        in.seekg(0);
        if (Message why = HeaderWalk(in).check()) {
            return why;
        }
        in.seekg(0);
        const Imf::MultiPartInputFile file(in, 1);
        int index = -1;
        if (Message why = findCounts(file, index, info)) {
            return why;
        }
        // Deflate shrinks data by at most about 1032 to 1, which bounds the cells a file can hold.
        // A plain grid of 20,000 by 20,000 needs 1,600,000,000 bytes unpacked; a file of 1,000,000
        // bytes yields at most 1,032,004,096 by this reckoning and is refused. A coloured cell
        // takes three channels, so 12 bytes.
        constexpr std::uint64_t DeflateRatio = 1032;
        const std::uint64_t raw = std::uint64_t(info.cellsWide) * std::uint64_t(info.cellsHigh) *
                                  (info.coloured ? 12 : 4);
        if (raw > fileBytes * DeflateRatio + 4096) {
            return Message(Says::ClaimsCellsInBytes, info.cellsWide, info.cellsHigh, fileBytes);
        }
        return {};
    } catch (const std::exception& e) {
        return Message(Says::DamagedExr, std::string(e.what()).substr(0, 120));
    }
}

// Adds to what the grid already holds, so several files can be summed one after another. After an
// interruption or an error the bands already added remain in the grid. bandRows must be at least
// 1, or the loop would not move on; stop and rowsDone may be null.
Message addCounts(Imf::IStream& in, std::uint64_t fileBytes, poster::HitGrid& grid, int bandRows,
                  const std::atomic<bool>* stop, std::atomic<std::uint64_t>* rowsDone) {
    try {
        CountsInfo info;
        if (Message why = readCountsInfo(in, fileBytes, info)) {
            return why;
        }
        // Cells are added by their running index, which means the same place only when both grids
        // have the same width.
        if (info.cellsWide != grid.width() || info.cellsHigh != grid.height()) {
            return Message(Says::CountsOtherSize);
        }
        if (info.coloured != grid.coloured()) {
            return info.coloured ? Message(Says::CountsCarryColours)
                                 : Message(Says::CountsCarryNoColours);
        }
        // The file readCountsInfo opened is gone, so it is opened again from the start and the
        // part found anew.
        in.seekg(0);
        Imf::MultiPartInputFile file(in, 1);
        int index = -1;
        if (Message why = findCounts(file, index, info)) {
            return why;
        }
        Imf::InputPart part(file, index);
        const int width = grid.width();
        std::vector<std::uint32_t> count, low, high;
        for (int y0 = 0; y0 < grid.height(); y0 += bandRows) {
            // Asked once a band, so a smaller bandRows answers a stop sooner.
            if (stop && stop->load()) {
                return Message(Says::Interrupted);
            }
            const int rows = std::min(bandRows, grid.height() - y0);
            const std::size_t n = std::size_t(rows) * std::size_t(width);
            count.assign(n, 0);
            Imf::FrameBuffer fb;
            fb.insert("count", band(count, width, y0));
            if (info.coloured) {
                low.assign(n, 0);
                high.assign(n, 0);
                fb.insert("sum.low", band(low, width, y0));
                fb.insert("sum.high", band(high, width, y0));
            }
            part.setFrameBuffer(fb);
            // Both row numbers are inclusive: y0 64 with 64 rows reads 64 to 127.
            part.readPixels(y0, y0 + rows - 1);
            const std::size_t first = std::size_t(y0) * std::size_t(width);
            for (std::size_t i = 0; i < n; ++i) {
                // The high half is widened before the shift, which would otherwise not fit in 32
                // bits: high 1 and low 705,032,704 give 5,000,000,000 again.
                const std::uint64_t sum = info.coloured ? std::uint64_t(high[i]) << 32 | low[i] : 0;
                if (count[i] != 0 || sum != 0) {
                    grid.addCell(first + i, count[i], sum);
                }
            }
            // Counted only once the band is in the grid, and added rather than set, so one counter
            // can run on over several files.
            if (rowsDone) {
                rowsDone->fetch_add(std::uint64_t(rows));
            }
        }
    } catch (const std::exception& e) {
        return Message(Says::DamagedExr, std::string(e.what()).substr(0, 120));
    }
    return {};
}

} // namespace kvirla::image_files
