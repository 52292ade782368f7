#include "platform/wayland/arrow.h"

#include <gtest/gtest.h>

#include <vector>

// The arrow's tip is its hot spot and black; at scale s every pixel is an s x s block of the
// 1x arrow; every pixel is opaque black or white or wholly transparent (premultiplied: 0).
TEST(Arrow, APlainArrowInBlocksAtEveryScale) {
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
