// Whole files as --from meets them: any bytes, judged by the PNG walk that
// looks for a picture's recipe. It must answer for every input without a
// crash or a sanitizer report, and within the memory the replay allows
// (dev.sh caps every allocation far below what the bombs in the corpus
// claim).

#include "png_text.h"
#include "recipe.h"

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
    return 0;
}
