#include "game/board.h"

namespace {

// longestRun works on a bit mask of the matching cells: bit column * 7 + row, with bit 6 of
// every column left clear as a guard, so that shifting the mask by one step of a line never
// carries a run from one column's end into the next column.
constexpr std::int32_t ColumnBits = 7;
constexpr std::int32_t Up = 1;
constexpr std::int32_t Right = ColumnBits;
constexpr std::int32_t RightDown = ColumnBits - 1;
constexpr std::int32_t RightUp = ColumnBits + 1; // the left-down diagonals, walked the other way

constexpr std::uint64_t cellBit(std::int32_t column, std::int32_t row) {
    return std::uint64_t{1} << (column * ColumnBits + row);
}

// The cells of the table's diagonals of one direction.
constexpr std::uint64_t diagonalCells(std::size_t firstEntry, std::int32_t columnStep) {
    std::uint64_t cells = 0;
    for (std::size_t entry = firstEntry; entry < firstEntry + 6; ++entry) {
        std::int32_t column = diagonalStarts[entry].column;
        std::int32_t row = diagonalStarts[entry].row;
        for (; column >= 0 && column < Columns && row >= 0; column += columnStep, --row) {
            cells |= cellBit(column, row);
        }
    }
    return cells;
}

constexpr std::uint64_t RightDownCells = diagonalCells(0, 1);
constexpr std::uint64_t LeftDownCells = diagonalCells(6, -1);

std::uint64_t matchingCells(const Cells& board, std::int32_t value) {
    std::uint64_t cells = 0;
    for (std::int32_t column = 0; column < Columns; ++column) {
        const std::int32_t* cell = &board[cellIndex(column, 0)];
        std::uint64_t bits = 0;
        for (std::int32_t row = 0; row < Rows; ++row) {
            bits |= std::uint64_t{cell[row] == value} << row;
        }
        cells |= bits << (column * ColumnBits);
    }
    return cells;
}

// Each step keeps the cells whose next cell along the line also matched, so a run of n
// cells survives exactly n steps.
std::uint8_t runAlong(std::uint64_t cells, std::int32_t step) {
    std::uint8_t length = 0;
    while (cells != 0) {
        ++length;
        cells &= cells >> step;
    }
    return length;
}

} // namespace

constinit GameState gameState{};

void resetGame() {
    Board.fill(0);
    displayBoard.fill(0);
    turn = 1;
    fallingPieceImage = -1;
    movesLeft = 42;
}

std::int32_t dropPiece(Cells& board, std::int32_t value, std::int8_t column) {
    if (column < 0 || column >= Columns) return 0;
    std::int32_t* cell = &board[cellIndex(column, 0)];
    std::int32_t row = Rows - 1;
    if (cell[row] != 0) return 0;
    while (row > 0 && cell[row - 1] == 0) --row;
    cell[row] = value;
    return -1;
}

std::uint8_t longestRun(const Cells& board, std::int32_t value) {
    const std::uint64_t cells = matchingCells(board, value);
    std::uint8_t best = runAlong(cells, Right);
    const std::uint8_t candidates[] = {runAlong(cells, Up),
                                       runAlong(cells & RightDownCells, RightDown),
                                       runAlong(cells & LeftDownCells, RightUp)};
    for (std::uint8_t run : candidates) {
        if (run > best) best = run;
    }
    return best;
}

void computeDropDepth(const std::int32_t& dropColumn, std::int32_t& dropDepth) {
    if (dropColumn < 0 || dropColumn >= Columns) return;
    for (std::int32_t row = 0; row < Rows; ++row) {
        if (displayBoard[cellIndex(dropColumn, row)] == 0) {
            dropDepth = Rows - 1 - row;
            return;
        }
    }
}

void syncDisplayBoard() {
    displayBoard = Board;
}
