// Gradient files and the colours a recipe keeps, as the readers meet them:
// the first byte picks the reader, the rest is the file. Every input must be
// answered without a crash or a sanitizer report, a refusal must say why in
// one line, and an accepted gradient must be sound and give a colour
// anywhere on [0, 1].

#include "gradient.h"
#include "gradient_files.h"
#include "gradient_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace kvirla::gradients;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Gradient gradient;
    kvirla::Message refused;
    std::string name;
    switch (data[0] % 4) {
    case 0:
        refused = readGgr(bytes, gradient, name);
        break;
    case 1:
        refused = readMap(bytes, gradient);
        break;
    case 2:
        refused = readFlam3Data(bytes, gradient);
        break;
    default:
        refused = parseGradientText(bytes, gradient);
        break;
    }
    if (kvirla::english(refused).find('\n') != std::string::npos) {
        __builtin_trap(); // a refusal of more than one line
    }
    if (!refused) {
        if (whyUnsound(gradient)) {
            __builtin_trap(); // accepted, but not sound
        }
        for (const double t : {0.0, 1e-9, 0.25, 0.5, 0.999999, 1.0}) {
            (void)colourAt(gradient, t);
        }
        Gradient back;
        if (parseGradientText(gradientText(gradient), back) || !back.sameColours(gradient)) {
            __builtin_trap(); // what a recipe keeps does not read back
        }
    }
    return 0;
}
