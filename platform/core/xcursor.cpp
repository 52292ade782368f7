/*
 * Picks one picture out of an Xcursor source, and reads theme names from index.theme text.
 * readXcursor checks the header, scans the table for the best entry, then checks that entry's
 * chunk and reads its pixels, all through the ReadAt callback. decodeXcursor wraps a memory buffer
 * in such a callback and so takes the same path. The image is assigned only after the last check
 * has passed.
 */
#include "platform/core/xcursor.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint32_t HeaderBytes = 16, EntryBytes = 12, ImageHeaderBytes = 36;
constexpr std::uint32_t ImageType = 0xFFFD0002;
// The format's own limits: a longer table or a larger side is no cursor file.
constexpr std::uint32_t MostEntries = 0x10000, LargestSide = 0x7FFF;

std::uint32_t word(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

bool readWhole(const ReadAt& read, std::uint64_t offset, void* to, std::size_t count) {
    return read(offset, to, count) == count;
}

// Takes the smaller from the larger, because 24 - 32 in unsigned arithmetic would wrap to a huge
// distance.
std::uint32_t distance(std::uint32_t a, std::uint32_t b) {
    return a > b ? a - b : b - a;
}

} // namespace

bool readXcursor(const ReadAt& read, std::uint64_t sourceSize, std::int32_t size,
                 CursorImage& image) {
    std::uint8_t header[HeaderBytes];
    if (sourceSize < HeaderBytes || !readWhole(read, 0, header, HeaderBytes) ||
        std::memcmp(header, "Xcur", 4) != 0)
        return false;
    const std::uint32_t headerBytes = word(header + 4), entries = word(header + 12);
    // The table begins where the header says it ends, which may be past 16 bytes. The sum is made
    // in 64 bits so that a large headerBytes cannot wrap and pass.
    if (headerBytes < HeaderBytes || entries > MostEntries ||
        headerBytes + std::uint64_t(entries) * EntryBytes > sourceSize)
        return false;

    // The first image entry of the nearest nominal size.
    const auto wanted = std::uint32_t(std::max(size, 0));
    bool found = false;
    std::uint32_t bestSize = 0, bestAt = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        std::uint8_t entry[EntryBytes];
        if (!readWhole(read, headerBytes + std::uint64_t(i) * EntryBytes, entry, EntryBytes))
            return false;
        if (word(entry) != ImageType) continue;
        const std::uint32_t nominal = word(entry + 4);
        // Strictly nearer, so a tie keeps the earlier entry: for 36, sizes 24 and 48 are both 12
        // away and the first in the table wins. Later pictures of the same size never replace the
        // first.
        if (!found || distance(nominal, wanted) < distance(bestSize, wanted)) {
            found = true;
            bestSize = nominal;
            bestAt = word(entry + 8);
        }
    }
    if (!found) return false;

    // The chunk tells its kind again, and its picture.
    std::uint8_t chunk[ImageHeaderBytes];
    if (std::uint64_t(bestAt) + ImageHeaderBytes > sourceSize ||
        !readWhole(read, bestAt, chunk, ImageHeaderBytes))
        return false;
    const std::uint32_t chunkBytes = word(chunk), width = word(chunk + 16),
                        height = word(chunk + 20), hotX = word(chunk + 24), hotY = word(chunk + 28);
    if (chunkBytes < ImageHeaderBytes || word(chunk + 4) != ImageType ||
        word(chunk + 8) != bestSize || width == 0 || height == 0 || width > LargestSide ||
        height > LargestSide || hotX > width || hotY > height)
        return false;
    // Pixels start after the header length the chunk itself states. With sides of at most 32767
    // the pixel bytes stay below 2^32, so the 64-bit sum cannot overflow, and the buffer is
    // allocated only once the source is known to be long enough.
    const std::uint64_t pixelsAt = std::uint64_t(bestAt) + chunkBytes;
    const std::uint64_t pixelCount = std::uint64_t(width) * height;
    if (pixelsAt + pixelCount * sizeof(Colour) > sourceSize) return false;
    std::vector<Colour> pixels(static_cast<std::size_t>(pixelCount));
    if (!readWhole(read, pixelsAt, pixels.data(), pixels.size() * sizeof(Colour))) return false;
    // Little-endian words in the file.
    for (Colour& p : pixels) {
        // Going through bytes gives the same colour on a host of either byte order.
        std::uint8_t b[4];
        std::memcpy(b, &p, 4);
        p = word(b);
    }
    image.width = std::int32_t(width);
    image.height = std::int32_t(height);
    image.hotX = std::int32_t(hotX);
    image.hotY = std::int32_t(hotY);
    image.pixels = std::move(pixels);
    return true;
}

bool decodeXcursor(const std::uint8_t* bytes, std::size_t count, std::int32_t size,
                   CursorImage& image) {
    const ReadAt read = [bytes, count](std::uint64_t offset, void* to, std::size_t n) {
        // Must come first: past the end, count - offset would wrap.
        if (offset >= count) return std::size_t(0);
        n = std::size_t(std::min<std::uint64_t>(n, count - offset));
        std::memcpy(to, bytes + offset, n);
        return n;
    };
    return readXcursor(read, count, size, image);
}

std::vector<std::string> inheritedThemes(const char* text, std::size_t size) {
    const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::vector<std::string> themes;
    std::size_t line = 0;
    while (line < size) {
        std::size_t end = line;
        while (end < size && text[end] != '\n') ++end;
        std::size_t i = line;
        line = end + 1;
        constexpr char Key[] = "Inherits";
        const std::size_t keyLength = sizeof Key - 1;
        // The key must open the line; a longer key such as InheritsFrom fails at the test for =
        // below.
        if (end - i < keyLength || std::memcmp(text + i, Key, keyLength) != 0) continue;
        i += keyLength;
        while (i < end && white(text[i])) ++i;
        if (i == end || text[i] != '=') continue;
        ++i;
        // Names apart by commas, semicolons or white space.
        while (i < end) {
            while (i < end && (white(text[i]) || text[i] == ',' || text[i] == ';')) ++i;
            const std::size_t first = i;
            while (i < end && !white(text[i]) && text[i] != ',' && text[i] != ';') ++i;
            if (i > first) themes.emplace_back(text + first, i - first);
        }
        // The first matching line ends the search, even when it names nothing.
        return themes;
    }
    return themes;
}
