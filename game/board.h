#pragma once

#include <array>
#include <cstdint>

// A board: 7 columns of 6 cells, column-major, so the cell of column c and row r is
// c * 6 + r with row 0 at the bottom. 0 empty, 1 the human's piece, -1 the computer's.
using Cells = std::array<std::int32_t, 42>;

constexpr std::int32_t Columns = 7;
constexpr std::int32_t Rows = 6;

constexpr std::int32_t cellIndex(std::int32_t column, std::int32_t row) {
    return column * Rows + row;
}

// The one game in progress. All of its state is this one object, so that the main loop sees
// every change to it by looking at the object as a whole (a new field cannot be missed);
// the game's own names for its parts refer into it.
struct GameState {
    Cells board{};         // the live board; every drop lands here first
    Cells displayBoard{};  // what the board view draws while a drop is animated
    std::int32_t turn = 0; // 1 human to move, -1 computer to move, 0 no game running
    std::int8_t movesLeft = 42;
    std::int32_t fallingPieceImage = 0; // image slot of the piece the drop animation shows
};
extern GameState gameState;
inline Cells& Board = gameState.board;
inline Cells& displayBoard = gameState.displayBoard;
inline std::int32_t& turn = gameState.turn;
inline std::int8_t& movesLeft = gameState.movesLeft;
inline std::int32_t& fallingPieceImage = gameState.fallingPieceImage;

struct DiagonalStart {
    std::uint8_t column;
    std::uint8_t row;
};

// Start cells of the 12 diagonals that hold 4 or more cells. Entries 0 to 5 run right and
// down, entries 6 to 11 left and down. The short corner diagonals can never hold a win, and
// longestRun does not look at them.
inline constexpr std::array<DiagonalStart, 12> diagonalStarts{{
    {0, 3},
    {0, 4},
    {0, 5},
    {1, 5},
    {2, 5},
    {3, 5},
    {6, 3},
    {6, 4},
    {6, 5},
    {5, 5},
    {4, 5},
    {3, 5},
}};

// Empties both boards and gives the first move to the human.
void resetGame();

// Drops value into column: the piece walks down from row 5 while the cell below is empty.
// Returns -1 when placed, 0 (board unchanged) for a column outside 0..6 or a full column.
std::int32_t dropPiece(Cells& board, std::int32_t value, std::int8_t column);

// The longest unbroken run of cells equal to value along the 6 rows, the 7 columns and the
// 12 diagonals of diagonalStarts.
std::uint8_t longestRun(const Cells& board, std::int32_t value);

// Sets dropDepth to 5 - r for the lowest empty row r of column dropColumn of displayBoard.
// A full column, or a column outside 0..6, leaves dropDepth as it was.
void computeDropDepth(const std::int32_t& dropColumn, std::int32_t& dropDepth);

// Brings displayBoard level with Board.
void syncDisplayBoard();
