/*
 * Checks a two-state button at two levels: the off-screen face picture it renders for itself, and
 * the work page that drawButton puts a backdrop and that face on. Each test runs on a headless
 * backend, creates a button, feeds it events or calls setters, then compares exact pixels.
 * Expected values come from a vertical alpha gradient plus an icon added on top. Moves store the
 * pointer and releases test that stored place, so a test must move before it releases, unless it
 * is about the starting pointer.
 */
#include "picture_check.h"
#include "platform/headless/headless.h"
#include "widgets/toggle_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Opaque black, which clearWorkPage leaves, so a pixel still equal to it was not drawn on.
constexpr Colour Clear = 0xFF000000;
constexpr Colour Backdrop = 0x00F0F0F0;
// Colour 0x102030 at alpha 0x40: PutAdd with factor 255 adds 0x3F, 0x0F, 0x1F, 0x2F.
constexpr Colour IconColour = 0x40102030;

// For button events the second argument is the button, not a place: eventOf(ButtonRelease,
// ButtonLeft) puts ButtonLeft into x. Only mouse events carry a position here.
InputEvent eventOf(std::int32_t kind, std::int32_t x = 0, std::int32_t y = 0) {
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

// The game's button gradient: black, step 255 / 25 = 10.
constexpr Colour offRow(std::int32_t row) {
    return Colour(10 * row) << 24;
}
// Valid from row 1 on: row 1 gives 255 and row 24 gives 25. Row 0 would give 265, which does not
// fit the alpha byte, and the on look leaves that row alone anyway.
constexpr Colour onRow(std::int32_t row) {
    return Colour(255 - 10 * (row - 1)) << 24;
}

class ToggleButtonTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    ToggleButton button;
    std::vector<Image> icons;

    void SetUp() override {
        installBackend(&backend);
        openScreen(648, 511);
        setWorkPage(1);
    }
    void TearDown() override {
        // Several tests have already destroyed the button themselves, so destroyButton must bear a
        // second call. The backend goes last, after everything made under it.
        button.destroyButton();
        for (Image icon : icons) destroyImage(icon);
        installBackend(nullptr);
    }

    // A 23 x 21 icon like the game's, its top-left pixel the mask colour.
    Image gameIcon() { return makeIcon(23, 21); }
    Image makeIcon(std::int32_t w, std::int32_t h) {
        Image icon = createImage(w, h, IconColour);
        if (w > 0 && h > 0) icon->at(0, 0) = MaskColour;
        // Hands the image to TearDown, which destroys it once. An icon that the button itself is
        // to release must not come from here.
        icons.push_back(icon);
        return icon;
    }
    // The expected numbers below rest on this geometry: the face is 27 x 25, and a game icon at
    // offset (2, 2) covers columns 2 to 24 and rows 2 to 22. A null icon is allowed.
    void createGameButton(Image icon) { button.create(582, 479, 27, 25, icon, 0x000000, 2, 2, 0); }
    // Reads the rendered face in its own coordinates, without drawButton. It needs a button that
    // has a face, so not one created with a zero side.
    Colour face(std::int32_t x, std::int32_t y) const { return button.faceImage->at(x, y); }
    void moveTo(std::int32_t x, std::int32_t y) {
        button.handleButtonEvent(eventOf(MouseMove, x, y));
    }
    std::int32_t release() { return button.handleButtonEvent(eventOf(ButtonRelease, ButtonLeft)); }
};

Colour work(std::int32_t x, std::int32_t y) {
    return editWorkPage().at(x, y);
}

} // namespace

TEST_F(ToggleButtonTest, CreateStoresTheArgumentsAndRendersTheOffLook) {
    Image icon = gameIcon();
    // Dirties two fields first, so that the zeros expected below prove create resets them.
    button.state = 1;
    button.pointerX = 9;
    createGameButton(icon);
    EXPECT_EQ(button.x, 582);
    EXPECT_EQ(button.y, 479);
    EXPECT_EQ(button.iconX, 2);
    EXPECT_EQ(button.iconY, 2);
    EXPECT_EQ(button.iconWidth, 23);
    EXPECT_EQ(button.iconHeight, 21);
    EXPECT_EQ(button.backdropColour, Backdrop);
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(button.pointerX, 0);
    EXPECT_EQ(button.alphaBase, 255);
    EXPECT_EQ(button.icon, icon);
    ASSERT_NE(button.faceImage, nullptr);
    EXPECT_EQ(button.faceImage->width, 27);
    EXPECT_EQ(button.faceImage->height, 25);
}

