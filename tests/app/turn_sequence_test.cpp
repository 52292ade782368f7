#include "app_fixture.h"
#include "picture_check.h"

#include <algorithm>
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

constexpr Colour Marker = 0xFF00FF00; // the test's stand-in for the human piece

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
        ImageData& page = editWorkPage();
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
        {142, 31, 0}, {193, 31, 0}, {194, 31, 1},  {505, 200, 6}, {141, 200, 6},
        {300, 30, 6}, {300, 31, 3}, {506, 200, 3}, {454, 200, 6}, {453, 200, 5},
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
    ASSERT_GE(fall.size(), std::size_t(LongestFallFrames));
    for (std::int32_t i = 0; i < LongestFallFrames; ++i)
        EXPECT_EQ(fall[std::size_t(i)], MarkerY + FallPixelsPerStep * i) << i;
    EXPECT_EQ(fall[std::size_t(LongestFallFrames) - 1], 375);
    EXPECT_EQ(Board[0], 1);
    EXPECT_EQ(countPieces(-1), 1); // the computer answered
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(app->lastDropResult, 0);
    EXPECT_EQ(backend.beeps, 0);
}

TEST_F(TurnTest, FramesPerDropFollowTheRestingRow) {
    // Column 3 holds k pieces; the next drop there rests at row k. The frames as the rules
    // count them, from y 60 in steps of 3 to the row's y, both ends shown.
    const std::int32_t expectedFrames[] = {106, 89, 72, 54, 37, 20};
    for (std::int32_t k = 0; k < 6; ++k) EXPECT_EQ(fallFrames(5 - k), expectedFrames[k]) << k;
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

// Each fall frame waits its 2 ms between its poll and its present: presented first and
// slept after, every frame would come 2 ms early.
TEST_F(TurnTest, EveryFallFrameSleepsBeforeItIsPresented) {
    pointTo(160, 200); // column 0, empty: the longest fall
    std::vector<std::int64_t> sleptAtPump;
    backend.onPump = [&](HeadlessBackend& b, int) { sleptAtPump.push_back(b.sleptMs); };
    backend.press();
    frames(1);
    backend.onPump = nullptr;
    // The loop's poll, then a poll and a present for each fall frame.
    ASSERT_GE(sleptAtPump.size(), 1u + 2 * std::size_t(LongestFallFrames));
    for (std::size_t i = 0; i < std::size_t(LongestFallFrames); ++i) {
        const std::size_t poll = 1 + 2 * i;
        EXPECT_EQ(sleptAtPump[poll + 1] - sleptAtPump[poll], 2) << "fall frame " << i;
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
        {300, 29, false}, {300, 30, true},  {581, 478, false},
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
    pressAt(320, 200); // column 3
    EXPECT_EQ(turn, 0);
    EXPECT_EQ(app->gameResult, 1);
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_EQ(countPieces(-1), 3); // no answer
    EXPECT_EQ(shown(165, 450) & 0xFFFFFF, 0x00FE00u);
    EXPECT_EQ(shown(485, 484) & 0xFFFFFF, 0x00FE00u);
    EXPECT_NE(shown(164, 450) & 0xFFFFFF, 0x00FE00u);
}

TEST_F(TurnTest, ComputerWinTakesTwoFallsAndShowsTheLostPicture) {
    setBoard({".......", ".......", ".......", ".......", "X......", "X..OOO."});
    const int before = backend.shows;
    pressAt(160, 200); // column 0, row 2: no block
    EXPECT_EQ(turn, 0);
    EXPECT_EQ(app->gameResult, 2);
    EXPECT_EQ(backend.beeps, 1);
    EXPECT_EQ(Board[2 * 6 + 0], -1); // the lower winning column, 2
    // Two falls (row 2 of column 0, row 0 of column 2), the press frame, the next.
    EXPECT_EQ(backend.shows - before, fallFrames(3) + LongestFallFrames + 2);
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
    pressAt(160, 200); // column 0; the computer's only column, 3, completes its row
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
    EXPECT_EQ(markerRow(356), 60); // hoveredColumn survives the new game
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
    EXPECT_EQ(editWorkPage().at(148, 377) & 0xFFFFFF, 0x00FE00u);
    // The computer's disc centre at (460 + 20, 117 + 19) is blue.
    EXPECT_GT(blueOf(editWorkPage().at(480, 136)), 0x60);
    // While a drop is being shown, the board view draws the snapshot without it.
    Board[6] = 1; // column 1, row 0
    app->lastDropResult = -1;
    frames(1);
    EXPECT_NE(editWorkPage().at(200, 377) & 0xFFFFFF, 0x00FE00u);
    app->lastDropResult = 0;
    frames(1);
    EXPECT_EQ(editWorkPage().at(200, 377) & 0xFFFFFF, 0x00FE00u);
}

namespace {

constexpr Colour HumanMark = 0xFF00FF00, ComputerMark = 0xFF0000FF;

// Each piece two opaque pixels at its top-left, the sheen one opaque white pixel at (0, 0):
// where a piece is put at x, x + 1 shows the piece and x shows white only when the sheen
// came after it.
void markPiecesAndSheen(GameApp& app) {
    for (auto [slot, mark] :
         {std::pair{HumanPieceImage, HumanMark}, {ComputerPieceImage, ComputerMark}}) {
        Image piece = app.images[slot];
        std::fill(piece->pixels.begin(), piece->pixels.end(), 0u);
        piece->at(0, 0) = piece->at(1, 0) = mark;
        markChanged(*piece);
    }
    Image gloss = app.images[GlossImage];
    std::fill(gloss->pixels.begin(), gloss->pixels.end(), 0u);
    gloss->at(0, 0) = 0xFFFFFFFF;
    markChanged(*gloss);
}

// The work page as the fall frame that presents at the given pump after a press: the main
// loop's poll is pump 0, then each fall frame polls and presents, so fall frame i (from 0)
// is finished at pump 2 + 2 * i.
class FallFrameCapture {
  public:
    FallFrameCapture(HeadlessBackend& backend, int fallFrame) : backend_(backend) {
        backend.onPump = [this, fallFrame](HeadlessBackend&, int) {
            if (pumps_++ == 2 + 2 * fallFrame) page = editWorkPage().pixels;
        };
    }
    ~FallFrameCapture() { backend_.onPump = nullptr; }

    std::vector<Colour> page;

  private:
    HeadlessBackend& backend_;
    int pumps_ = 0;
};

Colour rgbAt(const std::vector<Colour>& page, std::int32_t x, std::int32_t y) {
    return page[std::size_t(y) * 648 + std::size_t(x)] & 0xFFFFFF;
}

} // namespace

TEST_F(TurnTest, EveryPieceShownCarriesTheSheenOnTop) {
    markPiecesAndSheen(*app);
    setBoard({".......", ".......", "..X....", ".......", ".......", ".....O."});
    pointTo(370, 200); // column 4
    const std::vector<Colour> still = editWorkPage().pixels;
    std::vector<Colour> falling;
    {
        FallFrameCapture capture(backend, 9); // the piece at y MarkerY + FallPixelsPerStep * 9
        backend.press();
        frames(1);
        falling = capture.page;
    }
    ASSERT_FALSE(falling.empty());
    struct Case {
        const char* what;
        const std::vector<Colour>& page;
        std::int32_t x, y;
        Colour piece;
    };
    const Case cases[] = {
        {"human piece at column 2, row 3", still, 252, 221, 0x00FE00},
        {"computer piece at column 5, row 0", still, 408, 377, 0x0000FE},
        {"marker over column 4", still, 356, 60, 0x00FE00},
        {"falling piece in column 4", falling, 356, 87, 0x00FE00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rgbAt(c.page, c.x, c.y), 0xFEFEFEu) << c.what;
        EXPECT_EQ(rgbAt(c.page, c.x + 1, c.y), c.piece) << c.what;
    }
}

TEST_F(TurnTest, FirstFallFrameShowsWhatTheLoopShowedBeforeThePress) {
    // A background and a field of their own, so that a fall frame without them shows.
    for (auto [slot, colour] :
         {std::pair{BackgroundImage, 0xFF336699u}, {FieldImage, 0x80996633u}}) {
        Image image = app->images[slot];
        std::fill(image->pixels.begin(), image->pixels.end(), colour);
        markChanged(*image);
    }
    setBoard({".......", ".......", ".......", ".......", "O......", "X....O."});
    pointTo(170, 200); // column 0: the marker stands where the piece starts to fall
    const std::vector<Colour> before = editWorkPage().pixels;
    std::vector<Colour> first;
    {
        FallFrameCapture capture(backend, 0);
        backend.press();
        frames(1);
        first = capture.page;
    }
    EXPECT_TRUE(samePicture(first, before, WindowWidth, WindowHeight, "first fall frame"));
}

TEST_F(TurnTest, TheBeepComesAfterTheLastFallFrame) {
    setBoard({".......", ".......", ".......", ".......", "OO.....", "XXX...O"});
    pointTo(320, 200); // column 3: the human wins with the longest fall
    std::vector<int> beepsAtPump;
    backend.onPump = [&](HeadlessBackend& b, int) { beepsAtPump.push_back(b.beeps); };
    backend.press();
    frames(1);
    backend.onPump = nullptr;
    // The loop's poll, a poll and a present for each fall frame, then the loop's present,
    // the only one after the beep.
    ASSERT_EQ(beepsAtPump.size(), 1u + 2 * std::size_t(LongestFallFrames) + 1);
    EXPECT_EQ(std::count(beepsAtPump.begin(), beepsAtPump.end(), 0), 1 + 2 * LongestFallFrames);
    EXPECT_EQ(beepsAtPump.back(), 1);
}

TEST_F(TurnTest, DuringAFallOnlyTheTitleBarHearsInput) {
    setBoard({".......", ".......", ".......", ".......", "OO.....", "XXX...O"});
    pointTo(320, 200); // column 3: the human wins with the longest fall
    bool fed = false;
    backend.onPump = [&](HeadlessBackend& b, int) {
        if (fed || Board[3 * 6] != 1) return;
        fed = true;
        b.movePointer(100, 10); // a drag on the title bar
        b.press();
        b.movePointer(150, 12);
        b.release();
        tapKey(b, 30);           // would start the next game
        b.movePointer(595, 490); // a click on settingsButton
        b.press();
        b.release();
    };
    backend.press();
    frames(1);
    backend.onPump = nullptr;
    ASSERT_TRUE(fed);
    frames(12);                      // more than enough for any event left over
    EXPECT_NE(backend.windowX, 316); // the frame took the drag
    EXPECT_EQ(app->gameResult, 1);   // the key press is gone
    EXPECT_EQ(turn, 0);
    EXPECT_EQ(app->settingsShown, 0); // so is the click on the button
    EXPECT_EQ(app->settingsButton.getState(), 0);
}

// Escape pressed during the human's fall, held or tapped: the falls never look at it, and
// the main loop ends at its first look after them.
class EscapeInAFallTest : public TurnTest {
  protected:
    void run(bool tap) {
        const std::uint32_t t = backend.clockMs;
        backend.at(t + 100, [&] { backend.movePointer(160, 300); }); // column 0
        backend.at(t + 1000, [&] { backend.click(); });
        backend.at(t + 1020, [&] { backend.keyDown(ScancodeEscape); }); // in the human's fall
        if (tap) backend.at(t + 1030, [&] { backend.keyUp(ScancodeEscape); });
        std::int64_t sleptBefore = -1;
        backend.onPump = [&](HeadlessBackend& b, int pump) {
            if (sleptBefore < 0 && b.clockMs >= t + 1000) sleptBefore = b.sleptMs;
            // A tap lost would leave the loop running: Escape held later ends it, too late.
            if (pump == 20000) b.keyDown(ScancodeEscape);
        };
        runMainLoop(*app);
        backend.onPump = nullptr;
        ASSERT_EQ(countPieces(1), 1);
        ASSERT_EQ(countPieces(-1), 1);
        std::int32_t computerRow = 0;
        for (std::int32_t cell = 0; cell < 42; ++cell)
            if (Board[std::size_t(cell)] == -1) computerRow = cell % 6;
        const std::int64_t computerFrames = fallFrames(5 - computerRow);
        // Both falls in full, 2 ms a frame, then the 5 ms of the frame they ran in, which ends
        // the loop.
        EXPECT_EQ(backend.sleptMs - sleptBefore, 2 * (LongestFallFrames + computerFrames) + 5);
    }
};

TEST_F(EscapeInAFallTest, HeldIsSeenOnlyAfterTheFalls) {
    run(false);
}

TEST_F(EscapeInAFallTest, TappedIsSeenOnlyAfterTheFalls) {
    run(true);
}

TEST_F(TurnTest, PressBesideTheBoardDropsIntoTheColumnHoveredLast) {
    struct Case {
        std::int32_t hoverX; // a pointer position over the board first, or 0 for none
        std::int32_t x, y, column;
    };
    const Case cases[] = {
        {0, 100, 300, 0},   // never hovered since start-up: column 0
        {370, 100, 300, 4}, // left of the board
        {270, 520, 300, 2}, // right of it
        {480, 300, 30, 6},  // at y 30 the press counts, but the hover does not follow
    };
    for (const Case& c : cases) {
        resetGame();
        if (c.hoverX != 0) pointTo(c.hoverX, 200);
        pressAt(c.x, c.y);
        EXPECT_EQ(Board[std::size_t(c.column * 6)], 1) << c.x << "," << c.y;
        EXPECT_EQ(countPieces(1), 1) << c.x << "," << c.y;
    }
}

TEST_F(TurnTest, AHeldKeyRepeatingAfterTheGameEndsStartsNoNewGame) {
    setBoard({".......", ".......", ".......", ".......", "OO.....", "XXX...O"});
    backend.keyDown(30); // held while the game still runs: ignored
    frames(1);
    pressAt(320, 200);
    ASSERT_EQ(app->gameResult, 1);
    backend.keyDown(30, true);
    frames(2);
    EXPECT_EQ(app->gameResult, 1);
    EXPECT_EQ(turn, 0);
    backend.keyUp(30);
    tapKey(backend, 30);
    frames(2);
    EXPECT_EQ(app->gameResult, 0);
    EXPECT_EQ(turn, 1);
}

// A drag moves the window after the movement that asked for it, so that movement put the
// pointer where it was in the window before. The backends report where the pointer is at
// each press and release: a click on the title bar right after a drag is on the title bar.
TEST_F(TurnTest, AClickOnTheTitleBarRightAfterADragDropsNothing) {
    pointTo(320, 200); // column 3
    const std::int32_t startX = backend.windowX, startY = backend.windowY;
    backend.clockMs += 1000;
    pointTo(200, 12);
    backend.press();
    frames(1);
    pointTo(220, 37); // a step of (+20, +25), seen from where the window stood
    ASSERT_EQ(backend.windowX, startX + 20);
    ASSERT_EQ(backend.windowY, startY + 25);
    backend.movePointer(200, 12); // the pointer did not move: the window came to it
    backend.release();
    frames(2);
    backend.clockMs += 1000;
    backend.movePointer(200, 12);
    backend.press();
    frames(1);
    backend.release();
    frames(2);
    EXPECT_EQ(countPieces(1), 0);
    EXPECT_EQ(countPieces(-1), 0);
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(backend.windowX, startX + 20); // the second click only started and ended a drag
    EXPECT_EQ(backend.windowY, startY + 25);
}
