// Counts files as --from and --merge meet them: any bytes, read for what
// they say of themselves and, where that holds, their counts added into a
// grid of the size they claim. It must answer for every input without a
// crash or a sanitizer report, and in bounded memory (dev.sh caps every
// allocation at 64 MB: a claim of more cells than the file can hold is
// refused before a grid is made for it).

#include "counts_file.h"

#include <OpenEXR/ImfStdIO.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Imf::StdISStream in;
    in.str(std::string(reinterpret_cast<const char*>(data), size));
    kvirla::image_files::CountsInfo info;
    if (kvirla::image_files::readCountsInfo(in, size, info)) {
        return 0;
    }
    if (info.cellsWide < 1 || info.cellsHigh < 1 ||
        info.cellsWide > kvirla::image_files::MaxCells ||
        info.cellsHigh > kvirla::image_files::MaxCells || info.share < 1 ||
        info.share > info.shares) {
        __builtin_trap(); // a claim the reader should have refused
    }
    kvirla::poster::HitGrid grid(info.cellsWide, info.cellsHigh, info.coloured);
    kvirla::image_files::addCounts(in, size, grid, 16);
    return 0;
}
