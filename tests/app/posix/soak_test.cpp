// Many random games through the real event path: raw input to the headless backend, frames
// of the main loop, drops animated, results shown, a key for the next game, and now and then
// a visit to the settings screen that steps the skins. The board is followed by a model of
// our own, so every move and every result is checked against the rules, not the code.
//
// A game runs some 2,000 frames of falling pieces. Drawing them is what costs, and what they
// show is checked elsewhere, so the falls of most games go unwatched: the headless window
// wants no picture, and the frames run without being drawn. The frame after each press is
// drawn and shown, so every result picture is checked, and every DrawnEvery-th game is drawn
// in full.
//
// VORN_SOAK_GAMES sets the number of games (scripts/soak N); VORN_SOAK_SEED the seed.

#include "app/app_fixture.h"
#include "app/slot_checks.h"
#include "platform/harness.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own heap replaces malloc's; gcc ships no header for this call.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using Model = std::array<std::int32_t, 42>; // column-major, row 0 at the bottom

std::int32_t& cell(Model& m, int column, int row) {
    return m[std::size_t(column * 6 + row)];
}

// The lowest empty row of a column, or -1 when it is full.
int freeRow(const Model& m, int column) {
    for (int row = 0; row < 6; ++row)
        if (m[std::size_t(column * 6 + row)] == 0) return row;
    return -1;
}

bool hasLine(const Model& m, std::int32_t side) {
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r)
            for (const auto& s : steps) {
                int n = 0;
                for (int c2 = c, r2 = r;
                     c2 >= 0 && c2 < 7 && r2 >= 0 && r2 < 6 && m[std::size_t(c2 * 6 + r2)] == side;
                     c2 += s[0], r2 += s[1])
                    ++n;
                if (n >= 4) return true;
            }
    return false;
}

bool full(const Model& m) {
    for (int c = 0; c < 7; ++c)
        if (freeRow(m, c) >= 0) return false;
    return true;
}

int pieces(const Model& m) {
    int n = 0;
    for (std::int32_t v : m) n += v != 0;
    return n;
}

Model liveBoard() {
    Model m;
    std::copy(Board.begin(), Board.end(), m.begin());
    return m;
}

// Bytes in use on the heap, from whichever allocator the build has.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long envNumber(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : otherwise;
}

// The result pictures, and what PutAlpha makes of them over the background at their spots.
struct ResultSpot {
    std::int32_t x, y;
    Colour shown;
};
constexpr ResultSpot ResultSpots[4] = {
    {0, 0, 0}, {165, 450, 0x00FE00}, {225, 450, 0x0000FE}, {233, 450, 0xFE0000}};

constexpr long DrawnEvery = 25;
constexpr std::int32_t FrameSleepMs = 5, FallSleepMs = 2, BeepMs = 250;

// The frames of a fall into row (0 at the bottom): from y 60 down to the resting row's y in
// steps of 3.
std::int64_t fallFrames(int row) {
    const std::int64_t restingY = 117 + 52 * (5 - row);
    return (restingY - 60) / 3 + 1;
}

class SoakTest : public AppTest {
  protected:
    std::mt19937 random{std::uint32_t(envNumber("VORN_SOAK_SEED", 20240601))};
    Model model{};
    int beeps = 0;
    bool drawAll = true; // the game being played is drawn in full

