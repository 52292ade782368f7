#include "app_fixture.h"

#include <vector>

namespace {

// Rows from the top (row 5) down: 'X' human, 'O' computer, '.' empty.
void setBoard(const std::vector<const char*>& rows) {
    resetGame();
    std::int32_t filled = 0;
    for (std::int32_t r = 0; r < 6; ++r) {
        for (std::int32_t c = 0; c < 7; ++c) {
            const char cell = rows[std::size_t(5 - r)][c];
            Board[std::size_t(c * 6 + r)] = cell == 'X' ? 1 : cell == 'O' ? -1 : 0;
            filled += cell != '.';
        }
    }
    syncDisplayBoard();
    movesLeft = std::int8_t(42 - filled);
}

int countPieces(std::int32_t value) {
    int n = 0;
    for (std::int32_t cell : Board) n += cell == value;
    return n;
}

constexpr Colour Marker = 0xFF00FF00;  // the test's stand-in for the human piece

class TurnTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        writeResultPictures(0xFF00FF00, 0xFF0000FF, 0xFFFF0000);
        start();
        primePointer();
    }

    // Shrinks the human piece to one opaque pixel at its top-left and clears the sheen, so
    // a frame shows exactly where the piece was put.
    void markHumanPiece() {
        Image piece = app->images[HumanPieceImage];
        std::fill(piece->pixels.begin(), piece->pixels.end(), 0u);
        piece->at(0, 0) = Marker;
        Image gloss = app->images[GlossImage];
        std::fill(gloss->pixels.begin(), gloss->pixels.end(), 0u);
        // Written behind the drawing operations' backs: say that the contents changed.
        markChanged(*piece);
        markChanged(*gloss);
    }

    // Where the marker pixel stands in column x of the work page, or -1.
    static std::int32_t markerRow(std::int32_t x) {
        ImageData& page = workPage();
        for (std::int32_t y = 0; y < page.height; ++y)
            if ((page.at(x, y) & 0x00FFFFFF) == 0x0000FE00) return y;
        return -1;
    }
};

} // namespace

TEST_F(TurnTest, HoverStripsAndTheirBoundaries) {
    struct Case {
        std::int32_t x, y, expected;
    };
    const Case cases[] = {
        {142, 31, 0}, {193, 31, 0}, {194, 31, 1}, {505, 200, 6}, {141, 200, 6},
        {300, 31, 3}, {300, 30, 3}, {506, 200, 3}, {454, 200, 6}, {453, 200, 5},
    };
    for (const Case& c : cases) {
        pointTo(c.x, c.y);
        EXPECT_EQ(app->hoveredColumn, c.expected) << c.x << "," << c.y;
    }
}

TEST_F(TurnTest, MarkerStandsOverTheHoveredColumnAtRow60) {
    markHumanPiece();
    pointTo(460, 200);
    EXPECT_EQ(markerRow(460), 60);
    EXPECT_EQ(markerRow(148), -1);
    turn = 0;
    frames(1);
    EXPECT_EQ(markerRow(460), -1);
}

TEST_F(TurnTest, BeforeTheMouseReachesTheBoardTheMarkerIsOverColumnZero) {
    markHumanPiece();
    frames(1);
    EXPECT_EQ(markerRow(148), 60);
}

TEST_F(TurnTest, DropIntoAnEmptyColumnFallsIn106FramesFrom60To375) {
    markHumanPiece();
    pointTo(160, 200);
    std::vector<std::int32_t> rows;
    backend.onPump = [&](HeadlessBackend&, int) { rows.push_back(markerRow(148)); };
    backend.press();
    frames(1);
    // Each fall frame pumps twice: once polling, once presenting. The presents see the
    // finished frame; keep only those, while the human's piece falls.
    std::vector<std::int32_t> fall;
    for (std::size_t i = 2; i < rows.size(); i += 2) fall.push_back(rows[i]);
    ASSERT_GE(fall.size(), 106u);
    for (std::size_t i = 0; i < 106; ++i) EXPECT_EQ(fall[i], 60 + 3 * std::int32_t(i)) << i;
    EXPECT_EQ(fall[105], 375);
    EXPECT_EQ(Board[0], 1);
    EXPECT_EQ(countPieces(-1), 1);  // the computer answered
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(app->lastDropResult, 0);
    EXPECT_EQ(backend.beeps, 0);
}

