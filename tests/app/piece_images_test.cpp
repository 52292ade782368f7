/*
 * Checks pixel by pixel the two disc pictures and the sheen held in app->images once start() has
 * run. Discs are compared with an alpha worked out afresh from the squared distance to (20, 19),
 * the sheen with bounds and single pixels. The last test lays disc and then sheen on a black
 * canvas with putImage and checks the blend.
 */
#include "app_fixture.h"

#include <cmath>

namespace {

Colour px(Image image, std::int32_t x, std::int32_t y) {
    return image->at(x, y);
}

} // namespace

TEST_F(AppTest, DiscsHaveTheirPeakAlphaAndColourAtTheCentre) {
    start();
    EXPECT_EQ(px(app->images[HumanPieceImage], 20, 19), 0xA7FF0000u);
    EXPECT_EQ(px(app->images[ComputerPieceImage], 20, 19), 0xA70000FFu);
}

TEST_F(AppTest, DiscRimPixelsAreSetWithAlphaZero) {
    start();
    Image human = app->images[HumanPieceImage];
    EXPECT_EQ(px(human, 0, 19), 0x00FF0000u); // b = 0: set, invisible
    EXPECT_EQ(px(human, 20, 39), 0x00FF0000u);
    EXPECT_EQ(px(human, 0, 0), 0x00000000u); // b < 0: untouched
    EXPECT_EQ(px(human, 39, 0), 0x00000000u);
}

TEST_F(AppTest, DiscCountsFollowTheAlphaRule) {
    start();
    for (std::int32_t slot : {HumanPieceImage, ComputerPieceImage}) {
        Image disc = app->images[slot];
        int set = 0, peak = 0;
        for (std::int32_t y = 0; y < 40; ++y) {
            for (std::int32_t x = 0; x < 40; ++x) {
                const Colour c = px(disc, x, y);
                const int b = 400 - (x - 20) * (x - 20) - (y - 19) * (y - 19);
                if (b < 0) {
                    EXPECT_EQ(c, 0u) << x << "," << y;
                    continue;
                }
                // The circle b >= 0 has 1257 whole-number points, but (40, 19) and (20, -1) lie
                // outside the 40 x 40 picture, leaving 1255.
                ++set;
                EXPECT_LE(alphaOf(c), 167);
                // Only b >= 100 reaches the peak: b = 99 already rounds to 162.
                if (alphaOf(c) == 167) ++peak;
                // b = 50 gives 21 and b = 90 gives 122: the cube of b / 100.
                const double g = std::min(b, 100) / 100.0;
                EXPECT_EQ(alphaOf(c), int(std::lround(167 * g * g * g))) << x << "," << y;
            }
        }
        // Counted from the pixel set, independently of the drawing: 1255 in all, 949 at peak.
        EXPECT_EQ(set, 1255);
        EXPECT_EQ(peak, 949);
    }
}

TEST_F(AppTest, SheenIsStrongestAtTheTopAndEmptyBelowRow30) {
    start();
    Image gloss = app->images[GlossImage];
    EXPECT_EQ(px(gloss, 20, 0), 0xC4FFFFFFu); // alpha 196
    for (std::int32_t y = 0; y < 40; ++y) {
        for (std::int32_t x = 0; x < 40; ++x) {
            const Colour c = px(gloss, x, y);
            // Alphas go in steps of 14, so 210 = 15 * 14 is the step just above the 196 found at
            // (20, 0).
            EXPECT_NE(alphaOf(c), 210) << x << "," << y;
            if (y >= 31) {
                EXPECT_EQ(c, 0u) << x << "," << y;
            }
            // Tests the whole pixel, not its alpha, because rim pixels are written white with
            // alpha 0.
            if (c != 0) {
                EXPECT_EQ(c & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
            }
            EXPECT_EQ(alphaOf(c) % 14, 0) << x << "," << y;
        }
    }
    // Outside the first circle (radius 15 around (20, 15)) nothing is written.
    EXPECT_EQ(px(gloss, 4, 15), 0u);
    // 16 from the centre, so untouched; (5, 15) is exactly 15 away and counts as inside.
    EXPECT_EQ(px(gloss, 36, 15), 0u);
    EXPECT_EQ(alphaOf(px(gloss, 5, 15)), 0);
    EXPECT_EQ(px(gloss, 5, 15), 0x00FFFFFFu);
}

TEST_F(AppTest, PieceWithSheenOverBlackIsRedLightenedAtTheTop) {
    start();
    Image canvas = createImage(40, 40, 0xFF000000);
    putImage(canvas, 0, 0, app->images[HumanPieceImage], PutAlpha, 255);
    putImage(canvas, 0, 0, app->images[GlossImage], PutAlpha, 255);
    const Colour middle = canvas->at(20, 30);
    // Here b = 400 - 256 = 144 and at (20, 30) it is 279, so the disc has alpha 167 at both points
    // and the sheen alone makes them differ.
    const Colour top = canvas->at(20, 3);
    // Alpha 167 over opaque black: red 0 + 167 * 255 / 256 = 166; the alpha byte is blended
    // too, 255 + floor(167 * (167 - 255) / 256) = 197.
    EXPECT_EQ(middle, 0xC5A60000u);
    EXPECT_GT(greenOf(top), 0x40);
    EXPECT_GT(redOf(top), redOf(middle));
    destroyImage(canvas);
}
