/*
 * Asks the system for its facts and turns the raw answers into short texts. The two system calls
 * are independent: one that fails leaves its own fields empty and the other's untouched.
 */
#include "computer_facts.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <charconv>

namespace kvirla {

std::string processorTypeText(unsigned typeNumber) {
    if (typeNumber == 586) {
        return "PENTIUM";
    }
    return std::to_string(typeNumber);
}

std::string processorTypeText(std::string_view architecture) {
    if (architecture == "i386") {
        return processorTypeText(386u);
    }
    if (architecture == "i486") {
        return processorTypeText(486u);
    }
    if (architecture == "i586" || architecture == "i686") {
        return processorTypeText(586u);
    }
    if (architecture == "x86_64") {
        return processorTypeText(8664u);
    }
    return std::string(architecture);
}

std::string freeSwapText(std::uint64_t bytes) {
    return std::to_string(bytes / 1048576) + " Mbyte";
}

std::string versionText(unsigned major, unsigned minor) {
    return std::to_string(major) + "." + std::to_string(minor);
}

std::string versionText(std::string_view release) {
    unsigned major = 0;
    unsigned minor = 0;
    // The view need not end in a null, so parsing is bounded by this pointer, which is also
    // checked before the dot is read. Numbers that can't be parsed stay 0: "6" gives "6.0" and
    // "abc" gives "0.0".
    const char* end = release.data() + release.size();
    auto [afterMajor, error] = std::from_chars(release.data(), end, major);
    if (error == std::errc() && afterMajor != end && *afterMajor == '.') {
        std::from_chars(afterMajor + 1, end, minor);
    }
    return versionText(major, minor);
}

ComputerFacts gatherComputerFacts() {
    ComputerFacts facts;
    utsname names{};
    if (uname(&names) == 0) {
        facts.processor = processorTypeText(std::string_view(names.machine));
        facts.version = versionText(std::string_view(names.release));
        facts.platform = names.sysname;
    }
    // The word struct is required, because a function has the same name.
    struct sysinfo memory {};
    if (sysinfo(&memory) == 0) {
        // freeswap counts units of mem_unit bytes; widening it before the multiplication keeps the
        // product in 64 bits.
        facts.freeSwap = freeSwapText(std::uint64_t(memory.freeswap) * memory.mem_unit);
    }
    return facts;
}

} // namespace kvirla
