#include "app/game_app.h"

#include "game/board.h"
#include "platform/core/input_rules.h"
#include "skins/settings_screen.h"

namespace {

constexpr std::int32_t FrameSleepMs = 5;

// What the frame's event means to the board screen: a press plays while a game runs, a
// key press starts the next game once one has ended.
void handleBoardEvent(GameApp& app) {
    updateHoveredColumn(app);
    if (app.event.kind == ButtonPress && turn != 0) {
        handleBoardClick(app);
    } else if (app.event.kind == KeyPress && turn == 0) {
        app.gameResult = 0;
        resetGame();
    }
}

void handleEvent(GameApp& app) {
    app.frame.handleFrameEvent(app.event);
    if (app.settingsButton.handleButtonEvent(app.event) == 1) app.settingsShown ^= 1;
    if (app.iconButton.handleButtonEvent(app.event) == 1) {
        app.iconButtonState ^= 1;
        app.iconButton.setIcon(app.images[app.iconButtonState == 1 ? SnIcon : SyIcon], 0);
    }
    if (app.settingsShown == 0) handleBoardEvent(app);
}

} // namespace

void runFrame(GameApp& app) {
    clearWorkPage();
    app.frame.drawFrame();
    putImage(nullptr, BackgroundX, BackgroundY, app.images[BackgroundImage], PutOpaque, 255);
    putImage(nullptr, FieldX, FieldY, app.images[FieldImage], PutOpaque, 255);
    if (pollEvent(app.event)) handleEvent(app);
    app.settingsButton.drawButton();
    app.iconButton.drawButton();
    if (app.settingsShown != 0) {
        settingsScreenFrame({app.settingsPress, app.settingsArmed, app.images, app.skins,
                             app.frame.pointerX, app.frame.pointerY, app.event});
    } else {
        drawPieces(app);
        if (turn != 0) drawHoverMarker(app);
        drawResultPicture(app);
    }
    presentWorkPage();
    sleepMs(FrameSleepMs);
}

void runMainLoop(GameApp& app) {
    do {
        runFrame(app);
    } while (!isKeyDown(ScancodeEscape));
}
