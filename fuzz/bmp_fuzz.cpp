// decodeBmp on any bytes, into images smaller and larger than the picture may claim.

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
