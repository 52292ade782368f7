/*
 * Checks the frame window pixel by pixel: each test creates a frame on the headless backend, then
 * compares its title-bar image, strips and fields with numbers worked out from the layout. The
 * expected bar is built from a per-row gradient, the button outlines, the glyph cells, and a
 * backdrop with the text on top. Positions are derived from the 648 x 511 window and 8-pixel
 * characters, so a change to the layout shifts many numbers together. Tests that create several
 * frames in a loop mostly destroy each one first, and the fixture destroys the last.
 */
#include "frame_fixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Alpha is 0 here, because the area below the bar takes the frame colour unchanged, unlike the
// bar, outlines, glyphs and text, which get an alpha of their own.
constexpr Colour Ground = 0x00E0E0E0;
constexpr Colour OpaqueBlack = 0xFF000000;
constexpr Colour OpaqueRed = 0xFFFF0000;
constexpr Colour Backdrop = 0x28000000; // colour 0 at alpha 40

// The gradient of a black bar: alpha 9 per row.
constexpr Colour gradientRow(std::int32_t row) {
    // Converting to Colour before the shift matters from row 15 on, where 9 * 15 = 135 sets the
    // top bit of the byte. The product fits in eight bits up to row 28 (252); the bar ends at row
    // 26 (234).
    return Colour(9 * row) << 24;
}

// An 8 x 8 character cell given by its top-left corner. The right and bottom bounds are exclusive,
// so left 630 covers columns 630 to 637.
struct Cell {
    std::int32_t left, top;
    bool contains(std::int32_t x, std::int32_t y) const {
        return left <= x && x < left + 8 && top <= y && y < top + 8;
    }
};

// Returns a copy by value, so a snapshot stays as it was when a later setter redraws the image.
std::vector<Colour> pixelsOf(Image image) {
    return image->pixels;
}

// Where the font puts the first pixel of a text's shape, from the text's top-left corner.
std::pair<std::int32_t, std::int32_t> firstShapePixel(const char* text) {
    // One 8-pixel cell per character, so the scratch image is exactly as wide as the text. The
    // text must not be null, since strlen reads it.
    const std::int32_t w = 8 * std::int32_t(std::strlen(text));
    Image scratch = createImage(w, 8, 0);
    drawText(scratch, 0, 0, text, OpaqueBlack);
    std::pair<std::int32_t, std::int32_t> found{-1, -1};
    // Scans row by row from the top, left to right within a row. Both loop conditions test found,
    // so the first hit ends the whole search; a text that leaves no opaque black pixel returns
    // {-1, -1}.
    for (std::int32_t y = 0; y < 8 && found.first < 0; ++y) {
        for (std::int32_t x = 0; x < w && found.first < 0; ++x) {
            if (scratch->at(x, y) == OpaqueBlack) found = {x, y};
        }
    }
    // The scratch image belongs to this function and must be released before returning; only the
    // coordinates leave it.
    destroyImage(scratch);
    return found;
}

} // namespace

TEST_F(FrameTest, TitleBarGradientAndGroundFollowTheRows) {
    openGameFrame();
    // A fatal assertion, because the lines below dereference the image and a null one would crash
    // the test program instead of failing one test.
    ASSERT_NE(frame.titleImage, nullptr);
    EXPECT_EQ(frame.titleImage->width, 648);
    EXPECT_EQ(frame.titleImage->height, 511);
    // These columns avoid everything drawn over the gradient: the title backdrop spans 306 to 340
    // and the buttons 593 to 645, so 647 lies just to their right.
    for (std::int32_t x : {0, 50, 400, 647}) {
        for (std::int32_t row = 0; row <= 26; ++row) {
            EXPECT_EQ(pixel(frame.titleImage, x, row), gradientRow(row)) << x << "," << row;
        }
        for (std::int32_t row : {27, 28, 300, 510}) {
            EXPECT_EQ(pixel(frame.titleImage, x, row), Ground) << x << "," << row;
        }
    }
}

