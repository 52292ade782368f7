/*
 * Checks the state that start-up leaves behind, where pictures are looked for and how the main
 * loop ends. The tests set up files, the working directory and the program folder first and call
 * start() after that, because the picture slots are filled during start-up and later files would
 * not show. Results are then read from the app's slots and buttons, the game's globals and the
 * headless backend's counters. The loop tests feed Escape before entering runMainLoop, which would
 * otherwise keep running.
 */
#include "app_fixture.h"
#include "platform/harness.h"
#include "slot_checks.h"

#include <functional>
#include <utility>

namespace {

// Compares all 32 bits, so a wrong alpha fails as well as a wrong colour. An image without pixels
// would pass, so this says nothing about size.
bool allPixels(Image image, Colour colour) {
    for (Colour c : image->pixels)
        if (c != colour) return false;
    return true;
}

} // namespace

TEST_F(AppTestOffWindows, StartUpCreatesEverySlotAtItsSize) {
    start();
    for (std::int32_t slot = 0; slot < SlotCount; ++slot) {
        // Must be an ASSERT: the next lines dereference the slot, so a null one has to end the
        // test here.
        ASSERT_NE(app->images[slot], nullptr) << slot;
        EXPECT_EQ(app->images[slot]->width, SlotSizes[slot].width) << slot;
        EXPECT_EQ(app->images[slot]->height, SlotSizes[slot].height) << slot;
    }
    EXPECT_TRUE(backend.opened);
    EXPECT_EQ(backend.width, 648);
    EXPECT_EQ(backend.height, 511);
    // Centred on the 1280 x 1024 desktop, and not moved: the frame's position adds up to 0.
    EXPECT_EQ(backend.windowX, 316);
    // (1280 - 648) / 2 is 316, and (1024 - 511) / 2 is 256.5, which whole-number division cuts to
    // 256.
    EXPECT_EQ(backend.windowY, 256);
    EXPECT_EQ(backend.iconWidth, 48);
    EXPECT_EQ(turn, 1);
    // One move for each cell of the empty board: 7 columns of 6 rows.
    EXPECT_EQ(movesLeft, 42);
    EXPECT_EQ(fallingPieceImage, -1);
}

TEST_F(AppTest, PresentPicturesLoadAndMissingOnesStayTransparentBlack) {
    writePicture("res/another/gr.bmp", 23, 21, 0xFF112233);
    writePicture("res/message/win.bmp", 321, 35, 0x80445566);
    start();
    EXPECT_TRUE(allPixels(app->images[GrIcon], 0xFF112233));
    // The half-transparent alpha 0x80 has to survive loading unchanged.
    EXPECT_TRUE(allPixels(app->images[WinImage], 0x80445566));
    for (std::int32_t slot :
         {SyIcon, SnIcon, LostImage, DrawImage, ArrowLeftImage, ArrowRightImage,
          ArrowLeftHoverImage, ArrowRightHoverImage, BackgroundImage, FieldImage})
        EXPECT_TRUE(allPixels(app->images[slot], 0x00000000)) << slot;
}

TEST_F(AppTest, PictureOfAnotherSizeFillsOnlyTheSharedTopLeft) {
    writePicture("res/another/sy.bmp", 10, 30, 0xFF0000FF);
    start();
    Image sy = app->images[SyIcon];
    EXPECT_EQ(sy->width, 23);
    // The file is 10 wide and 30 high, the slot 23 by 21. Column 9 is the file's last and row 20
    // the slot's last, so this is the far corner of the shared area; column 10 is the first one
    // the file does not reach.
    EXPECT_EQ(sy->at(9, 20), 0xFF0000FFu);
    EXPECT_EQ(sy->at(10, 20), 0x00000000u);
}

TEST_F(AppTest, FixedPicturesAreFoundBesideTheProgramFromAnotherFolder) {
    writePicture("res/arrow/strl.bmp", 50, 46, 0xFFABCDEF);
    const auto elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // From here a path relative to the working directory no longer reaches the picture, so only a
    // search beside the program can find it.
    std::filesystem::current_path(elsewhere);
    start();
    EXPECT_TRUE(allPixels(app->images[ArrowLeftImage], 0xFFABCDEF));
}

TEST_F(AppTest, WorkingDirectoryPictureComesFirst) {
    writePicture("res/arrow/strr.bmp", 50, 46, 0xFF000001);
    const auto elsewhere = dir / "elsewhere";
    std::filesystem::current_path(dir);
    std::filesystem::create_directories(elsewhere);
    overrideExecutableFolder(elsewhere.string());
    // The same file name in both places, told apart by colour: 1 for the working directory, 2 for
    // the program's folder.
    writePicture("elsewhere/res/arrow/strr.bmp", 50, 46, 0xFF000002);
    start();
    EXPECT_TRUE(allPixels(app->images[ArrowRightImage], 0xFF000001));
}

