/*
 * Checks a TIFF header, follows its offset to the first directory and scans the entries until one
 * carries the description tag, then copies its text out. After the first eight bytes each read
 * goes through Reader, which holds the file's size and byte order and checks the range before it
 * touches the stream. An empty Message means success.
 */
#include "tiff_description.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kvirla::image_files {

namespace {

constexpr std::uint16_t ImageDescription = 270;
constexpr std::uint16_t Ascii = 2;

// Reads whole numbers of the file's byte order from its bytes, refusing
// any place outside the file.
class Reader {
public:
    Reader(std::istream& in, std::uint64_t size, bool bigEndian)
        : in_(in), size_(size), bigEndian_(bigEndian) {}

    // Compares n with the room left, since at + n could wrap for a huge offset. With size 100, at
    // 96 and n 8, 8 > 4 refuses.
    bool bytes(std::uint64_t at, std::size_t n, char* into) {
        if (at > size_ || n > size_ - at) {
            return false;
        }
        // After a short read the stream's fail bit would make seekg fail.
        in_.clear();
        in_.seekg(std::streamoff(at));
        in_.read(into, std::streamsize(n));
        return std::size_t(in_.gcount()) == n;
    }

    // A number of `n` bytes (2, 4 or 8) from `raw`.
    std::uint64_t number(const char* raw, int n) const {
        std::uint64_t value = 0;
        // Takes the most significant byte first: little-endian 2C 01 gives 1, then 1 * 256 + 44 =
        // 300.
        for (int i = 0; i < n; ++i) {
            const auto byte =
                std::uint64_t(static_cast<unsigned char>(raw[bigEndian_ ? i : n - 1 - i]));
            value = value << 8 | byte;
        }
        return value;
    }

    bool number(std::uint64_t at, int n, std::uint64_t& value) {
        char raw[8];
        if (!bytes(at, std::size_t(n), raw)) {
            return false;
        }
        value = number(raw, n);
        return true;
    }

private:
    std::istream& in_;
    std::uint64_t size_;
    bool bigEndian_;
};

} // namespace

bool startsLikeTiff(const char* bytes, std::size_t size) {
    return size >= 4 &&
           (std::memcmp(bytes, "II*\0", 4) == 0 || std::memcmp(bytes, "MM\0*", 4) == 0 ||
            std::memcmp(bytes, "II+\0", 4) == 0 || std::memcmp(bytes, "MM\0+", 4) == 0);
}

Message readTiffDescription(std::istream& in, std::uint64_t fileBytes, std::size_t maxText,
                            std::string& description) {
    description.clear();
    const Message damaged(Says::DamagedTiff);
    char header[16] = {};
    in.clear();
    in.seekg(0);
    in.read(header, 8);
    if (in.gcount() != 8 || !startsLikeTiff(header, 8)) {
        return damaged;
    }
    Reader r(in, fileBytes, header[0] == 'M');
    const bool big = r.number(header + 2, 2) == 43;
    // Classic: the directory's place in 4 bytes, 2 bytes of count, entries
    // of 12 bytes whose value fits in 4. BigTIFF: 8, 8, 20 and 8.
    const int offsetBytes = big ? 8 : 4;
    std::uint64_t directory = 0;
    if (big) {
        if (!r.bytes(8, 8, header + 8) || r.number(header + 4, 2) != 8 ||
            r.number(header + 6, 2) != 0) {
            return damaged;
        }
        directory = r.number(header + 8, 8);
    } else {
        directory = r.number(header + 4, 4);
    }
    std::uint64_t entries = 0;
    if (!r.number(directory, big ? 8 : 2, entries)) {
        return damaged;
    }
    const std::uint64_t entryBytes = big ? 20 : 12;
    const std::uint64_t first = directory + (big ? 8 : 2);
    // The count just read ends at `first`, so the subtraction cannot wrap, and the bound keeps k *
    // entryBytes from overflowing. With 100 bytes left, a classic file may claim 8 entries.
    if (entries > (fileBytes - first) / entryBytes) {
        return damaged; // more entries than the file has room for
    }
    char entry[20];
    for (std::uint64_t k = 0; k < entries; ++k) {
        if (!r.bytes(first + k * entryBytes, std::size_t(entryBytes), entry)) {
            return damaged;
        }
        if (r.number(entry, 2) != ImageDescription) {
            continue;
        }
        if (r.number(entry + 2, 2) != Ascii) {
            return damaged;
        }
        const std::uint64_t count = r.number(entry + 4, offsetBytes);
        const char* inPlace = entry + 4 + offsetBytes;
        // Must come before count - 1, which would wrap for zero. An empty text counts as no
        // description.
        if (count == 0) {
            break;
        }
        // The text ends at its first zero, which the count includes.
        if (count - 1 > maxText) {
            return Message(Says::TiffDescriptionLong, maxText);
        }
        // At most maxText + 1 bytes, whatever the file claims.
        std::vector<char> text(static_cast<std::size_t>(count));
        // In a classic file "abc" and its zero (count 4) sit in the entry itself; with count 5 the
        // field holds an offset instead.
        if (count <= std::uint64_t(offsetBytes)) {
            std::memcpy(text.data(), inPlace, std::size_t(count));
        } else if (!r.bytes(r.number(inPlace, offsetBytes), std::size_t(count), text.data())) {
            return damaged;
        }
        // A text without a closing zero is taken whole, never read past its end.
        description.assign(text.data(), strnlen(text.data(), text.size()));
        return {};
    }
    return Message(Says::TiffWithoutDescription);
}

} // namespace kvirla::image_files