TEST_F(TurnTest, FramesPerDropFollowTheRestingRow) {
    // Column 3 holds k pieces; the next drop there rests at row k.
    const std::int32_t expectedFrames[] = {106, 89, 72, 54, 37, 20};
    for (std::int32_t k = 0; k < 6; ++k) {
        resetGame();
        for (std::int32_t r = 0; r < k; ++r) Board[3 * 6 + r] = (r % 2) ? 1 : -1;
        syncDisplayBoard();
        app->dropColumn = 3;
        computeDropDepth(app->dropColumn, app->dropDepth);
        Board[3 * 6 + k] = 1;
        fallingPieceImage = HumanPieceImage;
        const int before = backend.shows;
        const std::int64_t slept = backend.sleptMs;
        animateDrop(*app);
        EXPECT_EQ(backend.shows - before, expectedFrames[k]) << k;
        EXPECT_EQ(backend.sleptMs - slept, 2 * expectedFrames[k]) << k;
    }
}

TEST_F(TurnTest, ClickIntoAFullColumnChangesNothing) {
    setBoard({"X......", "O......", "X......", "O......", "X......", "O......"});
    const Cells before = Board;
    pointTo(160, 200);
    backend.press();
    frames(1);
    EXPECT_EQ(Board, before);
    EXPECT_EQ(displayBoard, before);
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(movesLeft, 36);
    EXPECT_EQ(app->lastDropResult, 0);
    EXPECT_EQ(backend.beeps, 0);
}

