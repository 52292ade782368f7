#include "platform/core/centre.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Centre, TheOddPixelGoesRightAlsoOnADesktopSmallerThanTheWindow) {
    struct Case {
        std::int32_t start, desktop, size, expected;
    };
    const Case cases[] = {
        {0, 1280, 648, 316},     // the test screen
        {0, 1024, 511, 256},     // room 513: 256 above, 257 below
        {1920, 1280, 648, 2236}, // a second display beside the first
        {0, 648, 648, 0},        {0, 640, 648, -4},
        {0, 641, 648, -4}, // room -7: 4 off the left, 3 off the right
        {-100, 300, 100, 0},     {0, std::numeric_limits<std::int32_t>::max(), 1, 1073741823},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        EXPECT_EQ(centredStart(c.start, c.desktop, c.size), c.expected);
    }
}

} // namespace
