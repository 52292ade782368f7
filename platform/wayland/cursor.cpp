#include "platform/wayland/cursor.h"

#include <cstddef>

namespace {

// '#' outline, '-' inside, '.' nothing.
constexpr const char* ArrowRows[ArrowHeight] = {
    "#...........", "##..........", "#-#.........", "#--#........", "#---#.......",
    "#----#......", "#-----#.....", "#------#....", "#-------#...", "#--------#..",
    "#---------#.", "#------#####", "#---#--#....", "#--##--#....", "#-#..#--#...",
    "##...#--#...", "#.....#--#..", "......#--#..", ".......##...",
};

Colour arrowPixel(char c) {
    return c == '#' ? 0xFF000000u : c == '-' ? 0xFFFFFFFFu : 0x00000000u;
}

constexpr std::int32_t DefaultSize = 24, LargestSize = 256;

} // namespace

CursorTheme cursorTheme(const char* theme, const char* size, std::int32_t scale) {
    CursorTheme choice;
    if (theme && *theme) choice.name = theme;
    std::int32_t n = 0;
    const char* c = size;
    for (; c && *c >= '0' && *c <= '9' && n <= LargestSize; ++c) n = n * 10 + (*c - '0');
    const bool whole = c && c != size && *c == '\0' && n >= 1 && n <= LargestSize;
    choice.size = (whole ? n : DefaultSize) * (scale >= 1 ? scale : 1);
    return choice;
}

std::int32_t cursorBufferScale(std::int32_t width, std::int32_t height, std::int32_t scale) {
    if (scale <= 1 || width % scale != 0 || height % scale != 0) return 1;
    return scale;
}

void drawArrow(Colour* to, std::int32_t s) {
    const std::int32_t width = ArrowWidth * s;
    for (std::int32_t y = 0; y < ArrowHeight * s; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            to[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                arrowPixel(ArrowRows[y / s][x / s]);
}
