/*
 * Checks the conversion of colours to pixels and back for visuals described by their three channel
 * masks.
 */
#include "platform/x11/x11_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(X11Rows, PixelsOfOtherVisualsAndBack) {
    struct Case {
        unsigned long red, green, blue;
        Colour colour;
        unsigned long pixel;
        Colour back;
    };
    // Alpha is dropped on the way out and comes back as FF. Narrow channels lose precision: 0x80
    // becomes 16 of 31 and returns as 0x84, or in green 32 of 63 and returns as 0x82.
    const Case cases[] = {
        {0xFF0000, 0xFF00, 0xFF, 0x80123456, 0x123456, 0xFF123456},
        {0xF800, 0x07E0, 0x001F, 0xFFFFFFFF, 0xFFFF, 0xFFFFFFFF},
        {0xF800, 0x07E0, 0x001F, 0xFF000000, 0x0000, 0xFF000000},
        {0xF800, 0x07E0, 0x001F, 0xFF808080, 0x8410, 0xFF848284},
        {0xFF, 0xFF00, 0xFF0000, 0xFF123456, 0x563412, 0xFF123456}, // blue and red swapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel);
        EXPECT_EQ(visualPixel(c.colour, c.red, c.green, c.blue), c.pixel);
        EXPECT_EQ(colourOfPixel(c.pixel, c.red, c.green, c.blue), c.back);
    }
}

} // namespace