TEST_F(TurnTest, PressesInTheTitleStripAndTheButtonCornerAreIgnored) {
    struct Case {
        std::int32_t x, y;
        bool plays;
    };
    const Case cases[] = {
        {300, 29, false}, {300, 30, true}, {581, 478, false},
        {580, 478, true}, {581, 477, true}, {100, 300, true},
    };
    for (const Case& c : cases) {
        resetGame();
        pressAt(c.x, c.y);
        EXPECT_EQ(countPieces(1), c.plays ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(countPieces(-1), c.plays ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(TurnTest, AnyButtonPlaysButADoubleClickDoesNot) {
    pressAt(300, 200, ButtonRight);
    EXPECT_EQ(countPieces(1), 1);
    pressAt(300, 200, ButtonMiddle);
    EXPECT_EQ(countPieces(1), 2);
    resetGame();
    // A second press soon after on the same spot comes as a double click.
    pointTo(300, 200);
    const std::uint32_t firstPress = backend.clockMs;
    backend.click();
    frames(1);
    ASSERT_EQ(countPieces(1), 1);
    RawInput second;
    second.kind = RawKind::ButtonDown;
    second.code = ButtonLeft;
    second.timeMs = firstPress + 100;
    backend.feed(second, false);
    second.kind = RawKind::ButtonUp;
    backend.feed(second, false);
    frames(2);
    EXPECT_EQ(countPieces(1), 1);
}

TEST_F(TurnTest, HumanWinBeepsOnceAndShowsTheWinPicture) {
    setBoard({".......", ".......", ".......", ".......", "OO.....", "XXX...O"});
    pressAt(320, 200);  // column 3
    EXPECT_EQ(turn, 0);
    EXPECT_EQ(app->gameResult, 1);
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_EQ(countPieces(-1), 3);  // no answer
    EXPECT_EQ(shown(165, 450) & 0xFFFFFF, 0x00FE00u);
    EXPECT_EQ(shown(485, 484) & 0xFFFFFF, 0x00FE00u);
    EXPECT_NE(shown(164, 450) & 0xFFFFFF, 0x00FE00u);
}

TEST_F(TurnTest, ComputerWinTakesTwoFallsAndShowsTheLostPicture) {
    setBoard({".......", ".......", ".......", ".......", "X......", "X..OOO."});
    const int before = backend.shows;
    pressAt(160, 200);  // column 0, row 2: no block
    EXPECT_EQ(turn, 0);
    EXPECT_EQ(app->gameResult, 2);
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_EQ(Board[2 * 6 + 0], -1);       // the lower winning column, 2
    EXPECT_EQ(backend.shows - before, 72 + 106 + 2);  // two falls, the press frame, the next
    EXPECT_EQ(shown(225, 450) & 0xFFFFFF, 0x0000FEu);
    EXPECT_NE(shown(224, 450) & 0xFFFFFF, 0x0000FEu);
}

TEST_F(TurnTest, FullBoardWithoutALineIsADraw) {
    // Two free cells: column 2 for the human, column 0 left for the computer.
    setBoard({".O.XOOO", "XXXOXXO", "OOXOOXX", "XXOOXOO", "XXOXXOX", "OXOXOOX"});
    pressAt(270, 200);
    EXPECT_EQ(movesLeft, 0);
    EXPECT_EQ(Board[0 * 6 + 5], -1);
    EXPECT_EQ(app->gameResult, 3);
    EXPECT_EQ(app->drawFlag, 0);
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_EQ(shown(233, 450) & 0xFFFFFF, 0xFE0000u);
}

TEST_F(TurnTest, LastCellCompletingALineIsALossNotADraw) {
    setBoard({".OO.OOX", "OXXOXXX", "XOXOXOX", "OXXOXXO", "OXOXOXO", "OOOXXOX"});
    pressAt(160, 200);  // column 0; the computer's only column, 3, completes its row
    EXPECT_EQ(movesLeft, 0);
    EXPECT_EQ(app->gameResult, 2);
    EXPECT_EQ(app->drawFlag, 0);
}

TEST_F(TurnTest, AfterAGameAPressDoesNothingAndAKeyStartsTheNext) {
    setBoard({".......", ".......", ".......", ".......", "OO.....", "XXX...O"});
    pressAt(320, 200);
    ASSERT_EQ(app->gameResult, 1);
    const Cells ended = Board;
    pressAt(400, 200);
    EXPECT_EQ(Board, ended);
    markHumanPiece();
    tapKey(backend, 30);
    frames(2);
    EXPECT_EQ(app->gameResult, 0);
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(countPieces(1) + countPieces(-1), 0);
    EXPECT_EQ(markerRow(356), 60);  // hoveredColumn survives the new game
    EXPECT_NE(shown(165, 450) & 0xFFFFFF, 0x00FE00u);
}

TEST_F(TurnTest, KeysWhileAGameRunsChangeNothing) {
    pressAt(300, 200);
    const Cells during = Board;
    backend.keyDown(30);
    backend.keyDown(30, true);
    backend.keyUp(30);
    frames(3);
    EXPECT_EQ(Board, during);
    EXPECT_EQ(turn, 1);
}

TEST_F(TurnTest, PiecesAreDrawnFromTheBoardAtTheirPlaces) {
    markHumanPiece();
    setBoard({"......O", ".......", ".......", ".......", ".......", "X......"});
    frames(1);
    EXPECT_EQ(workPage().at(148, 377) & 0xFFFFFF, 0x00FE00u);
    // The computer's disc centre at (460 + 20, 117 + 19) is blue.
    EXPECT_GT(blueOf(workPage().at(480, 136)), 0x60);
    // While a drop is being shown, the board view draws the snapshot without it.
    Board[6] = 1;  // column 1, row 0
    app->lastDropResult = -1;
    frames(1);
    EXPECT_NE(workPage().at(200, 377) & 0xFFFFFF, 0x00FE00u);
    app->lastDropResult = 0;
    frames(1);
    EXPECT_EQ(workPage().at(200, 377) & 0xFFFFFF, 0x00FE00u);
}
