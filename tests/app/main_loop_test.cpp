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
    EXPECT_EQ(movesLeft, 42);  // the buttons' corner never plays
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
