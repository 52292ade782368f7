/*
 * Checks netWmIcon, which flattens a picture into width, height and then its pixels, or gives an
 * empty list when size and pixel count do not fit.
 */
#include "platform/x11/x11_icon.h"

#include <gtest/gtest.h>

namespace {

TEST(X11Icon, WidthHeightThenEveryPixelInALongOfItsOwn) {
    ImageData icon;
    icon.width = 2;
    icon.height = 3;
    icon.pixels = {0xFF102030u, 0x80FFFFFFu, 0x00000000u, 0x7F000001u, 0xFFFFFFFFu, 0x01020304u};
    const std::vector<unsigned long> property = netWmIcon(icon);
    const std::vector<unsigned long> expected = {
        2, 3, 0xFF102030ul, 0x80FFFFFFul, 0x00000000ul, 0x7F000001ul, 0xFFFFFFFFul, 0x01020304ul};
    // Above 0x7FFFFFFF a pixel must not spread into the upper half of a 64-bit long.
    EXPECT_EQ(property, expected);
}

TEST(X11Icon, APictureWithoutItsPixelsGivesNoIcon) {
    ImageData icon;
    EXPECT_TRUE(netWmIcon(icon).empty());
    icon.width = 4;
    icon.height = 4;
    icon.pixels.assign(15, 0xFF000000u);
    EXPECT_TRUE(netWmIcon(icon).empty());
    // The height is still 4, so 16 pixels match the size but for its sign: a negative side has to
    // be refused for itself.
    icon.width = -4;
    icon.pixels.assign(16, 0xFF000000u);
    EXPECT_TRUE(netWmIcon(icon).empty());
}

} // namespace
