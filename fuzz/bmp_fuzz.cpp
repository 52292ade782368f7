// decodeBmp on any bytes, into images smaller and larger than the picture may claim; what it
// accepts is what a plain reading of the format's rules accepts.

#include "fuzz/check.h"
#include "platform/core/bmp.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr Colour Fill = 0x12345678;

struct Size {
    std::int32_t width, height;
};

// An empty image, one pixel, a row, a column, an icon's size and a larger square.
constexpr Size Sizes[] = {{0, 0}, {1, 1}, {9, 1}, {1, 9}, {23, 21}, {64, 64}};

std::uint32_t u16(const std::uint8_t* d, std::size_t at) {
    return d[at] | std::uint32_t(d[at + 1]) << 8;
}
std::uint32_t u32(const std::uint8_t* d, std::size_t at) {
    return u16(d, at) | u16(d, at + 2) << 16;
}

bool depthAccepted(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The rules, read off the format as plainly as they go: "BM", a header of 12 bytes (the
// core header) or of 16 and more that the file holds whole, one plane, a size of at least
// 1 x 1, a depth of 1, 4, 8, 16, 24 or 32 bits, uncompressed or bit fields of 16 or 32 bits.
// A picture that ends early is accepted; how many of its rows there are does not matter.
bool plainlyAccepted(const std::uint8_t* d, std::size_t size) {
    if (size < 18 || d[0] != 'B' || d[1] != 'M') return false;
    const std::uint64_t header = u32(d, 14);
    if ((header != 12 && header < 16) || 14 + header > size) return false;
    if (header == 12)
        return u16(d, 22) == 1 && u16(d, 18) > 0 && u16(d, 20) > 0 && depthAccepted(u16(d, 24));
    const auto width = std::int32_t(u32(d, 18)), height = std::int32_t(u32(d, 22));
    const std::uint32_t bits = u16(d, 28);
    const std::uint32_t compression = header >= 20 ? u32(d, 30) : 0;
    const bool bitFields = compression == 3 || compression == 6;
    if (u16(d, 26) != 1 || width <= 0 || height == 0 || !depthAccepted(bits)) return false;
    return compression == 0 || (bitFields && (bits == 16 || bits == 32));
}

ImageData filled(Size size) {
    ImageData image;
    image.width = size.width;
    image.height = size.height;
    image.pixels.assign(std::size_t(size.width) * std::size_t(size.height), Fill);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<Colour> fillRow(64, Fill);
    ImageData largest = filled(Sizes[std::size(Sizes) - 1]);
    const bool largestLoaded = decodeBmp(data, size, largest);
    check(largestLoaded == plainlyAccepted(data, size));
    check(largest.width == 64 && largest.height == 64 && largest.pixels.size() == 64 * 64);

    for (Size s : Sizes) {
        ImageData image = filled(s);
        const bool loaded = decodeBmp(data, size, image);
        // The same bytes are taken or refused whatever the image, and never resize it.
        check(loaded == largestLoaded);
        check(image.width == s.width && image.height == s.height);
        check(image.pixels.size() == std::size_t(s.width) * std::size_t(s.height));
        // The picture goes into the top-left corner alike in every image, and a refused
        // one leaves the image as it was. Row by row with memcmp: a comparison per pixel,
        // each one traced for the fuzzer, cost most of the run.
        const std::size_t rowBytes = std::size_t(s.width) * sizeof(Colour);
        for (std::int32_t y = 0; y < s.height; ++y) {
            const Colour* expected = loaded ? largest.row(y) : fillRow.data();
            check(std::memcmp(image.row(y), expected, rowBytes) == 0);
        }
    }
    return 0;
}