TEST_F(ToggleButtonTest, OffLookRowsAndIconAddedAtTheOffset) {
    createGameButton(gameIcon());
    // Columns 0, 1, 25 and 26 lie outside the icon (columns 2 to 24).
    for (std::int32_t row = 0; row < 25; ++row) {
        for (std::int32_t x : {0, 1, 25, 26})
            EXPECT_EQ(face(x, row), offRow(row)) << x << "," << row;
    }
    EXPECT_EQ(face(2, 2), offRow(2)); // the icon's mask pixel is skipped
    // Row 2 has alpha 20, and 20 + 63 = 83 = 0x53. The black gradient adds nothing to the icon's
    // 0F 1F 2F.
    EXPECT_EQ(face(3, 2), 0x530F1F2Fu);
    EXPECT_EQ(face(24, 22), 0xFF0F1F2Fu); // 220 + 63 saturates
    // Rows 1 and 23 lie just above and below the icon, so these two catch an icon placed or sized
    // one row off.
    EXPECT_EQ(face(3, 1), offRow(1));
    EXPECT_EQ(face(24, 23), offRow(23));
}

// Row 0 still shows the off look because the on look is rendered over the same picture from row 1
// down.
TEST_F(ToggleButtonTest, OnLookKeepsRowZeroAndShiftsTheIconByOne) {
    createGameButton(gameIcon());
    moveTo(590, 490);
    ASSERT_EQ(release(), 1);
    ASSERT_EQ(button.getState(), 1);
    for (std::int32_t x : {0, 1, 2, 26}) { // the on look's icon covers columns 3 to 25
        EXPECT_EQ(face(x, 0), offRow(0));
        for (std::int32_t row = 1; row < 25; ++row)
            EXPECT_EQ(face(x, row), onRow(row)) << x << "," << row;
    }
    EXPECT_EQ(face(2, 2), onRow(2));
    EXPECT_EQ(face(3, 3), onRow(3));      // the mask pixel, now at (3, 3)
    EXPECT_EQ(face(4, 3), 0xFF0F1F2Fu);   // 235 + 63 saturates
    EXPECT_EQ(face(25, 23), 0x620F1F2Fu); // 35 + 63 at the icon's last pixel
    EXPECT_EQ(face(25, 24), onRow(24));
    EXPECT_EQ(face(26, 23), onRow(23));
}

