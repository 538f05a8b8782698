#pragma once

// A poster's raw counts in an OpenEXR file, so that a new look is a tone map
// away and the shares drawn on several machines add up to one poster.
//
// The counts are those of the supersampled cells, not of the pixels: a
// cell's count is a 32-bit whole number that saturates at its top, which an
// EXR UINT channel holds exactly, and the cells of several shares add up
// with the same saturation as the threads' grids do, so a merged grid is
// the single run's grid, bit for bit. A pixel's sum of up to 16 cells would
// pass 32 bits.
//
// The file's first part, "picture", is the poster in linear light (half
// floats, R G B and A premultiplied, sRGB's primaries), for HDR editors;
// a share has none. The part "counts" holds the channel "count" (UINT) and,
// for colour by the orbit, the sums of the colour coordinates as
// "sum.low" and "sum.high" (their low and high 32 bits). Both carry the
// recipe; "counts" names its share, "1/1" for a whole poster.

#include "hit_grid.h"
#include "message.h"
#include "png_encoder.h"

#include <OpenEXR/ImfForward.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvirla::image_files {

struct CountsInfo {
    std::string recipe; // the recipe's text, as a PNG keeps it
    int share = 1;      // 1 to shares
    int shares = 1;
    int cellsWide = 0; // read back: the grid's size
    int cellsHigh = 0;
    bool coloured = false;
};

// Writes the grid, and the picture where given (its pixels at 16 bits a
// channel, sRGB-encoded with straight alpha, as the tone map makes them;
// the file keeps them in linear light), with the info's recipe and share.
// Returns why it failed, or an empty string.
Message writeCounts(const poster::HitGrid& grid, const CountsInfo& info, const Pixels* picture,
                    Imf::OStream& out);

// Where a counts file's bytes go: OpenEXR seeks back to finish its tables
// of chunks, so a sink that only appends (a pipe) cannot take one.
struct SeekableSink {
    Sink write;
    std::function<std::uint64_t()> position;
    std::function<bool(std::uint64_t)> seek;
};

// The same, into a sink.
Message writeCounts(const poster::HitGrid& grid, const CountsInfo& info, const Pixels* picture,
                    const SeekableSink& out);

// The largest grid a file may claim: a poster's largest side at the finest
// supersample.
inline constexpr int MaxCells = 32768 * 4;

// Reads what a counts file of `fileBytes` bytes says of itself without
// reading its counts: walked first without OpenEXR for the sizes its parts
// claim, so that a hostile file is refused before any buffer is sized by
// it, and refused where it claims more counts than its bytes can hold even
// compressed as far as deflate goes (1032 to 1), so that a grid made for it
// costs no more than a bounded multiple of the file. Returns why it is not
// a counts file of ours, or an empty string.
Message readCountsInfo(Imf::IStream& in, std::uint64_t fileBytes, CountsInfo& info);

// Adds the file's counts into `grid` (of the size the file claims), a band
// of rows at a time: at most `bandRows` rows of the file are in memory.
// Between bands it adds the rows done to `rowsDone` and gives up once `stop`
// is set, saying "interrupted".
Message addCounts(Imf::IStream& in, std::uint64_t fileBytes, poster::HitGrid& grid,
                  int bandRows = 256, const std::atomic<bool>* stop = nullptr,
                  std::atomic<std::uint64_t>* rowsDone = nullptr);

} // namespace kvirla::image_files
