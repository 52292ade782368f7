/*
 * Checks the board rules: the game state at load and after a reset, the table of diagonal starts,
 * dropping pieces, measuring runs and computing the drop depth. Drops and runs are tested mostly
 * from tables of cases on local boards, so those tests leave the globals alone. The state and
 * depth tests write Board and displayBoard, the live board and its snapshot, and end with the game
 * reset so that later tests don't inherit their values. Boards are compared whole, which also
 * catches a write to a wrong cell.
 */
#include "board_picture.h"

#include "game/board.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace {

// Holds the state by value, so changes made by later tests can't reach the copy.
struct StateCopy {
    Cells board;
    Cells display;
    std::int32_t turn;
    std::int8_t movesLeft;
    std::int32_t fallingPieceImage;
};

// Taken during static initialisation, before any test has touched the game state.
const StateCopy atLoad{Board, displayBoard, turn, movesLeft, fallingPieceImage};

// The load state isn't the reset state: turn and fallingPieceImage are 0 here but 1 and -1 after
// resetGame. The 42 is seen only if movesLeft gets its value by constant initialisation, because
// the order of dynamic initialisation between source files isn't fixed.
TEST(GameState, HoldsItsValuesAtLoad) {
    EXPECT_EQ(atLoad.board, Cells{});
    EXPECT_EQ(atLoad.display, Cells{});
    EXPECT_EQ(atLoad.turn, 0);
    EXPECT_EQ(atLoad.movesLeft, 42);
    EXPECT_EQ(atLoad.fallingPieceImage, 0);
}

// Every variable first gets a value different from its reset value, so one that resetGame skipped
// would show.
TEST(GameState, ResetEmptiesBothBoardsAndGivesTheHumanTheMove) {
    Board.fill(-1);
    displayBoard.fill(1);
    turn = 0;
    movesLeft = 3;
    fallingPieceImage = 2;
    resetGame();
    EXPECT_EQ(Board, Cells{});
    EXPECT_EQ(displayBoard, Cells{});
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(movesLeft, 42);
    EXPECT_EQ(fallingPieceImage, -1);
}

TEST(GameState, SyncCopiesEveryCellOfTheLiveBoard) {
    // Distinct values from 1 to 42 reveal swapped cells as well as missed ones. Starting at 1
    // matters for cell 0, which would otherwise match the cleared snapshot.
    for (std::int32_t i = 0; i < 42; ++i) Board[i] = i + 1;
    const Cells live = Board;
    displayBoard.fill(0);
    syncDisplayBoard();
    // Against a copy, so that a copy the wrong way (both boards empty) is seen.
    EXPECT_EQ(displayBoard, live);
    EXPECT_EQ(Board, live);
    // There is no fixture here to clean up. The checks above are EXPECT, which don't leave the
    // test, so the reset is reached even after a failure.
    resetGame();
}

// Walks every cell: a diagonal starts where the cell before it (up and to the side it comes
// from) is off the board, and counts when it holds 4 or more cells. Entries 0 to 5 must be
// the right-and-down ones, 6 to 11 the left-and-down ones, each diagonal once.
TEST(DiagonalStarts, AreTheTwelveLongDiagonals) {
    const auto onBoard = [](int column, int row) {
        return column >= 0 && column < Columns && row >= 0 && row < Rows;
    };
    for (int half = 0; half < 2; ++half) {
        const int step = half == 0 ? 1 : -1; // columns per row down
        std::set<std::pair<int, int>> expected;
        for (int column = 0; column < Columns; ++column) {
            for (int row = 0; row < Rows; ++row) {
                // For the right-and-down half, (0,3) has (-1,4) before it and is a start. It runs
                // through (1,2) and (2,1) to (3,0), which makes 4 cells, so it counts; (0,2) has
                // only 3 and is dropped.
                if (onBoard(column - step, row + 1)) continue;
                int length = 0;
                while (onBoard(column + step * length, row - length)) ++length;
                if (length >= 4) expected.insert({column, row});
            }
        }
        // A set ignores the order within each half but still exposes a repeated entry: six entries
        // with one repeated give at most five members, and six are expected.
        std::set<std::pair<int, int>> listed;
        for (std::size_t entry = 6 * std::size_t(half); entry < 6 * std::size_t(half) + 6; ++entry)
            listed.insert({diagonalStarts[entry].column, diagonalStarts[entry].row});
        EXPECT_EQ(listed, expected) << (half == 0 ? "right and down" : "left and down");
        EXPECT_EQ(expected.size(), 6u);
    }
}

