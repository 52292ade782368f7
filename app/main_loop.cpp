#include "app/game_app.h"

#include "app/harness.h"
#include "game/board.h"
#include "platform/core/input_rules.h"
#include "skins/settings_screen.h"

#include <cstring>
#include <utility>

namespace {

constexpr std::int32_t PassSleepMs = 5;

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

// One pass of the main loop, drawing and presenting one frame; true when it took an event.
// The pause after it is the loop's, which leaves it out before a wait.
bool runPass(GameApp& app) {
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
    return tookEvent;
}

// Everything a pass reads besides its event, by construction rather than by a list: the
// application object (its frame, buttons, catalogue and event record held by value), the
// game state (one object), and every picture's contents, as the platform's stamp of the
// last change to any of them. Compared byte for byte, so a padding byte that changes only
// costs a wait.
struct Snapshot {
    unsigned char app[sizeof(GameApp)];
    unsigned char game[sizeof(GameState)];
    std::uint64_t pictures;
};

void takeSnapshot(const GameApp& app, Snapshot& s) {
    std::memcpy(s.app, static_cast<const void*>(&app), sizeof s.app);
    std::memcpy(s.game, &gameState, sizeof s.game);
    s.pictures = pictureChangeStamp();
}

bool operator==(const Snapshot& a, const Snapshot& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool idleWait = true;

} // namespace

void runLoopPass(GameApp& app) {
    runPass(app);
    sleepMs(PassSleepMs);
}

void setIdleWait(bool on) {
    idleWait = on;
}

// The one place that decides whether passes can be left out. A pass is a function of its
// state and its event. After one that took no event and changed nothing, every pass until
// the next input would be the same, so the loop waits for input instead of running them.
// Below it, the work page's record only says whether a page is new, and presenting shows
// what is new.
void runMainLoop(GameApp& app) {
    static Snapshot snapshots[2]; // a GameApp's size each: kept off the stack
    Snapshot* before = &snapshots[0];
    Snapshot* after = &snapshots[1];
    takeSnapshot(app, *before);
    for (;;) {
        const bool tookEvent = runPass(app);
        takeSnapshot(app, *after);
        // A pause before the wait would only put off the next input's pass, at the cost of
        // a wake-up: no pass that follows a wait depends on when it runs.
        const bool wait = idleWait && !tookEvent && *after == *before;
        if (!wait) sleepMs(PassSleepMs);
        if (isKeyDown(ScancodeEscape)) return;
        if (wait) waitForInput();
        std::swap(before, after);
    }
}
