/*
 * Checks chooseComputerColumn against fixed positions with known scores and against random
 * positions scored a second way. The helper choose() loads a position into the globals Board and
 * turn, runs the chooser and verifies that it left both as they were. For the random positions,
 * plainChoice() plays each drop and each reply on a Plain copy, using its own line scan and none
 * of the game's functions, so an error would have to occur in both to go unnoticed. The fixture
 * resets the game after each test, because the positions are written into shared state.
 */
#include "board_picture.h"

#include "game/board.h"
#include "game/opponent.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

// The lowest int16 value, far below any real score: the worst possible is -(700 + 70 + 3) = -773.
// A search for the highest score therefore prefers a playable column to one marked with this.
constexpr std::int16_t Unplayable = -32768;
using Scores = std::array<std::int16_t, 7>;

// Tests in this fixture overwrite Board and turn, so the reset in TearDown keeps one position from
// leaking into the next test, even when an assertion ends the test early.
class Opponent : public ::testing::Test {
  protected:
    void TearDown() override { resetGame(); }

    // Runs the opponent as the computer (-1) on board and checks that Board and turn survive.
    std::int8_t choose(const Cells& board, Scores& scores, std::int32_t side = -1) {
        Board = board;
        turn = side;
        // 1 can't be a correct entry, since real scores are 0 or less and the marker is -32768. An
        // entry the chooser forgets to write therefore fails the later comparisons.
        scores.fill(1);
        const std::int8_t column = chooseComputerColumn(scores.data());
        EXPECT_EQ(Board, board) << "Board changed";
        EXPECT_EQ(turn, side) << "turn changed";
        return column;
    }
};

struct KnownScore {
    std::int32_t column;
    std::int16_t score;
};

// One position with the column that must be chosen. Scores in known must match exactly; the
// remaining columns need only lie between othersLow and othersHigh, both ends included.
struct OpponentCase {
    const char* name;
    Cells board;
    std::int8_t column;
    std::vector<KnownScore> known;
    // Bounds for the scores of the columns not in known.
    std::int16_t othersLow = Unplayable;
    std::int16_t othersHigh = 0;
};

// A full board: columns 0-2 and 4-6 bottom to top X X O O X X, column 3 the opposite.
Cells fullBoard() {
    // No four in a line exists here for either side: rows break at column 3, columns change every
    // two cells, and no four consecutive pattern entries hold three alike. Freeing a cell
    // therefore gives a position that isn't already won.
    Cells board{};
    const std::int32_t pattern[6] = {1, 1, -1, -1, 1, 1};
    for (std::int32_t column = 0; column < 7; ++column) {
        for (std::int32_t row = 0; row < 6; ++row) {
            board[column * 6 + row] = column == 3 ? -pattern[row] : pattern[row];
        }
    }
    return board;
}

Cells fullBoardButTopOfColumn5() {
    Cells board = fullBoard();
    // Index 35 is the top cell of column 5, so the column stays without a gap and has exactly one
    // legal drop.
    board[5 * 6 + 5] = 0;
    return board;
}

// Scores follow -(100 * longest human run after one reply + 10 * replies reaching it + distance
// from column 3). For the human in the centre, answering in column 3 leaves two replies that make
// a pair, hence -220; answering in column 2 leaves three, hence -231.
const std::vector<OpponentCase> cases = {
    {"empty board",
     {},
     3,
     {{0, -173}, {1, -172}, {2, -171}, {3, -170}, {4, -171}, {5, -172}, {6, -173}}},
    {"human in the centre",
     boardWith({{3, 0, 1}}),
     3,
     {{3, -220}, {2, -231}, {4, -231}},
     Unplayable,
     -221},
    {"human in the corner", boardWith({{0, 0, 1}}), 0, {{0, -213}, {3, -220}}, Unplayable, -214},
    {"block of a human three",
     boardWith({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 1, -1}, {1, 1, -1}}),
     3,
     {{3, -370}},
     -413,
     -411},
    {"full centre column",
     boardWith({{3, 0, -1}, {3, 1, 1}, {3, 2, -1}, {3, 3, 1}, {3, 4, -1}, {3, 5, 1}}),
     2,
     {{2, -221}, {4, -221}, {3, Unplayable}},
     Unplayable,
     -222},
    {"full board",
     fullBoard(),
     0,
     {{0, Unplayable},
      {1, Unplayable},
      {2, Unplayable},
      {3, Unplayable},
      {4, Unplayable},
      {5, Unplayable},
      {6, Unplayable}}},
    // Filling the last cell leaves the human no reply: only the distance from the centre.
    {"last free cell",
     fullBoardButTopOfColumn5(),
     5,
     {{5, -2},
      {0, Unplayable},
      {1, Unplayable},
      {2, Unplayable},
      {3, Unplayable},
      {4, Unplayable},
      {6, Unplayable}}},
};