// One call of dropPiece: it must return -1 when the piece is placed and 0 when it is refused. The
// column is an int8_t, so -128 and 127 are the extremes a caller can pass.
struct DropCase {
    const char* name;
    const char* before;
    std::int32_t value;
    std::int8_t column;
    std::int32_t result;
    const char* after; // nullptr: the board must be unchanged
};

// Column 5 is empty and column 3 is filled up to row 3, so drops there must land in rows 0 and 4.
constexpr const char* Mixed = ".......\n"
                              ".......\n"
                              "...X...\n"
                              "...O...\n"
                              "..XX..O\n"
                              "XOOXX.X\n";

// A piece lands just above the highest one in its column, not in the lowest gap. With pieces at
// rows 0 and 2 it goes to row 3 and row 1 stays empty; a piece at row 5 blocks the column even if
// all below it is empty.
const DropCase dropCases[] = {
    {"column 7 refused", Mixed, 1, 7, 0, nullptr},
    {"column -1 refused", Mixed, 1, -1, 0, nullptr},
    {"column 127 refused", Mixed, -1, 127, 0, nullptr},
    {"column -128 refused", Mixed, -1, -128, 0, nullptr},
    {"full column refused",
     "..X....\n"
     "..O....\n"
     "..X....\n"
     "..O....\n"
     "..X....\n"
     "..O....\n",
     1, 2, 0, nullptr},
    {"empty column takes row 0", Mixed, -1, 5, -1,
     ".......\n"
     ".......\n"
     "...X...\n"
     "...O...\n"
     "..XX..O\n"
     "XOOXXOX\n"},
    {"piece rests on the others", Mixed, 1, 3, -1,
     ".......\n"
     "...X...\n"
     "...X...\n"
     "...O...\n"
     "..XX..O\n"
     "XOOXX.X\n"},
    {"last cell of a column", "O......\nX......\nO......\nX......\nO......\nX......\n", -1, 0, 0,
     nullptr},
    {"row 5 of a column", ".......\nX......\nO......\nX......\nO......\nX......\n", -1, 0, -1,
     "O......\nX......\nO......\nX......\nO......\nX......\n"},
    // A piece floating over empty cells stops the walk from the top.
    {"floating piece at row 3", ".......\n.......\n.X.....\n.......\n.......\n.......\n", 1, 1, -1,
     ".......\n.X.....\n.X.....\n.......\n.......\n.......\n"},
    {"gap at row 1", ".......\n.......\n.......\n....O..\n.......\n....X..\n", -1, 4, -1,
     ".......\n.......\n....O..\n....O..\n.......\n....X..\n"},
    {"floating piece at row 5", "......X\n.......\n.......\n.......\n.......\n.......\n", -1, 6, 0,
     nullptr},
};

TEST(DropPiece, GivesTheExpectedResultAndBoard) {
    for (const DropCase& c : dropCases) {
        Cells board = boardFromPicture(c.before);
        // A refused drop is compared with the starting picture, so a changed board fails even when
        // the returned value is right.
        const Cells expected = boardFromPicture(c.after != nullptr ? c.after : c.before);
        EXPECT_EQ(dropPiece(board, c.value, c.column), c.result) << c.name;
        EXPECT_EQ(board, expected) << c.name << pictureOf(board);
    }
}