    // A folder of its own for each seed, so that scripts/soak can run several at once.
    void SetUp() override {
        enterFolder("SoakTest-" + std::to_string(envNumber("VORN_SOAK_SEED", 20240601)));
        writeResultPictures(0xFF00FF00, 0xFF0000FF, 0xFFFF0000);
        writePicture("res/bg/a.bmp", 640, 480, 0xFF202020);
        writePicture("res/bg/b.bmp", 640, 480, 0xFF303030);
        writePicture("res/field/a.bmp", 369, 318, 0xFF404040);
        writePicture("res/field/b.bmp", 9, 9, 0xFF505050); // smaller than its slot
        start();
        primePointer();
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Half the moves look one move ahead (win if it can, else block), so that wins and
    // draws come up as well as losses; the rest are any column, full ones included.
    int chooseHumanColumn() {
        if (pick(2) == 0) return pick(7);
        for (std::int32_t side : {1, -1})
            for (int c = 0; c < 7; ++c) {
                const int row = freeRow(model, c);
                if (row < 0) continue;
                Model trial = model;
                cell(trial, c, row) = side;
                if (hasLine(trial, side)) return c;
            }
        int c = pick(7);
        while (freeRow(model, c) < 0) c = (c + 1) % 7;
        return c;
    }

    // A press of any button, far from the last input in time, and its release. The frame of
    // the press runs whatever falls it starts; it is watched only in games drawn in full. The
    // frame of the release is always drawn.
    void pressAnyButtonAt(std::int32_t x, std::int32_t y) {
        constexpr std::int32_t Buttons[3] = {ButtonLeft, ButtonRight, ButtonMiddle};
        const std::int32_t button = Buttons[pick(3)];
        backend.clockMs += 1000;
        pointTo(x, y);
        backend.press(button);
        setPictureWatched(drawAll);
        frames(1);
        setPictureWatched(true);
        backend.release(button);
        frames(1);
    }

    // One click of the human into column; checks what the rules make of it.
    void humanMove(int column) {
        ASSERT_EQ(liveBoard(), model);
        const int row = freeRow(model, column);
        const std::int64_t slept = backend.sleptMs;
        pressAnyButtonAt(150 + 52 * column, 60 + pick(400));
        // The press frame, the pointer's frame before it and the release frame, besides falls.
        std::int64_t expectedSleep = 3 * FrameSleepMs;
        if (row < 0) { // refused: nothing changes, nothing sounds
            ASSERT_EQ(liveBoard(), model);
            ASSERT_EQ(turn, 1);
            ASSERT_EQ(backend.beeps, beeps);
            ASSERT_EQ(backend.sleptMs - slept, expectedSleep);
            return;
        }
        cell(model, column, row) = 1;
        expectedSleep += FallSleepMs * fallFrames(row);
        if (!hasLine(model, 1)) {
            int computerRow = -1;
            ASSERT_NO_FATAL_FAILURE(computerAnswer(computerRow));
            expectedSleep += FallSleepMs * fallFrames(computerRow);
        }
        // Every frame of both falls ran, drawn or not.
        ASSERT_EQ(backend.sleptMs - slept, expectedSleep);
        ASSERT_EQ(liveBoard(), model);
        ASSERT_EQ(std::equal(displayBoard.begin(), displayBoard.end(), Board.begin()), true);
        ASSERT_EQ(int(movesLeft), 42 - pieces(model));
        settle();
    }

    // The computer's one piece must lie on top of some column.
    void computerAnswer(int& computerRow) {
        const Model live = liveBoard();
        int added = 0;
        for (int c = 0; c < 7; ++c) {
            const int row = freeRow(model, c);
            if (row >= 0 && live[std::size_t(c * 6 + row)] == -1) {
                cell(model, c, row) = -1;
                computerRow = row;
                ++added;
            }
        }
        ASSERT_EQ(added, 1) << "the computer must drop exactly one piece";
    }

    // The result the rules give for the model, and its picture.
    void settle() {
        const int expected = hasLine(model, 1) ? 1 : hasLine(model, -1) ? 2 : full(model) ? 3 : 0;
        ASSERT_EQ(app->gameResult, expected);
        ASSERT_EQ(app->drawFlag, 0);
        if (expected == 0) {
            ASSERT_EQ(turn, 1);
            ASSERT_EQ(app->lastDropResult, 0);
            ASSERT_EQ(backend.beeps, beeps);
            return;
        }
        ASSERT_EQ(turn, 0);
        ASSERT_EQ(backend.beeps, ++beeps);
        const ResultSpot& spot = ResultSpots[expected];
        ASSERT_EQ(shown(spot.x, spot.y) & 0xFFFFFF, spot.shown) << "result " << expected;
    }

    void newGame() {
        pressKey(2 + pick(50)); // never Escape
        ASSERT_EQ(app->gameResult, 0);
        ASSERT_EQ(turn, 1);
        model = Model{};
        ASSERT_EQ(liveBoard(), model);
    }

    // Opens the settings screen, clicks a few arrows, closes it again.
    void visitSettings() {
        const std::int32_t arrows[4][2] = {{170, 270}, {480, 270}, {275, 470}, {370, 470}};
        pressAnyButtonAt(595, 490);
        ASSERT_EQ(app->settingsShown, 1);
        for (int i = 0, n = 1 + pick(4); i < n; ++i) {
            const auto& a = arrows[pick(4)];
            pressAnyButtonAt(a[0], a[1]);
        }
        pressAnyButtonAt(595, 490);
        ASSERT_EQ(app->settingsShown, 0);
        ASSERT_EQ(liveBoard(), model);
    }

    void playGame(long game, int results[4]) {
        drawAll = game % DrawnEvery == 0;
        if (game % 10 == 9) {
            ASSERT_NO_FATAL_FAILURE(visitSettings());
        }
        while (turn != 0) {
            ASSERT_NO_FATAL_FAILURE(humanMove(chooseHumanColumn()));
        }
        ++results[app->gameResult & 3];
        ASSERT_NO_FATAL_FAILURE(expectSlotsIntact(*app));
        ASSERT_NO_FATAL_FAILURE(newGame());
    }
};

} // namespace

TEST_F(SoakTest, RandomGamesEndLegallyAndLeakNothing) {
    const long games = envNumber("VORN_SOAK_GAMES", 100);
    const long warmUp = std::min(10L, games / 2);
    int results[4] = {};
    const auto begin = std::chrono::steady_clock::now();
    std::size_t heapAfterWarmUp = 0;
    for (long game = 0; game < games; ++game) {
        if (game == warmUp) heapAfterWarmUp = heapInUse();
        ASSERT_NO_FATAL_FAILURE(playGame(game, results)) << "game " << game;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Slot pictures are replaced by the skin steps and many frames are drawn; none of that
    // may keep memory. The tolerance covers allocator bookkeeping, not a picture a game.
    const std::size_t now = heapInUse();
    const long long grown = games > warmUp ? (long long)now - (long long)heapAfterWarmUp : 0;
    std::printf("soak: %ld games in %.1f s: %d won, %d lost, %d drawn; heap grew by %lld "
                "bytes after game %ld\n",
                games, seconds, results[1], results[2], results[3], grown, warmUp);
    EXPECT_EQ(results[1] + results[2] + results[3], games);
    EXPECT_LT(grown, 64 * 1024LL);
}