TEST_F(Opponent, ScoresTheKnownPositions) {
    for (const OpponentCase& c : cases) {
        Scores scores;
        EXPECT_EQ(int(choose(c.board, scores)), int(c.column)) << c.name;
        std::array<bool, 7> checked{};
        for (const KnownScore& known : c.known) {
            EXPECT_EQ(scores[known.column], known.score) << c.name << ", column " << known.column;
            checked[known.column] = true;
        }
        // With the block of a human three, a column other than 3 lets one reply make four, so it
        // scores -(400 + 10 + distance), from -411 to -413.
        for (std::int32_t column = 0; column < 7; ++column) {
            if (checked[column]) continue;
            EXPECT_GE(scores[column], c.othersLow) << c.name << ", column " << column;
            EXPECT_LE(scores[column], c.othersHigh) << c.name << ", column " << column;
        }
    }
}

// Three pieces in columns 1 to 3 of the bottom row can be completed in column 0 or in column 4;
// the lower one must be returned.
TEST_F(Opponent, TakesTheLowerOfTwoWinningColumns) {
    Scores scores;
    EXPECT_EQ(int(choose(boardWith({{1, 0, -1}, {2, 0, -1}, {3, 0, -1}}), scores)), 0);
}

// Column 6 completes the computer's vertical four, while column 2 would stop the human's bottom
// row. The win has to come first.
TEST_F(Opponent, WinsRatherThanBlocks) {
    const Cells board = boardFromPicture(".......\n"
                                         ".......\n"
                                         ".......\n"
                                         "......O\n"
                                         "X.....O\n"
                                         "XX.X..O\n");
    Scores scores;
    EXPECT_EQ(int(choose(board, scores)), 6);
}

// Sets the globals directly because choose() passes a scores array every time. The position is the
// human in the corner, so the answer must again be 0.
TEST_F(Opponent, WorksWithoutAScoresArray) {
    Board = boardWith({{0, 0, 1}});
    turn = -1;
    EXPECT_EQ(int(chooseComputerColumn()), 0);
}

// An independent scorer written from the rules, on a board of board[column][row].
struct Plain {
    std::int32_t cell[7][6];

    bool inside(std::int32_t c, std::int32_t r) const { return c >= 0 && c < 7 && r >= 0 && r < 6; }

    // Every maximal straight line; diagonals only when 4 or more cells long.
    static std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> lines() {
        std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> all;
        const std::int32_t steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (const auto& step : steps) {
            for (std::int32_t c = 0; c < 7; ++c) {
                for (std::int32_t r = 0; r < 6; ++r) {
                    const std::int32_t pc = c - step[0];
                    const std::int32_t pr = r - step[1];
                    // Only a cell whose predecessor is off the board starts a line, so each line
                    // is listed once: 6 rows, 7 columns and 12 long diagonals.
                    if (pc >= 0 && pc < 7 && pr >= 0 && pr < 6) continue; // not a line start
                    std::vector<std::pair<std::int32_t, std::int32_t>> line;
                    for (std::int32_t x = c, y = r; x >= 0 && x < 7 && y >= 0 && y < 6;
                         x += step[0], y += step[1]) {
                        line.push_back({x, y});
                    }
                    const bool diagonal = step[0] != 0 && step[1] != 0;
                    if (!diagonal || line.size() >= 4) all.push_back(line);
                }
            }
        }
        return all;
    }

    // Scans the whole board, not just the lines through the last piece, so a run that was there
    // before the drop counts too.
    std::int32_t run(std::int32_t value) const {
        static const auto all = lines();
        std::int32_t best = 0;
        for (const auto& line : all) {
            std::int32_t length = 0;
            for (const auto& [c, r] : line) {
                length = cell[c][r] == value ? length + 1 : 0;
                best = std::max(best, length);
            }
        }
        return best;
    }

    // Fills the lowest empty cell; a full column returns false and changes nothing. The column
    // must be 0 to 6, as it isn't checked here.
    bool drop(std::int32_t column, std::int32_t value) {
        for (std::int32_t r = 0; r < 6; ++r) {
            if (cell[column][r] == 0) {
                cell[column][r] = value;
                return true;
            }
        }
        return false;
    }
};

Plain plainFrom(const Cells& board) {
    Plain plain;
    for (std::int32_t c = 0; c < 7; ++c) {
        for (std::int32_t r = 0; r < 6; ++r) plain.cell[c][r] = board[c * 6 + r];
    }
    return plain;
}