// Alternating values make an overwritten neighbour visible. The expected column is rebuilt from an
// empty board at each step: after the third drop it reads 1, -1, 1 from the bottom. ASSERT ends
// the test at the first bad drop, since the later ones build on it.
TEST(DropPiece, SixDropsFillAColumnAndTheSeventhIsRefused) {
    for (std::int8_t column = 0; column < 7; ++column) {
        Cells board{};
        for (std::int32_t row = 0; row < 6; ++row) {
            const std::int32_t value = row % 2 == 0 ? 1 : -1;
            ASSERT_EQ(dropPiece(board, value, column), -1) << "column " << int(column);
            Cells expected{};
            for (std::int32_t below = 0; below <= row; ++below) {
                expected[column * 6 + below] = below % 2 == 0 ? 1 : -1;
            }
            ASSERT_EQ(board, expected) << "column " << int(column) << pictureOf(board);
        }
        const Cells full = board;
        EXPECT_EQ(dropPiece(board, 1, column), 0) << "column " << int(column);
        EXPECT_EQ(board, full);
    }
}

// The longest straight run of value that longestRun must report for the board; 0 means that the
// value isn't on any scanned line.
struct RunCase {
    const char* name;
    Cells board;
    std::int32_t value;
    std::uint8_t run;
};

