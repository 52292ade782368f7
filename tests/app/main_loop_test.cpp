#include "app_fixture.h"

// How the frame loop hands each event to the chrome, the two buttons and the board.

TEST_F(AppTest, SettingsButtonOpensAndClosesTheSettingsScreen) {
    start();
    primePointer();
    clickAt(595, 490);
    ASSERT_EQ(app->settingsShown, 1);

    // While the settings screen shows, a press over the board plays nothing.
    clickAt(300, 300);
    EXPECT_EQ(movesLeft, 42);
    EXPECT_EQ(app->skins.fieldIndex, 0);

    clickAt(595, 490);
    EXPECT_EQ(app->settingsShown, 0);
    clickAt(300, 300);
    EXPECT_LT(movesLeft, 42);
}

TEST_F(AppTest, IconButtonSwapsBetweenItsTwoIcons) {
    writePicture("res/another/sy.bmp", 23, 21, 0xFF00FF);
    writePicture("res/another/sn.bmp", 23, 21, 0xFF808080);
    start();
    primePointer();
    ASSERT_EQ(app->iconButton.icon, app->images[SyIcon]);
    clickAt(627, 490);
    EXPECT_EQ(app->iconButton.icon, app->images[SnIcon]);
    EXPECT_EQ(app->iconButton.getState(), 1);
    clickAt(627, 490);
    EXPECT_EQ(app->iconButton.icon, app->images[SyIcon]);
    EXPECT_EQ(app->settingsShown, 0);
    EXPECT_EQ(movesLeft, 42); // the buttons' corner never plays
}

TEST_F(AppTest, TheFrameTakesTheCloseButtonBeforeAnythingElse) {
    start();
    primePointer();
    pointTo(640, 10);
    backend.press();
    try {
        frames(1);
        FAIL() << "the close button did not end the program";
    } catch (const HeadlessExit& exit) {
        EXPECT_EQ(exit.status, 0);
    }
}

TEST_F(AppTest, TheSettingsScreenKeepsEveryEventFromTheBoard) {
    start();
    primePointer();
    // A game that has ended: a key press on the board screen would start the next.
    turn = 0;
    app->gameResult = 1;
    clickAt(595, 490);
    ASSERT_EQ(app->settingsShown, 1);
    pointTo(430, 200); // column 5
    backend.press();
    frames(1);
    backend.release();
    tapKey(backend, 30);
    frames(3);
    EXPECT_EQ(app->hoveredColumn, 0);
    EXPECT_EQ(app->gameResult, 1);
    EXPECT_EQ(turn, 0);

    clickAt(595, 490);
    ASSERT_EQ(app->settingsShown, 0);
    tapKey(backend, 30);
    frames(2);
    EXPECT_EQ(app->gameResult, 0);
    EXPECT_EQ(turn, 1);
}

TEST_F(AppTest, ACloseRequestDoesNotEndTheProgram) {
    start();
    primePointer();
    RawInput close;
    close.kind = RawKind::CloseRequest;
    backend.feed(close);
    EXPECT_NO_THROW(frames(2));
    EXPECT_EQ(turn, 1);
}

TEST_F(AppTest, BackgroundAndFieldCoverTheirPlacesOnBothScreens) {
    // Not opaque, so that only an opaque put shows these colours unchanged.
    writePicture("res/bg/bg.bmp", 640, 480, 0x40203040);
    writePicture("res/field/field.bmp", 369, 318, 0x80A0B0C0);
    start();
    primePointer();
    struct Case {
        std::int32_t x, y;
        Colour rgb;
    };
    const Case inside[] = {
        {4, 27, 0x203040},    {643, 506, 0x203040}, {138, 106, 0x203040}, {139, 105, 0x203040},
        {508, 423, 0x203040}, {507, 424, 0x203040}, {139, 106, 0xA0B0C0}, {507, 423, 0xA0B0C0},
    };
    // The border and the title bar around it.
    const Case outside[] = {{3, 300, 0}, {644, 300, 0}, {300, 26, 0}, {300, 507, 0}};
    for (std::int32_t screen : {0, 1}) {
        if (screen == 1) clickAt(595, 490);
        ASSERT_EQ(app->settingsShown, screen);
        for (const Case& c : inside)
            EXPECT_EQ(shown(c.x, c.y) & 0xFFFFFF, c.rgb)
                << c.x << "," << c.y << " screen " << screen;
        for (const Case& c : outside)
            EXPECT_NE(shown(c.x, c.y) & 0xFFFFFF, 0x203040u)
                << c.x << "," << c.y << " screen " << screen;
    }
}

// A drag by the title bar at any rate: 300 movements queued at once (a fast mouse between
// two frames, each of which takes one event), and the window ends exactly as far as the
// pointer went; the release ends the drag.
TEST_F(AppTest, ABurstOfMovementsDragsTheWindowByTheWholePath) {
    start();
    primePointer();
    backend.movePointer(200, 12);
    frames(1);
    const std::int32_t startX = backend.windowX, startY = backend.windowY;
    backend.press();
    for (std::int32_t i = 1; i <= 300; ++i) backend.movePointer(200 + i, 12 + (i % 3 == 0 ? 2 : 0));
    backend.release();
    frames(10);
    EXPECT_EQ(backend.windowX, startX + 300);
    EXPECT_EQ(backend.windowY, startY + 2);
    backend.movePointer(400, 100);
    frames(2);
    EXPECT_EQ(backend.windowX, startX + 300); // the drag has ended
}
