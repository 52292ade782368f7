/*
 * Turns the pointer position into a board column and board cells into window pixels. The column is
 * kept in app, where the marker and the click handler read it.
 */
#include "app/game_app.h"

#include "game/board.h"

namespace {

void drawPiece(GameApp& app, std::int32_t slot, std::int32_t x, std::int32_t y) {
    putImage(nullptr, x, y, app.images[slot], PutAlpha, 255);
    putImage(nullptr, x, y, app.images[GlossImage], PutAlpha, 255);
}

} // namespace

std::int32_t pieceX(std::int32_t column) {
    return PieceLeft + PieceStep * column;
}
std::int32_t pieceY(std::int32_t row) {
    // Row 0 is the bottom one, five steps below PieceTop; row 5 sits at PieceTop.
    return PieceTop + PieceStep * (5 - row);
}

void updateHoveredColumn(GameApp& app) {
    const std::int32_t x = app.frame.pointerX;
    if (app.frame.pointerY <= TitleStripBottom) return; // row 30 is still the title strip here
    for (std::int32_t column = 0; column < 7; ++column) {
        const std::int32_t left = HoverStripLeft + PieceStep * column;
        // A pointer beside all seven strips leaves the last column in place.
        if (x >= left && x < left + PieceStep) app.hoveredColumn = column;
    }
}

void drawPieces(GameApp& app) {
    // During a fall Board already holds the dropped piece, while displayBoard lacks it until
    // finishDrop syncs, so it isn't also drawn at rest.
    const Cells& board = app.lastDropResult == -1 ? displayBoard : Board;
    for (std::int32_t row = 5; row >= 0; --row) {
        for (std::int32_t column = 0; column < 7; ++column) {
            const std::int32_t cell = board[column * 6 + row];
            if (cell == 1) drawPiece(app, HumanPieceImage, pieceX(column), pieceY(row));
            if (cell == -1) drawPiece(app, ComputerPieceImage, pieceX(column), pieceY(row));
        }
    }
}

void drawHoverMarker(GameApp& app) {
    drawPiece(app, HumanPieceImage, pieceX(app.hoveredColumn), MarkerY);
}