// Several cases guard the seams of the column * 6 + row layout. Cells (0,4), (0,5), (1,0) and
// (1,1) have indices 4 to 7, yet they are two runs of 2. Likewise (1,2), (2,1), (3,0), (3,5) and
// (4,4) have indices 8, 13, 18, 23 and 28, evenly spaced, but the diagonal ends at (3,0), so the
// answer is 3 and not 5. The 35 dots stand for five empty rows: placed after the pieces they put
// them in row 5, placed before them in row 0.
const RunCase runCases[] = {
    {"empty board, human", {}, 1, 0},
    {"empty board, computer", {}, -1, 0},
    {"empty cells are the value 0", {}, 0, 7},
    {"full row", boardFromPicture("XXXXXXX" + std::string(35, '.')), 1, 7},
    {"full row of the other side", boardFromPicture("XXXXXXX" + std::string(35, '.')), -1, 0},
    {"2, gap, 2", boardWith({{0, 0, 1}, {1, 0, 1}, {3, 0, 1}, {4, 0, 1}}), 1, 2},
    {"3, other side, 3", boardFromPicture(std::string(35, '.') + "XXXOXXX"), 1, 3},
    {"row of 4", boardWith({{2, 3, -1}, {3, 3, -1}, {4, 3, -1}, {5, 3, -1}}), -1, 4},
    {"row of 5", boardWith({{1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {4, 2, 1}, {5, 2, 1}}), 1, 5},
    {"row of 6", boardFromPicture(".OOOOOO" + std::string(35, '.')), -1, 6},
    {"column of 4", boardWith({{6, 2, 1}, {6, 3, 1}, {6, 4, 1}, {6, 5, 1}}), 1, 4},
    {"column of 5", boardWith({{0, 0, -1}, {0, 1, -1}, {0, 2, -1}, {0, 3, -1}, {0, 4, -1}}), -1, 5},
    {"column of 6", boardWith({{3, 0, 1}, {3, 1, 1}, {3, 2, 1}, {3, 3, 1}, {3, 4, 1}, {3, 5, 1}}),
     1, 6},
    {"column of 3 broken by the other side",
     boardWith({{2, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, -1}, {2, 4, 1}}), 1, 3},
    {"top of one column and bottom of the next",
     boardWith({{0, 4, 1}, {0, 5, 1}, {1, 0, 1}, {1, 1, 1}}), 1, 2},
    {"end of one row and start of the next",
     boardWith({{5, 0, 1}, {6, 0, 1}, {0, 1, 1}, {1, 1, 1}}), 1, 2},
    {"diagonal of entry 0", boardWith({{0, 3, 1}, {1, 2, 1}, {2, 1, 1}, {3, 0, 1}}), 1, 4},
    {"diagonal of entry 5", boardWith({{3, 5, -1}, {4, 4, -1}, {5, 3, -1}, {6, 2, -1}}), -1, 4},
    {"diagonal of entry 6", boardWith({{6, 3, 1}, {5, 2, 1}, {4, 1, 1}, {3, 0, 1}}), 1, 4},
    {"diagonal of entry 11", boardWith({{3, 5, -1}, {2, 4, -1}, {1, 3, -1}, {0, 2, -1}}), -1, 4},
    {"5 on the diagonal of entry 3",
     boardWith({{2, 4, 1}, {3, 3, 1}, {4, 2, 1}, {5, 1, 1}, {6, 0, 1}}), 1, 5},
    {"6 on the diagonal of entry 2",
     boardWith({{0, 5, -1}, {1, 4, -1}, {2, 3, -1}, {3, 2, -1}, {4, 1, -1}, {5, 0, -1}}), -1, 6},
    {"5 on the diagonal of entry 10",
     boardWith({{4, 5, 1}, {3, 4, 1}, {2, 3, 1}, {1, 2, 1}, {0, 1, 1}}), 1, 5},
    {"6 on the diagonal of entry 9",
     boardWith({{5, 5, 1}, {4, 4, 1}, {3, 3, 1}, {2, 2, 1}, {1, 1, 1}, {0, 0, 1}}), 1, 6},
    {"diagonal broken by the other side",
     boardWith({{0, 5, 1}, {1, 4, 1}, {2, 3, 1}, {3, 2, -1}, {4, 1, 1}, {5, 0, 1}}), 1, 3},
    {"diagonal runs that would join across a column end",
     boardWith({{1, 2, 1}, {2, 1, 1}, {3, 0, 1}, {3, 5, 1}, {4, 4, 1}}), 1, 3},
    // The 3-cell corner diagonals are never scanned.
    {"corner diagonal (0,2) (1,1) (2,0)", boardWith({{0, 2, 1}, {1, 1, 1}, {2, 0, 1}}), 1, 1},
    {"corner diagonal (4,0) (5,1) (6,2)", boardWith({{4, 0, -1}, {5, 1, -1}, {6, 2, -1}}), -1, 1},
    {"corner diagonal (0,3) (1,4) (2,5)", boardWith({{0, 3, 1}, {1, 4, 1}, {2, 5, 1}}), 1, 1},
    {"corner diagonal (4,5) (5,4) (6,3)", boardWith({{4, 5, 1}, {5, 4, 1}, {6, 3, 1}}), 1, 1},
    {"corner diagonal beside a row of 2", boardWith({{0, 2, 1}, {1, 1, 1}, {2, 0, 1}, {3, 0, 1}}),
     1, 2},
    // Cells are compared whole: no narrower comparison may match these.
    {"value 2", boardWith({{1, 1, 2}, {2, 1, 2}, {3, 1, 2}, {4, 1, 1}}), 2, 3},
    {"2 is not the human", boardWith({{1, 1, 2}, {2, 1, 2}, {3, 1, 2}, {4, 1, 1}}), 1, 1},
    {"255 is not the computer", boardWith({{0, 0, 255}, {1, 0, 255}, {2, 0, 255}}), -1, 0},
    {"255 as the value", boardWith({{0, 0, 255}, {1, 0, 255}, {2, 0, 255}}), 255, 3},
    {"257 and 65537 are not the human", boardWith({{0, 0, 257}, {0, 1, 65537}, {0, 2, 1}}), 1, 1},
    {"INT_MIN is not 0", boardWith({{6, 0, INT_MIN}, {6, 1, INT_MIN}}), INT_MIN, 2},
};

// The odd values would match under a shortened comparison: 255 shares its low byte with -1, 257
// and 65537 share theirs with 1, and INT_MIN has the low bytes of 0, so it would run together with
// the empty cells.
TEST(LongestRun, MeasuresTheLongestLine) {
    for (const RunCase& c : runCases) {
        EXPECT_EQ(int(longestRun(c.board, c.value)), int(c.run)) << c.name << pictureOf(c.board);
    }
}

// Each cell belongs to a row and a column, so a lone piece counts as 1 even in a corner cell that
// no long diagonal crosses. The other side must get 0, not a minimum of 1.
TEST(LongestRun, CountsALonePieceOnEveryCell) {
    for (std::int32_t index = 0; index < 42; ++index) {
        Cells board{};
        board[index] = -1;
        EXPECT_EQ(int(longestRun(board, -1)), 1) << "cell " << index;
        EXPECT_EQ(int(longestRun(board, 1)), 0) << "cell " << index;
    }
}

TEST(LongestRun, LeavesTheBoardAlone) {
    const Cells board = boardFromPicture(Mixed);
    const Cells copy = board;
    longestRun(board, 1);
    EXPECT_EQ(board, copy);
}

// These tests fill the global boards, so TearDown resets the game after each of them.
class DropDepth : public ::testing::Test {
  protected:
    void TearDown() override { resetGame(); }
};

// Depth counts rows down from the top: 5 for an empty column, 0 when only row 5 is free. With two
// pieces the lowest empty row is 2, so the depth is 3.
TEST_F(DropDepth, IsFiveMinusTheLowestEmptyRowOfTheSnapshot) {
    for (std::int32_t column = 0; column < 7; ++column) {
        for (std::int32_t filled = 0; filled < 6; ++filled) {
            displayBoard.fill(0);
            for (std::int32_t row = 0; row < filled; ++row) displayBoard[column * 6 + row] = 1;
            // With every live cell taken, a lookup in Board would find no empty cell and leave
            // depth at 99, a value outside the real range of 0 to 5.
            Board.fill(1); // the live board must not be looked at
            std::int32_t depth = 99;
            computeDropDepth(column, depth);
            EXPECT_EQ(depth, 5 - filled) << "column " << column << ", rows filled " << filled;
        }
    }
}

// Row 1 is the gap between the pieces at rows 0 and 2, so the depth is 5 - 1 = 4. dropPiece
// differs on such a column: it would place the piece at row 3. The two agree only while columns
// have no gaps.
TEST_F(DropDepth, FindsTheFirstEmptyCellFromTheBottom) {
    displayBoard = boardWith({{4, 0, 1}, {4, 2, -1}});
    std::int32_t depth = 99;
    computeDropDepth(4, depth);
    EXPECT_EQ(depth, 4);
}

// A full column has no empty row to report, so the caller's variable is left as it was and must
// hold a usable value before the call. The other columns are empty here; reading one by mistake
// would give 5.
TEST_F(DropDepth, KeepsThePreviousValueForAFullColumn) {
    displayBoard.fill(0);
    for (std::int32_t row = 0; row < 6; ++row) displayBoard[2 * 6 + row] = -1;
    std::int32_t depth = 3;
    computeDropDepth(2, depth);
    EXPECT_EQ(depth, 3);
}

// The range has to be checked before the column is used in an index, because INT_MIN and INT_MAX
// would overflow when multiplied by 6. The snapshot is empty, so a column wrongly mapped onto the
// board would give 5 instead of the kept 2.
TEST_F(DropDepth, KeepsThePreviousValueForAColumnOutsideTheBoard) {
    displayBoard.fill(0);
    for (std::int32_t column : {-1, 7, 8, 1000, INT_MIN, INT_MAX}) {
        std::int32_t depth = 2;
        computeDropDepth(column, depth);
        EXPECT_EQ(depth, 2) << "column " << column;
    }
}

} // namespace
