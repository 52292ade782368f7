#include "app/game_app.h"

#include "game/board.h"
#include "platform/core/input_rules.h"
#include "skins/settings_screen.h"

#include <cstring>
#include <vector>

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

// One frame; true when it took an event.
bool frame(GameApp& app) {
    clearWorkPage();
    app.frame.drawFrame();
    putImage(nullptr, BackgroundX, BackgroundY, app.images[BackgroundImage], PutOpaque, 255);
    putImage(nullptr, FieldX, FieldY, app.images[FieldImage], PutOpaque, 255);
    const bool tookEvent = pollEvent(app.event);
    if (tookEvent) handleEvent(app);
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
    return tookEvent;
}

template <typename T> void append(std::vector<unsigned char>& bytes, const T& value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void appendVersion(std::vector<unsigned char>& bytes, Image image) {
    append(bytes, image ? image->version : 0);
}

// Everything a frame reads besides its event: the game state, the application object
// with its frame, buttons, catalogue and event record, and the contents of every picture
// they own. Compared byte for byte, so a padding byte that changes only costs a wait.
void snapshot(const GameApp& app, std::vector<unsigned char>& bytes) {
    bytes.clear();
    append(bytes, app);
    append(bytes, Board);
    append(bytes, displayBoard);
    append(bytes, turn);
    append(bytes, movesLeft);
    append(bytes, fallingPieceImage);
    for (Image image : app.images) appendVersion(bytes, image);
    for (Image image : {app.frame.titleImage, app.frame.bottomStripImage, app.frame.sideStripImage,
                        app.settingsButton.faceImage, app.iconButton.faceImage,
                        app.settingsButton.icon, app.iconButton.icon})
        appendVersion(bytes, image);
}

bool idleWait = true;

} // namespace

void runFrame(GameApp& app) {
    frame(app);
}

void setIdleWait(bool on) {
    idleWait = on;
}

// A frame is a function of its state and its event. After one that took no event and
// changed nothing, every frame until the next input would be the same, so the loop waits
// for input instead of running them.
void runMainLoop(GameApp& app) {
    std::vector<unsigned char> before, after;
    snapshot(app, before);
    for (;;) {
        const bool tookEvent = frame(app);
        snapshot(app, after);
        if (isKeyDown(ScancodeEscape)) return;
        if (idleWait && !tookEvent && after == before) waitForInput();
        std::swap(before, after);
    }
}
