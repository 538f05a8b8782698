#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvirla {

// What "Om Datorn" tells about the computer, gathered once at start-up.
struct ComputerFacts {
    std::string processor; // the processor type number, "PENTIUM" for 586
    std::string version;   // major.minor of the system
    std::string freeSwap;  // free swap space in whole Mbyte, with " Mbyte"
    std::string platform;  // the operating system's name
};

// The processor type in the old numbering (386, 486, 586, 8664) from the
// machine's architecture name; other architectures keep their name.
std::string processorTypeText(std::string_view architecture);

// A type number as shown: its digits, except that 586 is "PENTIUM".
std::string processorTypeText(unsigned typeNumber);

// Free swap in whole Mbyte (remainder dropped), in 64 bits so that today's
// swap sizes do not wrap.
std::string freeSwapText(std::uint64_t bytes);

std::string versionText(unsigned major, unsigned minor);

// "6.1.0-18-amd64" gives major 6 and minor 1.
std::string versionText(std::string_view kernelRelease);

// Asks the system (uname and sysinfo, where the program was first written
// for the processor, page-file and version services).
ComputerFacts gatherComputerFacts();

} // namespace kvirla