TEST_F(FrameTest, BorderStripsAreOpaqueBarColour) {
    openGameFrame();
    ASSERT_NE(frame.bottomStripImage, nullptr);
    ASSERT_NE(frame.sideStripImage, nullptr);
    // The bottom strip fits between the two 4-pixel side strips: 648 - 2 * 4 = 640. The side
    // strips run the full height.
    EXPECT_EQ(frame.bottomStripImage->width, 640);
    EXPECT_EQ(frame.bottomStripImage->height, 4);
    EXPECT_EQ(frame.sideStripImage->width, 4);
    EXPECT_EQ(frame.sideStripImage->height, 511);
    // ASSERT rather than EXPECT stops at the first wrong pixel, so a bad strip does not print
    // thousands of failures.
    for (Colour c : frame.bottomStripImage->pixels) ASSERT_EQ(c, OpaqueBlack);
    for (Colour c : frame.sideStripImage->pixels) ASSERT_EQ(c, OpaqueBlack);
}

TEST_F(FrameTest, ColoursKeepTheirRgbAndTakeEachStepsAlpha) {
    frame.create(0, 0, 648, 511, "VORN", 0x7F123456, 0x80AABBCC);
    // The alpha byte passed in, 0x7F, is dropped and replaced by the row's own: 9 * 5 = 45 = 0x2D.
    // Row 0 gets alpha 0 but still keeps the RGB part.
    EXPECT_EQ(pixel(frame.titleImage, 50, 5), 0x2D123456u);
    EXPECT_EQ(pixel(frame.titleImage, 50, 0), 0x00123456u);
    EXPECT_EQ(pixel(frame.sideStripImage, 2, 100), 0xFF123456u);
    EXPECT_EQ(pixel(frame.bottomStripImage, 100, 2), 0xFF123456u);
    int textPixels = 0;
    // The four characters are 32 pixels wide, so the text starts at (648 - 32) / 2 = 308 and ends
    // before 340. Only some pixels of a cell belong to a letter's shape, hence a count above zero
    // instead of an exact match.
    for (std::int32_t y = 10; y < 18; ++y) {
        for (std::int32_t x = 308; x < 340; ++x) {
            textPixels += pixel(frame.titleImage, x, y) == 0xFFAABBCC;
        }
    }
    EXPECT_GT(textPixels, 0);
}

TEST_F(FrameTest, ButtonOutlinesAtTheirColumns) {
    openGameFrame();
    Image t = frame.titleImage;
    // Minimize 593..619 and close 619..645, rows 1..20, sharing column 619.
    for (std::int32_t x : {593, 600, 619, 630, 645}) {
        EXPECT_EQ(pixel(t, x, 1), OpaqueBlack) << x;
        EXPECT_EQ(pixel(t, x, 20), OpaqueBlack) << x;
    }
    for (std::int32_t y = 1; y <= 20; ++y) {
        for (std::int32_t x : {593, 619, 645})
            EXPECT_EQ(pixel(t, x, y), OpaqueBlack) << x << "," << y;
    }
    // Just outside the outlines, and inside them away from the glyphs: gradient.
    EXPECT_EQ(pixel(t, 592, 10), gradientRow(10));
    EXPECT_EQ(pixel(t, 646, 10), gradientRow(10));
    EXPECT_EQ(pixel(t, 600, 0), gradientRow(0));
    EXPECT_EQ(pixel(t, 600, 21), gradientRow(21));
    EXPECT_EQ(pixel(t, 594, 2), gradientRow(2));
    EXPECT_EQ(pixel(t, 644, 19), gradientRow(19));
}

