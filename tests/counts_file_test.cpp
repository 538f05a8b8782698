// A poster's counts in OpenEXR: read back by OpenEXR's own reader they are
// the grid; shares drawn apart add up to the whole poster's grid, cell by
// cell; a hostile file is refused before anything is sized by it.

#include "counts_file.h"
#include "oklab.h"
#include "plan.h"
#include "render.h"
#include "start_states.h"

#include <Imath/half.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputPart.h>
#include <OpenEXR/ImfMultiPartInputFile.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfStdIO.h>
#include <OpenEXR/ImfStringAttribute.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kvirla;
using namespace kvirla::poster;
using kvirla::image_files::CountsInfo;

namespace {

Options countsOptions(ColourBy by) {
    Options o;
    o.width = 48;
    o.height = 36;
    o.supersample = 2;
    o.points = 5 * ChunkPoints + 777; // chunks that three shares do not divide evenly
    o.colourBy = by;
    return o;
}

Counts drawn(bool symmetric, const Options& o, Share share = {}) {
    Progress progress;
    Counts c = countHits({Shot{test::stateAfter(symmetric), o.view}}, o, 2, progress, 0, share);
    EXPECT_EQ(c.status, Poster::Status::Done);
    return c;
}

std::string written(const HitGrid& grid, const CountsInfo& info,
                    const image_files::Pixels* picture = nullptr) {
    Imf::StdOSStream out;
    EXPECT_FALSE(image_files::writeCounts(grid, info, picture, out));
    return out.str();
}

// A file's bytes as a stream OpenEXR reads.
struct Bytes {
    explicit Bytes(const std::string& bytes) { stream.str(bytes); }
    Imf::StdISStream stream;
};

} // namespace

