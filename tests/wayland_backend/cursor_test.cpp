#include "platform/wayland/cursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(Cursor, TheThemeFollowsTheEnvironment) {
    struct Case {
        const char *theme, *size;
        std::int32_t scale;
        const char* name; // nullptr: the default theme
        std::int32_t wantSize;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1, nullptr, 24},
        {"", "", 1, nullptr, 24},
        {"Adwaita", "32", 1, "Adwaita", 32},
        {"Adwaita", "32", 2, "Adwaita", 64},
        {nullptr, nullptr, 3, nullptr, 72},
        {"a", "0", 1, "a", 24},
        {"a", "-5", 1, "a", 24},
        {"a", "24px", 1, "a", 24},
        {"a", " 24", 1, "a", 24},
        {"a", "256", 1, "a", 256},
        {"a", "257", 1, "a", 24},
        {"a", "99999999999999999999", 2, "a", 48},
        {"a", "48", 0, "a", 48}, // no scale known yet: 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme ? c.theme : "(none)") + " " +
                     (c.size ? c.size : "(none)"));
        const CursorTheme got = cursorTheme(c.theme, c.size, c.scale);
        if (c.name)
            EXPECT_STREQ(got.name, c.name);
        else
            EXPECT_EQ(got.name, nullptr);
        EXPECT_EQ(got.size, c.wantSize);
    }
}

// A theme's image whose sides are not whole surface pixels at the scale is shown at 1 (a
// protocol error otherwise), as the invisible one-pixel theme of the tests is at 2.
TEST(Cursor, ImagesOfPartSurfacePixelsAreShownAtOne) {
    struct Case {
        std::int32_t width, height, scale, want;
    };
    const Case cases[] = {
        {48, 48, 2, 2}, {24, 24, 1, 1}, {1, 1, 2, 1},   {48, 47, 2, 1},
        {47, 48, 2, 1}, {72, 72, 3, 3}, {48, 48, 3, 3}, {32, 32, 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursorBufferScale(c.width, c.height, c.scale), c.want)
            << c.width << " x " << c.height << " at " << c.scale;
}

// Our arrow's tip is its hot spot and black; at scale s every pixel is an s x s block of the
// 1x arrow; every pixel is opaque black or white or wholly transparent (premultiplied: 0).
TEST(Cursor, OurArrowIsPlainAndInBlocksAtEveryScale) {
    std::vector<Colour> one(std::size_t(ArrowWidth) * ArrowHeight);
    drawArrow(one.data(), 1);
    auto at = [&](std::int32_t x, std::int32_t y) { return one[std::size_t(y) * ArrowWidth + x]; };
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(1, 0), 0x00000000u);
    EXPECT_EQ(at(1, 2), 0xFFFFFFFFu);   // inside
    EXPECT_EQ(at(11, 10), 0x00000000u); // beside the slant's end
    EXPECT_EQ(at(0, ArrowHeight - 1), 0x00000000u);
    for (Colour c : one) EXPECT_TRUE(c == 0 || c == 0xFF000000u || c == 0xFFFFFFFFu);

    for (std::int32_t s = 2; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const std::int32_t width = ArrowWidth * s;
        std::vector<Colour> scaled(std::size_t(width) * ArrowHeight * s);
        drawArrow(scaled.data(), s);
        for (std::int32_t y = 0; y < ArrowHeight * s; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                ASSERT_EQ(scaled[std::size_t(y) * width + x], at(x / s, y / s)) << x << "," << y;
    }
}
