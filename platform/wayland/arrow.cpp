/*
 * Draws the built-in arrow pointer from a character map, enlarging it by a whole factor straight
 * into the caller's pixels.
 */
#include "platform/wayland/arrow.h"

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

} // namespace

// Dividing by s repeats each map cell as an s by s block: at s = 2, columns 0 and 1 both read cell
// 0.
void drawArrow(Colour* to, std::int32_t s) {
    const std::int32_t width = ArrowWidth * s;
    for (std::int32_t y = 0; y < ArrowHeight * s; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            to[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                arrowPixel(ArrowRows[y / s][x / s]);
}