TEST(CountsFile, OpenExrsOwnReaderFindsTheGridAndThePictureInLinearLight) {
    const Options o = countsOptions(ColourBy::Radius); // a coloured grid: sums too
    const Counts c = drawn(true, o);
    // A picture of three pixels' worth of channels, straight alpha.
    // Red in the low 16 bits, then green, blue and alpha.
    const std::vector<std::uint64_t> pixels = {0xffff'8000'0000'4000ull, 0x8000'0000'ffff'0000ull,
                                               0};
    const image_files::Pixels picture{3, 1, 16, true, pixels.data(), 24};
    const std::string file = written(*c.grid, {"the recipe", 1, 1, 0, 0, false}, &picture);

    Bytes bytes(file);
    Imf::MultiPartInputFile exr(bytes.stream);
    ASSERT_EQ(exr.parts(), 2);
    EXPECT_EQ(exr.header(0).name(), "picture");
    EXPECT_EQ(exr.header(1).name(), "counts");
    EXPECT_EQ(exr.header(1).findTypedAttribute<Imf::StringAttribute>("kvirlaShare")->value(),
              "1/1");

    const int w = c.grid->width(), h = c.grid->height();
    std::vector<std::uint32_t> count(std::size_t(w) * std::size_t(h)), low(count.size()),
        high(count.size());
    Imf::FrameBuffer fb;
    const auto slice = [&](std::vector<std::uint32_t>& v) {
        return Imf::Slice(Imf::UINT, reinterpret_cast<char*>(v.data()), 4, std::size_t(w) * 4);
    };
    fb.insert("count", slice(count));
    fb.insert("sum.low", slice(low));
    fb.insert("sum.high", slice(high));
    Imf::InputPart counts(exr, 1);
    counts.setFrameBuffer(fb);
    counts.readPixels(0, h - 1);
    std::uint64_t differing = 0, total = 0;
    for (std::size_t i = 0; i < count.size(); ++i) {
        differing += count[i] != c.grid->at(i) ||
                     (std::uint64_t(high[i]) << 32 | low[i]) != c.grid->sumAt(i);
        total += count[i];
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(total, o.points); // the fit frame holds every point

    std::vector<half> rgba(12);
    Imf::FrameBuffer pb;
    for (int k = 0; k < 4; ++k) {
        pb.insert(std::string(1, "RGBA"[k]),
                  Imf::Slice(Imf::HALF, reinterpret_cast<char*>(&rgba[std::size_t(k)]),
                             4 * sizeof(half), 12 * sizeof(half)));
    }
    Imf::InputPart picturePart(exr, 0);
    picturePart.setFrameBuffer(pb);
    picturePart.readPixels(0, 0);
    // Pixel 0: red 0x4000 / 65535, green 0, blue 0x8000, alpha 1; pixel 1:
    // red 0, green 1, alpha 0x8000: premultiplied, so half of green's 1.
    EXPECT_NEAR(float(rgba[0]), gradients::linearFromSrgb(0x4000 / 65535.0), 1e-3);
    // sRGB's curve at 0x8000 / 65535, worked out from its definition:
    // ((0.5000076 + 0.055) / 1.055)^2.4 = 0.2140482.
    EXPECT_NEAR(float(rgba[2]), 0.2140482, 1e-3);
    EXPECT_NEAR(float(rgba[2]), gradients::linearFromSrgb(0x8000 / 65535.0), 1e-3);
    EXPECT_EQ(float(rgba[3]), 1.0f);
    EXPECT_NEAR(float(rgba[5]), 0x8000 / 65535.0, 1e-3);
    EXPECT_NEAR(float(rgba[7]), 0x8000 / 65535.0, 1e-3);
    EXPECT_EQ(float(rgba[11]), 0.0f);
}

TEST(CountsFile, SharesReadBackAddUpToTheWholePostersGrid) {
    for (const auto& [symmetric, by] :
         {std::pair{false, ColourBy::Density}, std::pair{true, ColourBy::Map}}) {
        const Options o = countsOptions(by);
        const Counts whole = drawn(symmetric, o);
        HitGrid merged(whole.grid->width(), whole.grid->height(), whole.grid->coloured());
        // The plan: five chunks of 2^20 points and one of 777, dealt round
        // the three shares: chunks 0 and 3, 1 and 4, 2 and 5.
        const std::uint64_t dealt[] = {2 * ChunkPoints, 2 * ChunkPoints, ChunkPoints + 777};
        for (int k = 0; k < 3; ++k) {
            const Counts share = drawn(symmetric, o, Share{k, 3});
            std::uint64_t hits = 0;
            for (std::size_t i = 0; i < share.grid->size(); ++i) {
                hits += share.grid->at(i);
            }
            EXPECT_EQ(hits, dealt[k]) << symmetric << ", share " << k + 1; // all in the fit frame
            const std::string file = written(*share.grid, {"the recipe", k + 1, 3, 0, 0, false});
            Bytes bytes(file);
            CountsInfo info;
            ASSERT_FALSE(image_files::readCountsInfo(bytes.stream, file.size(), info));
            EXPECT_EQ(info.share, k + 1);
            EXPECT_EQ(info.shares, 3);
            EXPECT_EQ(info.recipe, "the recipe");
            EXPECT_EQ(info.coloured, whole.grid->coloured());
            ASSERT_FALSE(image_files::addCounts(bytes.stream, file.size(), merged, 7));
        }
        std::uint64_t differing = 0;
        for (std::size_t i = 0; i < merged.size(); ++i) {
            differing += merged.at(i) != whole.grid->at(i) ||
                         (merged.coloured() && merged.sumAt(i) != whole.grid->sumAt(i));
        }
        EXPECT_EQ(differing, 0u) << symmetric;
    }
}

TEST(CountsFile, AHostileFileIsRefusedInOneLine) {
    const Options o = countsOptions(ColourBy::Density);
    const Counts c = drawn(false, o);
    const std::string good = written(*c.grid, {"the recipe", 1, 1, 0, 0, false});

    // A counts part of another kind: float counts, or a claim of a billion
    // rows, made by OpenEXR itself.
    const auto made = [](int width, int height, Imf::PixelType type, const char* share) {
        Imf::Header h(width, height);
        h.setName("counts");
        h.channels().insert("count", Imf::Channel(type));
        h.insert("kvirlaRecipe", Imf::StringAttribute("r"));
        h.insert("kvirlaShare", Imf::StringAttribute(share));
        Imf::StdOSStream out;
        Imf::OutputFile file(out, h);
        return out.str(); // no pixels written: a file cut short after its header
    };
    std::string huge = made(1, 1, Imf::UINT, "1/1");
    // The data window's last row, rewritten to claim a billion of them.
    const std::size_t at = huge.find("dataWindow");
    ASSERT_NE(at, std::string::npos);
    const std::int32_t rows = 1'000'000'000;
    std::memcpy(&huge[at + std::strlen("dataWindow") + 1 + std::strlen("box2i") + 1 + 4 + 12],
                &rows, 4);

    // The channel list stated a byte longer, or shorter, than it is.
    const auto listSized = [&good](std::int32_t by) {
        std::string bytes = good;
        const std::string key("channels\0chlist\0", 16);
        const std::size_t at = bytes.find(key);
        EXPECT_NE(at, std::string::npos);
        std::int32_t size = 0;
        std::memcpy(&size, &bytes[at + key.size()], 4);
        size += by;
        std::memcpy(&bytes[at + key.size()], &size, 4);
        return bytes;
    };

    const struct {
        std::string bytes;
        const char* mentions;
    } cases[] = {
        {listSized(1), "channel list is damaged"},
        {listSized(-1), "channel list is damaged"},
        {good.substr(0, good.size() / 2), "damaged"},
        {good.substr(0, 30), "header"},
        {"not an exr at all", "not an OpenEXR file"},
        {huge, "1000000001 cells"},
        {made(30000, 30000, Imf::UINT, "1/1"), "more than they can be compressed into"},
        {made(4, 4, Imf::FLOAT, "1/1"), "whole numbers"},
        {made(4, 4, Imf::UINT, "4/3"), "K/N"},
    };
    for (const auto& c : cases) {
        Bytes bytes(c.bytes);
        CountsInfo info;
        std::string why = english(image_files::readCountsInfo(bytes.stream, c.bytes.size(), info));
        if (why.empty()) {
            HitGrid grid(info.cellsWide, info.cellsHigh);
            why = english(image_files::addCounts(bytes.stream, c.bytes.size(), grid));
        }
        EXPECT_NE(why.find(c.mentions), std::string::npos) << c.mentions << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}