TEST_F(FrameTest, GlyphsStayInsideTheirCells) {
    openGameFrame();
    const Cell close{630, 6};
    const Cell minimize{604, 7};
    int inClose = 0, inMinimize = 0;
    for (std::int32_t y = 0; y < 27; ++y) {
        for (std::int32_t x = 0; x < 648; ++x) {
            // Opaque red is the default glyph colour 0x00FF0000 with full alpha. The scan covers
            // the whole bar, so a red pixel outside both cells fails, and the two counts make sure
            // that each glyph was drawn at all.
            if (pixel(frame.titleImage, x, y) != OpaqueRed) continue;
            inClose += close.contains(x, y);
            inMinimize += minimize.contains(x, y);
            EXPECT_TRUE(close.contains(x, y) || minimize.contains(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(inClose, 0);
    EXPECT_GT(inMinimize, 0);
}

TEST_F(FrameTest, TitleBackdropAndText) {
    openGameFrame();
    Image t = frame.titleImage;
    int textPixels = 0;
    // The backdrop reaches two columns left of the text and one past its last column: 308 - 2 =
    // 306 to 308 + 32 = 340.
    for (std::int32_t y = 6; y <= 21; ++y) {
        for (std::int32_t x = 306; x <= 340; ++x) {
            Colour c = pixel(t, x, y);
            bool inText = 308 <= x && x < 340 && 10 <= y && y < 18;
            if (inText && c == OpaqueBlack) {
                ++textPixels;
            } else {
                // The backdrop replaces the gradient instead of blending with it: row 10 would be
                // 0x5A000000 without it and is exactly 0x28000000 with it.
                EXPECT_EQ(c, Backdrop) << x << "," << y;
            }
        }
    }
    EXPECT_GT(textPixels, 0);
    EXPECT_EQ(pixel(t, 305, 6), gradientRow(6));
    EXPECT_EQ(pixel(t, 341, 21), gradientRow(21));
    EXPECT_EQ(pixel(t, 306, 5), gradientRow(5));
    EXPECT_EQ(pixel(t, 340, 22), gradientRow(22));
}

TEST_F(FrameTest, EmptyTitleStillGetsAThreePixelBackdrop) {
    // A null title must behave like an empty one. With no characters the text starts at 648 / 2 =
    // 324, and the same margins leave columns 322 to 324.
    for (const char* title : {"", static_cast<const char*>(nullptr)}) {
        frame.create(0, 0, 648, 511, title, 0, 0);
        EXPECT_EQ(frame.titleLength, 0);
        for (std::int32_t y = 6; y <= 21; ++y) {
            for (std::int32_t x = 322; x <= 324; ++x)
                EXPECT_EQ(pixel(frame.titleImage, x, y), Backdrop);
            EXPECT_EQ(pixel(frame.titleImage, 321, y), gradientRow(y));
            EXPECT_EQ(pixel(frame.titleImage, 325, y), gradientRow(y));
        }
        EXPECT_EQ(pixel(frame.titleImage, 323, 5), gradientRow(5));
        EXPECT_EQ(pixel(frame.titleImage, 323, 22), gradientRow(22));
        // The fixture's TearDown calls destroyFrame again after the last round, so it has to
        // accept a frame that is already destroyed.
        frame.destroyFrame();
    }
}

TEST_F(FrameTest, TitleWiderThanTheWindowIsClipped) {
    const std::string wide(100, 'M'); // 800 pixels: starts at (648 - 800) / 2 = -76
    frame.create(0, 0, 648, 511, wide.c_str(), 0, 0);
    EXPECT_EQ(frame.titleLength, 100);
    for (std::int32_t x : {0, 647}) {
        EXPECT_EQ(pixel(frame.titleImage, x, 6), Backdrop);
        EXPECT_EQ(pixel(frame.titleImage, x, 21), Backdrop);
        EXPECT_EQ(pixel(frame.titleImage, x, 22), gradientRow(22));
    }
    int leftEdgeText = 0;
    for (std::int32_t y = 10; y < 18; ++y) {
        // Character cells start at -76 + 8k, so columns 0 to 7 show the right half of the cell at
        // -4 and the left half of the one at 4. Text clipped as whole characters could still pass,
        // but text dropped altogether could not.
        for (std::int32_t x = 0; x < 8; ++x)
            leftEdgeText += pixel(frame.titleImage, x, y) == OpaqueBlack;
    }
    EXPECT_GT(leftEdgeText, 0);
}

TEST_F(FrameTest, NegativeTitleStartTruncatesTowardZero) {
    // (15 - 16) / 2 is 0 truncated; the backdrop and the text cover rows 6..21 entirely.
    frame.create(0, 0, 15, 30, "AB", 0, 0);
    // Rounding down would start the text at -1 and shift every letter by one column. Comparing
    // with text drawn at 0 over a plain backdrop catches that, and the backdrop also hides any
    // button parts in these rows.
    Image expected = createImage(15, 30, Backdrop);
    drawText(expected, 0, 10, "AB", OpaqueBlack);
    for (std::int32_t y = 6; y <= 21; ++y) {
        for (std::int32_t x = 0; x < 15; ++x) {
            EXPECT_EQ(pixel(frame.titleImage, x, y), pixel(expected, x, y)) << x << "," << y;
        }
    }
    destroyImage(expected);
}

TEST_F(FrameTest, HidingCloseKeepsMinimizeAndShowingRestoresEveryPixel) {
    openGameFrame();
    // Taken before hiding, so the last check can compare the whole image and not just the button
    // area.
    const std::vector<Colour> before = pixelsOf(frame.titleImage);
    frame.setHideClose(1);
    Image t = frame.titleImage;
    EXPECT_EQ(pixel(t, 645, 10), gradientRow(10));
    EXPECT_EQ(pixel(t, 630, 1), gradientRow(1));
    for (std::int32_t y = 6; y < 14; ++y) {
        for (std::int32_t x = 630; x < 638; ++x) EXPECT_NE(pixel(t, x, y), OpaqueRed);
    }
    for (std::int32_t y = 1; y <= 20; ++y) {
        EXPECT_EQ(pixel(t, 593, y), OpaqueBlack);
        // Column 619 is the right edge of minimize as well as the left edge of close, so it must
        // survive when only close is hidden.
        EXPECT_EQ(pixel(t, 619, y), OpaqueBlack);
    }
    frame.setHideClose(0);
    EXPECT_EQ(pixelsOf(frame.titleImage), before);
}

// The test is on x + y, not on each coordinate: {10, -10} sums to 0 and leaves the window centred,
// while {-3, 40} sums to 37 and moves it. The centre is (1280 - 648) / 2 = 316 and (1024 - 511) /
// 2 = 256, truncated.
TEST_F(FrameTest, CreateMovesTheWindowOnlyWhenThePositionSumIsNonZero) {
    struct Case {
        std::int32_t x, y;
        std::int32_t expectX, expectY;
    };
    // Centred on the 1280 x 1024 headless desktop: (316, 256).
    const Case cases[] = {{0, 0, 316, 256}, {10, -10, 316, 256}, {10, 0, 10, 0}, {-3, 40, -3, 40}};
    for (const Case& c : cases) {
        frame.create(c.x, c.y, 648, 511, "VORN", 0, 0);
        EXPECT_EQ(backend.windowX, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(backend.windowY, c.expectY) << c.x << "," << c.y;
        frame.destroyFrame();
    }
}

// GoogleTest takes the suite name from the alias, so these cases form a suite of their own that a
// name filter can select, while sharing FrameTest's setup.
TEST_F(FrameTestOffWindows, OpeningSetsTheProgramIconAndFetchesTheHandle) {
    openGameFrame();
    EXPECT_TRUE(backend.opened);
    EXPECT_EQ(backend.width, 648);
    EXPECT_EQ(backend.height, 511);
    EXPECT_NE(frame.windowHandle, nullptr);
    EXPECT_NE(frame.iconHandle, nullptr);
    EXPECT_FALSE(backend.icon.empty());
    // Drawing goes to page 1: page 0 holds what is shown until the next present.
    fillBox(nullptr, 0, 0, 1, 1, 0xFF123456);
    EXPECT_NE(visiblePage().at(0, 0), 0xFF123456u);
}

TEST_F(FrameTest, ZeroSizeGivesNoWindowNoImagesNoIcon) {
    // One zero side is enough to prevent opening, whichever it is. The frame is not destroyed
    // between the rounds, so the second create runs on the fields left by the first.
    for (auto [w, h] : {std::pair{0, 511}, std::pair{648, 0}}) {
        frame.create(0, 0, w, h, "VORN", 0, 0);
        EXPECT_FALSE(backend.opened);
        EXPECT_EQ(frame.titleImage, nullptr);
        EXPECT_EQ(frame.bottomStripImage, nullptr);
        EXPECT_EQ(frame.sideStripImage, nullptr);
        EXPECT_EQ(frame.iconHandle, nullptr);
        EXPECT_EQ(frame.windowHandle, nullptr);
        frame.setBarColour(0x123456); // only the field changes
        EXPECT_EQ(frame.barColour, 0x123456u);
        EXPECT_EQ(frame.titleImage, nullptr);
    }
}

TEST_F(FrameTest, SetSizeReopensAtTheNewSize) {
    openGameFrame();
    frame.setSize(320, 200);
    EXPECT_EQ(backend.width, 320);
    EXPECT_EQ(backend.height, 200);
    EXPECT_EQ(frame.titleImage->width, 320);
    EXPECT_EQ(frame.titleImage->height, 200);
    EXPECT_EQ(frame.bottomStripImage->width, 312);
    EXPECT_EQ(frame.sideStripImage->height, 200);
    // The buttons are anchored to the right edge: 320 - 3 = 317, matching 648 - 3 = 645 at the
    // game's size.
    EXPECT_EQ(pixel(frame.titleImage, 317, 10), OpaqueBlack); // close outline at width - 3
    EXPECT_EQ(pixel(frame.titleImage, 318, 10), gradientRow(10));
}

TEST_F(FrameTest, CreateFillsEveryFieldWithItsInitialValue) {
    // These fields are set to wrong values first, so their checks pass only if create overwrites
    // them rather than relying on fresh members.
    frame.pointerX = 7;
    frame.dragging = 1;
    frame.hideClose = 1;
    frame.hoverColour = 1;
    openGameFrame();
    // The origin fields stay 0 even though the window itself is centred at (316, 256), so they do
    // not hold its position on the desktop.
    EXPECT_EQ(frame.originX, 0);
    EXPECT_EQ(frame.originY, 0);
    EXPECT_EQ(frame.titleLength, 4);
    EXPECT_EQ(frame.frameColour, 0x00E0E0E0u);
    EXPECT_EQ(frame.titleBackdropColour, 0u);
    EXPECT_EQ(frame.minimizeGlyphColour, 0x00FF0000u);
    EXPECT_EQ(frame.closeGlyphColour, 0x00FF0000u);
    EXPECT_EQ(frame.hoverColour, 0x00FFFFFFu);
    EXPECT_EQ(frame.buttonBoxColour, 0u);
    EXPECT_EQ(frame.pointerX, 0);
    EXPECT_EQ(frame.pointerY, 0);
    EXPECT_EQ(frame.dragging, 0);
    EXPECT_EQ(frame.hideClose, 0);
    EXPECT_EQ(frame.alphaBase, 255);
}

TEST_F(FrameTest, EverySetterStoresAndRendersAtOnce) {
    // The font's shapes are looked up rather than hard-coded. Adding the offsets to a text or
    // glyph origin, such as 308 + textX, gives a pixel that is certain to be part of the shape.
    const auto [textX, textY] = firstShapePixel("VORN");
    const auto [closeX, closeY] = firstShapePixel("x");
    const auto [minimizeX, minimizeY] = firstShapePixel("-");
    struct Case {
        const char* what;
        // Each case applies one setter to a fresh game frame and then reads one pixel, with no
        // explicit render call between, so the setter itself must redraw.
        std::function<void(FrameWindow&)> set;
        std::int32_t x, y;
        Colour expected;
    };
    // Flags other than 1 too: any non-zero value hides.
    const Case cases[] = {
        {"bar", [](FrameWindow& f) { f.setBarColour(0x7F123456); }, 50, 5, 0x2D123456},
        {"title text", [](FrameWindow& f) { f.setTitleTextColour(0x80AABBCC); }, 308 + textX,
         10 + textY, 0xFFAABBCC},
        {"backdrop", [](FrameWindow& f) { f.setTitleBackdropColour(0x01ABCDEF); }, 306, 6,
         0x28ABCDEF},
        {"frame", [](FrameWindow& f) { f.setFrameColour(0x12345678); }, 50, 27, 0x12345678},
        {"close box", [](FrameWindow& f) { f.setButtonBoxColour(0x40112233); }, 645, 10,
         0xFF112233},
        {"minimize box", [](FrameWindow& f) { f.setButtonBoxColour(0x40112233); }, 593, 10,
         0xFF112233},
        {"close glyph", [](FrameWindow& f) { f.setCloseGlyphColour(0x00336699); }, 630 + closeX,
         6 + closeY, 0xFF336699},
        {"minimize glyph", [](FrameWindow& f) { f.setMinimizeGlyphColour(0x80996633); },
         604 + minimizeX, 7 + minimizeY, 0xFF996633},
        {"hide close", [](FrameWindow& f) { f.setHideClose(2); }, 645, 10, gradientRow(10)},
        {"hide minimize", [](FrameWindow& f) { f.setHideMinimize(2); }, 593, 10, gradientRow(10)},
        {"hide minimize keeps close", [](FrameWindow& f) { f.setHideMinimize(2); }, 645, 10,
         OpaqueBlack},
        {"hide minimize glyph", [](FrameWindow& f) { f.setHideMinimize(2); }, 604 + minimizeX,
         7 + minimizeY, gradientRow(7 + minimizeY)},
        {"hide text", [](FrameWindow& f) { f.setHideTitleText(0x80); }, 308 + textX, 10 + textY,
         Backdrop},
        {"hide backdrop", [](FrameWindow& f) { f.setHideTitleBackdrop(1); }, 306, 6,
         gradientRow(6)},
        {"hide backdrop, beside the text", [](FrameWindow& f) { f.setHideTitleBackdrop(1); }, 307,
         10, gradientRow(10)},
        {"title", [](FrameWindow& f) { f.setTitle("AB"); }, 306, 6, gradientRow(6)},
        {"longer title", [](FrameWindow& f) { f.setTitle("VORN VORN"); }, 286, 6, Backdrop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openGameFrame();
        // Reading the pixel first guards against a case that would pass even if its setter did
        // nothing. Where opaque black is expected, as when close must survive hiding minimize, the
        // pixel is meant to stay the same and the guard is skipped.
        const Colour before = pixel(frame.titleImage, c.x, c.y);
        c.set(frame);
        // For the titles the backdrop moves with the length: "AB" starts at 316, so its backdrop
        // begins at 314 and column 306 returns to gradient; the nine characters of "VORN VORN"
        // start at 288, so it begins at 286.
        EXPECT_EQ(pixel(frame.titleImage, c.x, c.y), c.expected);
        if (c.expected != OpaqueBlack) {
            EXPECT_NE(before, c.expected) << "case shows nothing";
        }
        frame.destroyFrame();
    }
    openGameFrame();
    frame.setHideTitleBackdrop(1);
    // Hiding the backdrop must leave the text in place, as the two have separate flags.
    EXPECT_EQ(pixel(frame.titleImage, 308 + textX, 10 + textY), OpaqueBlack);
    frame.setTitle("AB");
    EXPECT_EQ(frame.titleLength, 2);
}

// Fixes the drawing order: buttons first, then the backdrop over them, then the text. Swapping the
// first two would leave outlines or red glyphs visible in rows 6 to 21.
TEST_F(FrameTest, BackdropCoversTheButtonsAndTheTextLiesOnTop) {
    const std::string wide(100, 'M'); // from x -76 to 724: over both buttons
    frame.create(0, 0, 648, 511, wide.c_str(), 0, 0);
    for (std::int32_t x : {593, 619, 645}) {
        EXPECT_EQ(pixel(frame.titleImage, x, 5), OpaqueBlack) << x; // outline above the box
        // Rows 6 to 9 lie above the text, so the outline columns must be pure backdrop there. The
        // wider check below accepts black for the letters and could not tell a leftover outline
        // from them.
        for (std::int32_t y = 6; y < 10; ++y)
            EXPECT_EQ(pixel(frame.titleImage, x, y), Backdrop) << x << "," << y;
    }
    for (std::int32_t y = 6; y <= 21; ++y) {
        for (std::int32_t x = 593; x < 648; ++x) {
            const Colour c = pixel(frame.titleImage, x, y);
            EXPECT_TRUE(c == Backdrop || c == OpaqueBlack) << x << "," << y;
        }
    }
}

// The split fields keep the channels of the last colour drawn, which reveals the order: bar, close
// glyph, minimize glyph, backdrop, text. Each case hides one more of the later steps, so the one
// before it becomes the last.
TEST_F(FrameTest, ScratchColourIsTheLastOneSplit) {
    struct Case {
        const char* what;
        std::uint8_t hideText, hideBackdrop, hideMinimize, hideClose;
        std::uint8_t red, green, blue;
    };
    const Case cases[] = {
        {"text", 0, 0, 0, 0, 0xAA, 0xBB, 0xCC},
        {"backdrop", 1, 0, 0, 0, 0x44, 0x55, 0x66},
        {"minimize glyph", 1, 1, 0, 0, 0x77, 0x88, 0x99},
        {"close glyph", 1, 1, 1, 0, 0x11, 0x22, 0x33},
        {"bar", 1, 1, 1, 1, 0x12, 0x34, 0x56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.create(0, 0, 648, 511, "VORN", 0x7F123456, 0x80AABBCC);
        // The fields are written directly and rendered once below; the setters would each redraw
        // at once. Every colour has different channels, so a match identifies the step that left
        // it.
        frame.titleBackdropColour = 0x01445566;
        frame.minimizeGlyphColour = 0x02778899;
        frame.closeGlyphColour = 0x03112233;
        frame.hideTitleText = c.hideText;
        frame.hideTitleBackdrop = c.hideBackdrop;
        frame.hideMinimize = c.hideMinimize;
        frame.hideClose = c.hideClose;
        frame.renderTitleBar();
        EXPECT_EQ(frame.splitRed, c.red);
        EXPECT_EQ(frame.splitGreen, c.green);
        EXPECT_EQ(frame.splitBlue, c.blue);
        frame.destroyFrame();
    }
}

TEST_F(FrameTest, SetSizeWithAZeroSideOnlyStoresIt) {
    openGameFrame();
    // Comparing this handle afterwards shows that the old image is kept, not rebuilt at the same
    // size.
    const Image title = frame.titleImage;
    frame.setSize(0, 200);
    // After this call the frame's size fields and its images disagree: the fields say 0 x 200,
    // while the window and title image remain 648 x 511. Code that indexes the image must
    // therefore use the image's own size.
    EXPECT_EQ(frame.width, 0);
    EXPECT_EQ(frame.height, 200);
    EXPECT_EQ(backend.width, 648);
    EXPECT_EQ(backend.height, 511);
    EXPECT_EQ(frame.titleImage, title);
    EXPECT_EQ(frame.titleImage->width, 648);
}