struct PlainChoice {
    std::int32_t column;
    std::int32_t winningColumn; // -1 when no drop wins at once
    std::array<std::int32_t, 7> scores;
};

// Tries each column for me, then each answer for -me. An immediate win outranks every score, and
// its own entry stays Unplayable.
PlainChoice plainChoice(const Cells& board, std::int32_t me) {
    PlainChoice choice{-1, -1, {}};
    const Plain start = plainFrom(board);
    for (std::int32_t i = 0; i < 7; ++i) {
        Plain mine = start;
        choice.scores[i] = Unplayable;
        if (!mine.drop(i, me)) continue;
        if (mine.run(me) >= 4) {
            // The loop goes on after a win, so this test is what keeps the lowest winning column.
            if (choice.winningColumn < 0) choice.winningColumn = i;
            continue;
        }
        std::vector<std::int32_t> runs;
        for (std::int32_t j = 0; j < 7; ++j) {
            Plain theirs = mine;
            if (theirs.drop(j, -me)) runs.push_back(theirs.run(-me));
        }
        // No possible reply means a longest run of 0 reached 0 times, which leaves only the
        // distance: -2 for column 5.
        const std::int32_t longest = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
        const auto reaching = std::count(runs.begin(), runs.end(), longest);
        // The parts can't overlap: the distance is at most 3 and the reply count adds at most 70.
        // On an empty board column 0 gives -(100 + 70 + 3) = -173.
        choice.scores[i] = -(100 * longest + 10 * std::int32_t(reaching) + std::abs(i - 3));
    }
    if (choice.winningColumn >= 0) {
        choice.column = choice.winningColumn;
    } else {
        choice.column = 0;
        for (std::int32_t i = 1; i < 7; ++i) {
            // The strict comparison gives ties to the lower column, and leaves column 0 when every
            // column is full.
            if (choice.scores[i] > choice.scores[choice.column]) choice.column = i;
        }
    }
    return choice;
}

// Ties the second scorer to the same known scores as the chooser before the random test relies on
// it.
TEST_F(Opponent, PlainScorerAgreesOnTheEmptyBoard) {
    const PlainChoice choice = plainChoice({}, -1);
    EXPECT_EQ(choice.column, 3);
    EXPECT_EQ(choice.scores,
              (std::array<std::int32_t, 7>{-173, -172, -171, -170, -171, -172, -173}));
}

// Random games from the empty board, cut after a random number of moves; the side to move
// plays the computer. Positions in which a side has already won are kept: the rules score
// them like any other.
TEST_F(Opponent, MatchesThePlainScorerOnRandomPositions) {
    // The fixed seed makes a failing game repeatable with the same standard library; the
    // distributions may map the same numbers differently in another one.
    std::mt19937 random(20240611);
    std::int32_t wins = 0;
    for (std::int32_t game = 0; game < 4000; ++game) {
        Cells board{};
        std::int32_t side = 1;
        const std::int32_t moves = std::uniform_int_distribution<std::int32_t>(0, 42)(random);
        for (std::int32_t move = 0; move < moves; ++move) {
            std::int32_t column;
            do {
                column = std::uniform_int_distribution<std::int32_t>(0, 6)(random);
            } while (board[column * 6 + 5] != 0);
            // The loop above ends because at most 41 cells are filled before a move. A free top
            // cell means the column has room, since pieces are stacked without gaps.
            std::int32_t row = 0;
            while (board[column * 6 + row] != 0) ++row;
            board[column * 6 + row] = side;
            side = -side;
        }
        const PlainChoice expected = plainChoice(board, side);
        Scores scores;
        const std::int8_t column = choose(board, scores, side);
        ASSERT_EQ(int(column), expected.column) << "game " << game << pictureOf(board);
        // The chooser stops at the first winning column, so entries from there on must be
        // Unplayable. With a win in column 2, only entries 0 and 1 are compared with plain scores;
        // without a win, all seven are.
        const std::int32_t scored = expected.winningColumn >= 0 ? expected.winningColumn : 7;
        wins += expected.winningColumn >= 0;
        for (std::int32_t i = 0; i < 7; ++i) {
            const std::int32_t want = i < scored ? expected.scores[i] : Unplayable;
            ASSERT_EQ(scores[i], want) << "game " << game << ", column " << i << pictureOf(board);
        }
    }
    // The sample must reach the immediate-win path as well as the scored one.
    EXPECT_GT(wins, 100);
    EXPECT_LT(wins, 3900);
}

} // namespace
