// Whole files as --from meets them: any bytes, judged by the PNG walk that
// looks for a picture's recipe, and by the check that a file is whole. It must answer for every
// input without a crash or a sanitizer report, and within the memory the replay allows (dev.sh caps
// every allocation far below what the bombs in the corpus claim).

#include "png_text.h"
#include "recipe.h"
#include "tiff_description.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const kvirla::png::Text found =
        kvirla::png::findText(in, kvirla::recipe::Key, std::size_t(kvirla::recipe::MaxBytes));
    if (found.verdict == kvirla::png::Text::Verdict::Found &&
        found.text.size() > std::size_t(kvirla::recipe::MaxBytes)) {
        __builtin_trap(); // the limit was not kept
    }
    // A TIFF poster's recipe, walked for in its first directory.
    std::istringstream tiff(std::string(reinterpret_cast<const char*>(data), size));
    std::string description;
    if (!kvirla::image_files::readTiffDescription(tiff, size, std::size_t(kvirla::recipe::MaxBytes),
                                                  description) &&
        description.size() > std::size_t(kvirla::recipe::MaxBytes)) {
        __builtin_trap();
    }
    // The whole-file check of a resumed film's frames walks the same bytes.
    std::istringstream again(std::string(reinterpret_cast<const char*>(data), size));
    kvirla::Message why;
    const bool whole = kvirla::png::isWhole(again, why);
    if (whole != !why) {
        __builtin_trap(); // a refusal without its reason, or a reason beside a whole file
    }
    return 0;
}
