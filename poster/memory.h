#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvirla::poster {

// The memory a new allocation of this process can really have, in bytes:
// the least of what the kernel reports as available to new work, what the
// process's own limits leave, and what its control group's limit leaves. 0
// where none of them can be told.
std::uint64_t availableMemory();

// The filtered rows of one strip of a poster's file take about this many
// bytes: the encoder cuts its file into strips of this size, and a poster's
// memory counts the strips it holds at once.
inline constexpr std::size_t EncoderStripBytes = 256 * 1024;

// Makes every allocation of a megabyte or more a mapping of its own, given
// back to the system when freed. The C library otherwise raises that bound
// as large blocks are freed, and the grids that drawing threads make and
// free then stay in its per-thread pools: a long session of the explorer
// grew to a gigabyte. Called once, first thing in a program; a bound set
// in the environment for the C library is left as it is.
void returnLargeBlocksWhenFreed();

// "3.2 GB", "640 MB": a size for a message.
std::string memoryText(std::uint64_t bytes);

} // namespace kvirla::poster
