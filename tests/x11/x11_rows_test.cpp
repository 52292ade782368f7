#include "platform/x11/x11_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Colour> sampleRow(std::size_t count) {
    std::vector<Colour> row(count);
    std::uint32_t v = 12345;
    for (Colour& c : row) c = v = v * 1103515245u + 12345u;
    return row;
}

// Only changed rows are sent: a change anywhere in a row, of any single pixel, must show.
TEST(X11Rows, AnyChangeOfOnePixelChangesTheRowsFingerprint) {
    for (std::size_t width : {1u, 2u, 7u, 8u, 9u, 648u}) {
        SCOPED_TRACE(width);
        std::vector<Colour> row = sampleRow(width);
        const std::uint64_t print = rowFingerprint(row.data(), width);
        EXPECT_EQ(rowFingerprint(row.data(), width), print);
        for (std::size_t x = 0; x < width; ++x) {
            for (Colour flip :
                 {0x00000001u, 0x00000100u, 0x00010000u, 0x01000000u, 0x80000000u, 0xFFFFFFFFu}) {
                row[x] ^= flip;
                EXPECT_NE(rowFingerprint(row.data(), width), print) << x << " " << flip;
                row[x] ^= flip;
            }
        }
    }
}

TEST(X11Rows, TwoPixelsSwappedOrMovedAlongTheRowChangeIt) {
    std::vector<Colour> row = sampleRow(648);
    const std::uint64_t print = rowFingerprint(row.data(), row.size());
    std::swap(row[10], row[11]);
    EXPECT_NE(rowFingerprint(row.data(), row.size()), print);
    std::swap(row[10], row[11]);
    // A piece one pixel further along: the same pixels, shifted.
    std::vector<Colour> shifted(row.begin() + 1, row.end());
    shifted.push_back(row.front());
    EXPECT_NE(rowFingerprint(shifted.data(), shifted.size()), print);
    // An all-black row and one of a single colour are told apart from their neighbours.
    std::vector<Colour> black(648, 0xFF000000u), grey(648, 0xFF101010u);
    EXPECT_NE(rowFingerprint(black.data(), 648), rowFingerprint(grey.data(), 648));
}

TEST(X11Rows, PixelsOfOtherVisualsAndBack) {
    struct Case {
        unsigned long red, green, blue;
        Colour colour;
        unsigned long pixel;
        Colour back;
    };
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