TEST_F(ToggleButtonTest, ReleaseAreaIncludesOneBeyondTheFace) {
    struct Case {
        std::int32_t x, y;
        bool toggles;
    };
    // Both far edges count as inside: 582 + 27 = 609 and 479 + 25 = 504 toggle, while 610 and 505
    // do not.
    const Case cases[] = {
        {582, 479, true},  {609, 504, true},  {609, 479, true},  {582, 504, true},
        {595, 490, true},  {581, 479, false}, {582, 478, false}, {610, 504, false},
        {609, 505, false}, {581, 504, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        createGameButton(nullptr);
        moveTo(c.x, c.y);
        EXPECT_EQ(release(), c.toggles ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(button.getState(), c.toggles ? 1 : 0) << c.x << "," << c.y;
        button.destroyButton();
    }
}

TEST_F(ToggleButtonTest, OnlyReleasesCountWherePressedDoesNotMatter) {
    createGameButton(gameIcon());
    moveTo(100, 100);
    EXPECT_EQ(button.handleButtonEvent(eventOf(ButtonPress, ButtonLeft)), 0);
    moveTo(590, 490);
    EXPECT_EQ(button.handleButtonEvent(eventOf(ButtonPress, ButtonLeft)), 0);
    EXPECT_EQ(button.handleButtonEvent(eventOf(DoubleClick, ButtonLeft)), 0);
    EXPECT_EQ(button.getState(), 0);
    // The right button's release toggles just as the left one's does. The presses and the double
    // click before it changed nothing.
    EXPECT_EQ(button.handleButtonEvent(eventOf(ButtonRelease, ButtonRight)), 1);
    EXPECT_EQ(button.getState(), 1);
    moveTo(100, 100);
    EXPECT_EQ(release(), 0);
    EXPECT_EQ(button.getState(), 1);
}

TEST_F(ToggleButtonTest, TwoReleasesToggleTwiceBackToTheOffLook) {
    createGameButton(gameIcon());
    // A copy, since the releases below render into the face again.
    const std::vector<Colour> offLook = button.faceImage->pixels;
    moveTo(590, 490);
    EXPECT_EQ(release(), 1);
    EXPECT_EQ(release(), 1);
    EXPECT_EQ(button.getState(), 0);
    EXPECT_TRUE(samePicture(button.faceImage->pixels, offLook, button.faceImage->width,
                            button.faceImage->height, "face"));
}

TEST_F(ToggleButtonTest, StoredPointerStartsAtOriginAndIgnoresMouseEnter) {
    createGameButton(nullptr);
    // No move has come yet, so the stored pointer is (0, 0), far outside a button at (582, 479).
    EXPECT_EQ(release(), 0);
    button.handleButtonEvent(eventOf(MouseEnter, 590, 490));
    EXPECT_EQ(release(), 0);
    button.destroyButton();
    button.create(0, 0, 10, 10, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(release(), 1); // covers (0, 0)
}

TEST_F(ToggleButtonTest, IconOffsets) {
    struct Case {
        std::int32_t iconW, iconH; // 0: no icon
        std::int32_t argX, argY;
        std::int32_t expectX, expectY;
    };
    // Centring takes half the space left over: (27 - 23) / 2 = 2. For the 30 x 30 icon, -3 / 2
    // gives -1 and -5 / 2 gives -2, where rounding down would give -2 and -3. Without an icon the
    // offsets become 0 whatever was asked for.
    const Case cases[] = {
        {23, 21, CentreOffset, CentreOffset, 2, 2},
        {20, 21, CentreOffset, 7, 3, 7},              // (27 - 20) / 2 truncated
        {30, 30, CentreOffset, CentreOffset, -1, -2}, // negative halves truncate toward zero
        {0, 0, 5, 5, 0, 0},
        {0, 0, CentreOffset, CentreOffset, 0, 0},
    };
    for (const Case& c : cases) {
        Image icon = c.iconW ? makeIcon(c.iconW, c.iconH) : nullptr;
        button.create(582, 479, 27, 25, icon, 0, c.argX, c.argY, 0);
        EXPECT_EQ(button.iconX, c.expectX) << c.iconW << " " << c.argX;
        EXPECT_EQ(button.iconY, c.expectY) << c.iconW << " " << c.argY;
        EXPECT_EQ(button.iconWidth, c.iconW);
        EXPECT_EQ(button.iconHeight, c.iconH);
        button.destroyButton();
    }
}

// Offsets are settled in create alone. A later icon of another size is not centred again, and a
// button created without an icon keeps offset (0, 0) even though 5, 5 was passed.
TEST_F(ToggleButtonTest, SetIconKeepsTheOffsets) {
    button.create(582, 479, 27, 25, gameIcon(), 0, CentreOffset, CentreOffset, 0);
    Image small = makeIcon(9, 7);
    button.setIcon(small, 0);
    EXPECT_EQ(button.iconX, 2);
    EXPECT_EQ(button.iconY, 2);
    EXPECT_EQ(button.iconWidth, 9);
    EXPECT_EQ(button.iconHeight, 7);
    EXPECT_EQ(face(3, 2), 0x530F1F2Fu);
    // The 9 pixel wide icon at offset 2 ends at column 10, so column 12 shows the bare gradient
    // again.
    EXPECT_EQ(face(12, 2), offRow(2)); // the old, wider icon is gone
    button.setIcon(nullptr, 0);
    // Removing an icon leaves -1 as its size, unlike create without an icon, which leaves 0.
    EXPECT_EQ(button.iconWidth, -1);
    EXPECT_EQ(button.iconHeight, -1);
    EXPECT_EQ(face(3, 2), offRow(2));
    button.destroyButton();

    button.create(582, 479, 27, 25, nullptr, 0, 5, 5, 0);
    button.setIcon(gameIcon(), 0);
    EXPECT_EQ(button.iconX, 0);
    EXPECT_EQ(button.iconY, 0);
    EXPECT_EQ(face(0, 0), offRow(0)); // mask pixel
    // Row 0 has alpha 0, so the icon's 63 = 0x3F stands alone.
    EXPECT_EQ(face(1, 0), 0x3F0F1F2Fu);
}

TEST_F(ToggleButtonTest, SetIconCanReleaseTheOldIcon) {
    Image old = createImage(23, 21, IconColour); // not in icons: the button releases it
    createGameButton(old);
    Image next = gameIcon();
    button.setIcon(next, 1);
    // TearDown also destroys next, so the button must not release it in the second call below.
    EXPECT_EQ(button.icon, next);
    // Asking to release the icon that is being set again keeps it alive.
    button.setIcon(next, 1);
    EXPECT_EQ(button.icon, next);
    EXPECT_EQ(next->width, 23);
    EXPECT_EQ(face(3, 2), 0x530F1F2Fu);
}

TEST_F(ToggleButtonTest, SettersReRenderTheCurrentLook) {
    createGameButton(gameIcon());
    button.setColour(0x80123456);
    // The gradient supplies the alpha and the 0x80 passed in is dropped: row 5 has 5 * 10 = 50 =
    // 0x32.
    EXPECT_EQ(face(0, 5), 0x32123456u);
    moveTo(590, 490);
    release();
    button.setColour(0x00654321);
    EXPECT_EQ(face(0, 1), 0xFF654321u);
    EXPECT_EQ(face(0, 0), 0x00123456u); // row 0 from the earlier off look
}

// A new size means a new face picture, which starts out in the mask colour. The on look does not
// touch row 0, so the mask stays visible there until an off look is rendered.
TEST_F(ToggleButtonTest, SetSizeInStateOneLeavesRowZeroMasked) {
    createGameButton(gameIcon());
    moveTo(590, 490);
    release();
    fillBox(nullptr, 0, 0, 10, 10, 0xFF123456);
    button.setSize(30, 20);
    EXPECT_EQ(work(5, 5), Clear); // the work page was cleared
    ASSERT_EQ(button.faceImage->width, 30);
    ASSERT_EQ(button.faceImage->height, 20);
    EXPECT_EQ(button.width, 30);
    EXPECT_EQ(button.height, 20);
    for (std::int32_t x : {0, 29}) {
        EXPECT_EQ(face(x, 0), MaskColour);
        // Step 255 / 20 = 12.
        for (std::int32_t row = 1; row < 20; ++row) {
            EXPECT_EQ(face(x, row), Colour(255 - 12 * (row - 1)) << 24) << x << "," << row;
        }
    }
    // PutAlpha shows the mask as (nearly) opaque magenta over the backdrop.
    button.drawButton();
    EXPECT_EQ(work(582, 479), 0xFEFE00FEu);
}

// The call must return before it does anything: the face is the same object, the size is kept, and
// the scribble shows that the work page was not cleared.
TEST_F(ToggleButtonTest, SetSizeWithAZeroSideDoesNothing) {
    createGameButton(nullptr);
    Image faceBefore = button.faceImage;
    fillBox(nullptr, 0, 0, 10, 10, 0xFF123456);
    button.setSize(0, 40);
    button.setSize(40, 0);
    EXPECT_EQ(button.faceImage, faceBefore);
    EXPECT_EQ(button.width, 27);
    EXPECT_EQ(button.height, 25);
    EXPECT_EQ(work(5, 5), 0xFF123456u);
}

TEST_F(ToggleButtonTest, DrawButtonPutsBackdropAndFace) {
    createGameButton(gameIcon());
    clearWorkPage();
    button.drawButton();
    // Backdrop x 581..609, y 479..504; only its left and right columns and bottom row show.
    for (std::int32_t y = 479; y <= 504; ++y) {
        EXPECT_EQ(work(581, y), Backdrop) << y;
        EXPECT_EQ(work(609, y), Backdrop) << y;
    }
    for (std::int32_t x = 581; x <= 609; ++x) EXPECT_EQ(work(x, 504), Backdrop) << x;
    EXPECT_EQ(work(582, 479), Backdrop);    // face row 0 has alpha 0
    // The value fits 240 * (256 - 10) / 256 = 230 = 0xE6, the black face itself adding nothing.
    EXPECT_EQ(work(582, 480), 0x00E6E6E6u); // alpha 10 over the backdrop
    // Likewise 240 * 16 / 256 = 15 = 0x0F. The alpha byte is blended too: 240 * 240 / 256 = 225 =
    // 0xE1.
    EXPECT_EQ(work(582, 503), 0xE10F0F0Fu); // alpha 240
    // Two points just outside each corner of the backdrop, one to the side and one above or below.
    for (auto [x, y] :
         {std::pair{580, 479}, std::pair{610, 479}, std::pair{581, 478}, std::pair{609, 478},
          std::pair{581, 505}, std::pair{609, 505}, std::pair{610, 504}, std::pair{580, 504}}) {
        EXPECT_EQ(work(x, y), Clear) << x << "," << y;
    }
}

TEST_F(ToggleButtonTest, HiddenBackdropPutsOnlyTheFace) {
    button.create(582, 479, 27, 25, nullptr, 0, 2, 2, 1);
    clearWorkPage();
    button.drawButton();
    EXPECT_EQ(work(581, 480), Clear);
    EXPECT_EQ(work(582, 479), Clear);
    EXPECT_EQ(work(582, 480), 0xF5000000u); // alpha 10 over opaque black
    EXPECT_EQ(work(608, 504), Clear);
}

// A zero width gives no face, yet the button still toggles: its release area includes the far
// edge, so x = 10 alone hits it. The setters and drawButton must cope with the null face.
TEST_F(ToggleButtonTest, WithoutAFaceOnlyTheFieldsChange) {
    button.create(10, 10, 0, 5, gameIcon(), 0, 2, 2, 0);
    EXPECT_EQ(button.faceImage, nullptr);
    moveTo(10, 12);
    EXPECT_EQ(release(), 1);
    EXPECT_EQ(button.getState(), 1);
    button.setColour(0x123456);
    button.setIcon(nullptr, 0);
    clearWorkPage();
    button.drawButton();
    // The backdrop runs from x - 1 to x + width, y to y + height.
    EXPECT_EQ(work(9, 10), Backdrop);
    EXPECT_EQ(work(10, 15), Backdrop);
    EXPECT_EQ(work(11, 10), Clear);
    EXPECT_EQ(work(10, 16), Clear);
}

TEST_F(ToggleButtonTest, EverySetterRendersTheOnLookInStateOne) {
    constexpr Colour Scribble = 0x12345678;
    struct Case {
        const char* what;
        std::function<void(ToggleButton&)> set;
    };
    Image icon = gameIcon();
    // The face colour stays black and the icon stays the same in every case, so one set of
    // expected pixels serves them all. In 0x40000000 only the alpha differs, and the gradient
    // replaces that.
    const Case cases[] = {
        {"icon", [icon](ToggleButton& b) { b.setIcon(icon, 0); }},
        {"backdrop colour", [](ToggleButton& b) { b.setBackdropColour(0x00ABCDEF); }},
        {"colour", [](ToggleButton& b) { b.setColour(0x40000000); }},
        {"position", [](ToggleButton& b) { b.setPosition(100, 200); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One icon serves each button in turn, so destroyButton must leave it alive.
        createGameButton(icon);
        moveTo(590, 490);
        ASSERT_EQ(release(), 1);
        // The box includes its far corner, so 26 and 24 cover the whole 27 x 25 face. Pixels the
        // setter fails to render would keep the scribble.
        fillBox(button.faceImage, 0, 0, 26, 24, Scribble);
        c.set(button);
        for (std::int32_t x : {0, 26}) {
            EXPECT_EQ(face(x, 0), Scribble) << x; // the on look leaves row 0 alone
            for (std::int32_t row = 1; row < 25; ++row)
                EXPECT_EQ(face(x, row), onRow(row)) << x << "," << row;
        }
        EXPECT_EQ(face(4, 3), 0xFF0F1F2Fu); // the icon one pixel right and down
        button.destroyButton();
    }
}

TEST_F(ToggleButtonTest, PositionAndBackdropColourTakeEffectOnThePage) {
    createGameButton(nullptr);
    button.setBackdropColour(0x12345678);
    button.setPosition(100, 200);
    EXPECT_EQ(button.backdropColour, 0x12345678u);
    clearWorkPage();
    button.drawButton();
    EXPECT_EQ(work(99, 200), 0x12345678u); // drawn as stored, alpha included
    EXPECT_EQ(work(127, 225), 0x12345678u);
    EXPECT_EQ(work(581, 479), Clear);
    // The release area moves with the button: the old place no longer answers, and the new far
    // corner is 100 + 27, 200 + 25.
    moveTo(590, 490);
    EXPECT_EQ(release(), 0);
    moveTo(127, 225);
    EXPECT_EQ(release(), 1);
}

TEST_F(ToggleButtonTest, AnyNonZeroFlagHidesTheBackdrop) {
    // 2 and 0x80 have the lowest bit clear, so neither a comparison with 1 nor a test of that bit
    // would pass.
    for (std::uint8_t hide : {2, 0x80, 0xFF}) {
        button.create(582, 479, 27, 25, nullptr, 0, 2, 2, hide);
        clearWorkPage();
        button.drawButton();
        EXPECT_EQ(work(581, 480), Clear) << int(hide);
        EXPECT_EQ(work(582, 479), Clear) << int(hide);
        button.destroyButton();
    }
}
