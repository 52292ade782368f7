#include "app/game_app.h"

#include "game/board.h"
#include "game/opponent.h"

namespace {

constexpr std::int32_t FallSleepMs = 2;

// The corner of the two toggle buttons.
bool inButtonCorner(std::int32_t x, std::int32_t y) {
    return y >= ButtonCornerTop && x > ButtonCornerLeft;
}

// Settles a finished game: a beep after the last animation frame, then the picture.
void endGame(GameApp& app, std::int32_t winner) {
    beep();
    app.gameResult = winner;
    if (app.drawFlag == 1) {
        app.gameResult = 3;
        app.drawFlag = 0;
    }
}

// One step of a fall: the whole window with the falling piece at y, as a picture of its own.
void drawFallStep(GameApp& app, std::int32_t y) {
    clearWorkPage();
    app.frame.drawFrame();
    putImage(nullptr, BackgroundX, BackgroundY, app.images[BackgroundImage], PutOpaque, 255);
    putImage(nullptr, FieldX, FieldY, app.images[FieldImage], PutOpaque, 255);
    app.settingsButton.drawButton();
    app.iconButton.drawButton();
    drawPieces(app);
    const std::int32_t x = pieceX(app.dropColumn);
    putImage(nullptr, x, y, app.images[fallingPieceImage], PutAlpha, 255);
    putImage(nullptr, x, y, app.images[GlossImage], PutAlpha, 255);
}

} // namespace

void handleBoardClick(GameApp& app) {
    const std::int32_t x = app.frame.pointerX, y = app.frame.pointerY;
    // A press on the strip's last row plays, though the marker did not follow the pointer there.
    if (y < TitleStripBottom || inButtonCorner(x, y)) return;

    app.lastDropResult = dropPiece(Board, turn, std::int8_t(app.hoveredColumn));
    if (app.lastDropResult != -1) return; // a full column: refused without a sound

    app.dropColumn = app.hoveredColumn;
    fallingPieceImage = HumanPieceImage;
    finishDrop(app);
    if (turn == 0) {
        endGame(app, 1);
        return;
    }

    app.dropColumn = chooseComputerColumn();
    dropPiece(Board, turn, std::int8_t(app.dropColumn));
    fallingPieceImage = ComputerPieceImage;
    finishDrop(app);
    if (turn == 0) {
        endGame(app, 2);
        return;
    }
    app.lastDropResult = 0;
}

void finishDrop(GameApp& app) {
    --movesLeft;
    if (longestRun(Board, turn) > 3) {
        turn = 0; // the side that dropped has won, even with the last free cell
    } else if (movesLeft != 0) {
        turn = -turn;
    } else {
        turn = 0;
        app.drawFlag = 1;
    }
    computeDropDepth(app.dropColumn, app.dropDepth);
    animateDrop(app);
    syncDisplayBoard();
}

void animateDrop(GameApp& app) {
    const std::int32_t restingY = PieceTop + PieceStep * app.dropDepth;
    // A fall step is a frame outside the main loop: it polls, draws, sleeps and presents.
    for (std::int32_t y = MarkerY; y <= restingY; y += FallPixelsPerStep) {
        // Only the title bar reacts during the fall; whatever else was input is gone.
        if (pollEvent(app.event)) app.frame.handleFrameEvent(app.event);
        drawFallStep(app, y);
        sleepMs(FallSleepMs);
        presentWorkPage();
    }
}

void drawResultPicture(GameApp& app) {
    struct Placement {
        std::int32_t slot, x, y;
    };
    static constexpr Placement results[] = {{WinImage, WinPictureX, ResultY},
                                            {LostImage, LostPictureX, ResultY},
                                            {DrawImage, DrawPictureX, ResultY}};
    if (app.gameResult < 1 || app.gameResult > 3) return;
    const Placement& p = results[app.gameResult - 1];
    putImage(nullptr, p.x, p.y, app.images[p.slot], PutAlpha, 255);
}