// Only a file with something in it stands in for the picture beside the program; an empty
// one or a folder of that name in the working directory is looked past.
TEST_F(AppTest, NothingToReadInTheWorkingDirectoryIsLookedPast) {
    using Path = std::filesystem::path;
    const std::pair<const char*, std::function<void(const Path&)>> inTheWay[] = {
        {"empty", [](const Path& at) { std::ofstream{at}; }},
        {"folder", [](const Path& at) { std::filesystem::create_directories(at); }},
    };
    for (const auto& [name, putInTheWay] : inTheWay) {
        SCOPED_TRACE(name);
        const Path here = dir / name;
        // An ofstream does not create folders, so the parent must exist before the empty file can
        // be put there.
        std::filesystem::create_directories(here / "res/arrow");
        std::filesystem::current_path(here);
        putInTheWay(here / "res/arrow/strr.bmp");
        overrideExecutableFolder((here / "elsewhere").string());
        writePicture(std::string(name) + "/elsewhere/res/arrow/strr.bmp", 50, 46, 0xFF000002);
        // Drops the app of the previous pass, so that the slot checked below was filled by this
        // pass's start().
        app.reset();
        start();
        EXPECT_TRUE(allPixels(app->images[ArrowRightImage], 0xFF000002));
    }
}

TEST_F(AppTest, CorruptPicturesAndMissingResStillStart) {
    std::filesystem::create_directories(dir / "res/another");
    // Begins with the letters of a bitmap signature, but plain text follows where the header
    // should be.
    std::ofstream(dir / "res/another/gr.bmp") << "BM this is not a bitmap";
    start();
    frames(3);
    EXPECT_TRUE(allPixels(app->images[GrIcon], 0x00000000));
    EXPECT_EQ(backend.shows, 1); // nothing changed after the first frame
}

// Pressed and let go before the loop's first look: the look still sees it.
TEST_F(AppTest, AQuickEscapeTapEndsTheLoopAtItsNextLook) {
    start();
    tapKey(backend, ScancodeEscape);
    // A tap lost would leave the loop running: Escape held later ends it, too late.
    backend.onPump = [](HeadlessBackend& b, int pump) {
        if (pump == 20) b.keyDown(ScancodeEscape);
    };
    runMainLoop(*app);
    backend.onPump = nullptr;
    // One pass of the loop sleeps 5 ms, so a total of 5 means that the first pass was also the
    // last.
    EXPECT_EQ(backend.sleptMs, 5);
}

TEST_F(AppTest, LoopPresentsAndLeavesOnEscapeWithStatusZero) {
    start();
    // Held before the loop starts, so the loop makes a single pass: one present and one sleep of 5
    // ms.
    backend.keyDown(ScancodeEscape);
    runMainLoop(*app);
    EXPECT_EQ(backend.shows, 1);
    EXPECT_EQ(backend.sleptMs, 5);
    // The title bar: black text "VORN" somewhere in x 308..339, row 10 to 17.
    bool titleInk = false;
    for (std::int32_t y = 10; y < 18; ++y)
        for (std::int32_t x = 308; x < 340; ++x) titleInk |= (shown(x, y) & 0xFFFFFF) < 0x202020;
    EXPECT_TRUE(titleInk);
    // The border: black strips left, right and bottom.
    EXPECT_EQ(shown(0, 300) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown(647, 300) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown(300, 510) & 0xFFFFFF, 0u);
    try {
        // The headless exit throws its status instead of ending the process; FAIL is reached only
        // if the call comes back.
        exitProgram(0);
        FAIL() << "exitProgram returned";
    } catch (const HeadlessExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
}

TEST_F(AppTest, FrameAndButtonsAreMadeWithTheGamesValues) {
    start();
    EXPECT_STREQ(app->frame.title, "VORN");
    EXPECT_EQ(app->frame.barColour & 0xFFFFFF, 0u);
    EXPECT_EQ(app->frame.titleTextColour & 0xFFFFFF, 0u);
    struct Case {
        const char* name;
        const ToggleButton& button;
        std::int32_t x;
        Image icon;
    };
    const Case cases[] = {
        {"settingsButton", app->settingsButton, 582, app->images[GrIcon]},
        {"iconButton", app->iconButton, 614, app->images[SyIcon]},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.button.x, c.x) << c.name;
        EXPECT_EQ(c.button.y, 479) << c.name;
        EXPECT_EQ(c.button.width, 27) << c.name;
        EXPECT_EQ(c.button.height, 25) << c.name;
        // Compares pointers: the button has to use the slot's own image, not an equal copy.
        EXPECT_EQ(c.button.icon, c.icon) << c.name;
        EXPECT_EQ(c.button.colour & 0xFFFFFF, 0u) << c.name;
        // The 23 by 21 icon sits in the middle of the 27 by 25 button: 2 + 23 + 2 is 27 and 2 + 21
        // + 2 is 25.
        EXPECT_EQ(c.button.iconX, 2) << c.name;
        EXPECT_EQ(c.button.iconY, 2) << c.name;
        EXPECT_EQ(c.button.hideBackdrop, 0) << c.name;
        EXPECT_EQ(c.button.getState(), 0) << c.name;
    }
}
