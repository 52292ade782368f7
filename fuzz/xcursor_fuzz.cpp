// decodeXcursor and inheritedThemes on any bytes: a picture accepted is one the bytes hold
// whole, with its hot spot inside; a file refused leaves the picture as it was; the themes
// named are words of the text.

#include "fuzz/check.h"
#include "platform/core/xcursor.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// No size, the usual ones, and one beyond every file's.
constexpr std::int32_t Sizes[] = {0, 24, 48, 1 << 30};

constexpr std::uint32_t LargestSide = 0x7FFF;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::int32_t s : Sizes) {
        CursorImage image;
        image.width = 1;
        image.height = 1;
        image.pixels = {0x12345678};
        if (!decodeXcursor(data, size, s, image)) {
            check(image.width == 1 && image.height == 1 && image.hotX == 0 && image.hotY == 0);
            check(image.pixels.size() == 1 && image.pixels[0] == 0x12345678);
            continue;
        }
        check(image.width >= 1 && std::uint32_t(image.width) <= LargestSide);
        check(image.height >= 1 && std::uint32_t(image.height) <= LargestSide);
        check(image.hotX >= 0 && image.hotX <= image.width);
        check(image.hotY >= 0 && image.hotY <= image.height);
        const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
        check(image.pixels.size() == count);
        // The pixels come from the file, after its header, table entry and chunk header.
        check(16 + 12 + 36 + count * 4 <= size);
    }

    const auto text = reinterpret_cast<const char*>(data);
    const std::string_view all(text, size);
    for (const std::string& theme : inheritedThemes(text, size)) {
        check(!theme.empty() && all.find(theme) != std::string_view::npos);
        check(theme.find_first_of(" \t\r\n,;") == std::string::npos);
    }
    return 0;
}
