// An idle game costs nearly nothing: frames that repeat the last one are neither drawn nor
// shown, and the loop waits for input after a frame that changed nothing. What a player
// sees, hears and keeps must stay what the plain loop gives.

#include "app/harness.h"
#include "platform/harness.h"
#include "scripted_play.h"

#include "platform/core/pages.h"

#include <algorithm>
#include <utility>

namespace {

using scripted::fingerprint;
using scripted::Step;

struct Trace {
    std::vector<std::uint64_t> frames; // the visible page after every frame
    // Every picture shown that differs from the one before, the drop frames included: what
    // the player sees. The plain composition shows each frame, repeated or not.
    std::vector<std::uint64_t> shows;
    std::vector<std::pair<std::int32_t, std::int32_t>> skins; // each new choice of skins
    // Each new content of the settings file. Every write follows a step of a list, which
    // changes its index, so each write is a new content.
    std::vector<std::string> options;
    int beeps = 0;
    std::int32_t windowX = 0, windowY = 0;
    // What the script reached, so that a comparison means something.
    bool sawSettings = false;
    int minimizes = 0;
    bool heldStep = false;   // a skin stepped in a pass that took no event
    bool fullColumn = false; // a column was full while a game ran
    int newGames = 0;        // games started again after one ended
    int idleMoments = 0;
    int pictureReads = 0; // pictures the window gave back to a page
};

class IdleTest : public ScriptedPlayTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        writeSkinsAndPictures();
    }

    void TearDown() override {
        setWorkPageSkipping(true);
        setIdleWait(true);
        AppTest::TearDown();
    }

    // Records every picture shown and the skins whenever they change (a change of skin
    // always shows a new picture), and looks at the settings file on every pump.
    void watch(HeadlessBackend& b, Trace& trace) {
        b.onShow = [this, &trace, lastEvent = InputEvent{},
                    lastTurn = 0](HeadlessBackend& hb) mutable {
            const std::uint64_t picture = fingerprint(hb.shown);
            if (trace.shows.empty() || trace.shows.back() != picture)
                trace.shows.push_back(picture);
            const std::pair skins{app->skins.backgroundIndex, app->skins.fieldIndex};
            if (trace.skins.empty() || trace.skins.back() != skins) {
                // A pass that takes no event leaves the event record as it was.
                trace.heldStep |= !trace.skins.empty() && sameEvent(app->event, lastEvent);
                trace.skins.push_back(skins);
            }
            lastEvent = app->event;
            trace.sawSettings |= app->settingsShown != 0;
            for (std::int32_t column = 0; column < Columns; ++column)
                trace.fullColumn |= turn != 0 && Board[cellIndex(column, Rows - 1)] != 0;
            trace.newGames += lastTurn == 0 && turn == 1 && movesLeft == 42 ? 1 : 0;
            lastTurn = turn;
        };
        b.onPump = [this, &trace, read = std::pair{-1, -1}](HeadlessBackend&, int) mutable {
            // Read again at the first pump after each step: a step writes the file in the
            // pass that makes it, before that pass presents and pumps.
            const std::pair skins{app ? app->skins.backgroundIndex : -1,
                                  app ? app->skins.fieldIndex : -1};
            if (!app || skins == read) return;
            read = skins;
            const std::string option = optionBytes();
            if (trace.options.empty() || trace.options.back() != option)
                trace.options.push_back(option);
        };
    }

    static bool sameEvent(const InputEvent& a, const InputEvent& b) {
        return a.kind == b.kind && a.x == b.x && a.y == b.y && a.dx == b.dx && a.dy == b.dy;
    }

    void finish(HeadlessBackend& b, Trace& trace) {
        trace.beeps = b.beeps;
        trace.windowX = b.windowX;
        trace.windowY = b.windowY;
        trace.minimizes = b.minimizes;
        b.onPump = nullptr;
        b.onShow = nullptr;
        app.reset();
    }

    // The script one frame a step, with the page skipping on or off.
    Trace playFrames(const std::vector<Step>& script, bool skipping) {
        HeadlessBackend b;
        Trace trace;
        setWorkPageSkipping(skipping);
        freshStart(b);
        watch(b, trace);
        for (const Step& step : script) {
            b.clockMs += step.gapMs;
            scripted::feedStep(b, step);
            for (int i = step.kind == Step::Pause ? 3 : 1; i > 0; --i) {
                runLoopPass(*app);
                trace.frames.push_back(fingerprint(b.shown));
            }
        }
        finish(b, trace);
        return trace;
    }

    // The script on the virtual clock through the main loop, which ends on Escape. Steps
    // come in bursts a second apart, so that the drop animations and the beeps are over
    // before the next burst whatever the phase of the frames.
    // With burstMs above a second and keepsPicture, the loop has an idle moment between
    // bursts, in which the work page leaves its pixels to the window.
    Trace playLoop(const std::vector<Step>& script, bool wait, std::uint64_t* pumps = nullptr,
                   std::uint32_t burstMs = 1000, bool keepsPicture = false) {
        HeadlessBackend b;
        b.keepsPicture = keepsPicture;
        Trace trace;
        setIdleWait(wait);
        freshStart(b);
        watch(b, trace);
        std::uint32_t t = b.clockMs + 100;
        for (const Step& step : script) {
            if (step.gapMs > 40) t += burstMs;
            b.at(t, [&] { scripted::feedStep(b, step); });
        }
        b.at(t + burstMs, [&] { b.keyDown(ScancodeEscape); });
        runMainLoop(*app);
        if (pumps) *pumps = std::uint64_t(b.pumps);
        trace.idleMoments = b.idleMoments;
        trace.pictureReads = b.pictureReads;
        finish(b, trace);
        return trace;
    }
};

std::size_t firstDifference(const std::vector<std::uint64_t>& a,
                            const std::vector<std::uint64_t>& b) {
    return std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

void expectSameSeen(const Trace& plain, const Trace& fast, unsigned seed) {
    EXPECT_EQ(plain.frames.size(), fast.frames.size()) << "seed " << seed;
    EXPECT_EQ(firstDifference(plain.frames, fast.frames), plain.frames.size())
        << "seed " << seed << ": the first frame that differs";
    EXPECT_EQ(plain.shows.size(), fast.shows.size()) << "seed " << seed;
    EXPECT_EQ(firstDifference(plain.shows, fast.shows), plain.shows.size())
        << "seed " << seed << ": the first picture shown that differs";
    EXPECT_EQ(plain.skins, fast.skins) << "seed " << seed;
    EXPECT_EQ(plain.options, fast.options) << "seed " << seed;
    EXPECT_EQ(plain.beeps, fast.beeps) << "seed " << seed;
    EXPECT_EQ(plain.windowX, fast.windowX) << "seed " << seed;
    EXPECT_EQ(plain.windowY, fast.windowY) << "seed " << seed;
}

constexpr unsigned Seeds[] = {1, 2, 3};
constexpr int ScriptLength = 120;

TEST_F(IdleTest, SkippingRepeatedFramesShowsThePagesOfTheFullComposition) {
    bool settings = false, skinStep = false, gameOver = false, moved = false;
    for (unsigned seed : Seeds) {
        const auto script = scripted::randomScript(seed, ScriptLength);
        const Trace plain = playFrames(script, false);
        const Trace fast = playFrames(script, true);
        expectSameSeen(plain, fast, seed);
        settings |= plain.sawSettings;
        skinStep |= plain.skins.size() > 1;
        gameOver |= plain.beeps > 0;
        moved |= plain.windowX != 316 || plain.windowY != 256;
    }
    // The scripts reached every part of the game that draws.
    EXPECT_TRUE(settings && skinStep && gameOver && moved)
        << settings << skinStep << gameOver << moved;
}

TEST_F(IdleTest, WaitingForInputChangesNothingSeen) {
    bool skinStep = false, gameOver = false;
    for (unsigned seed : Seeds) {
        const auto script = scripted::randomScript(seed, ScriptLength);
        std::uint64_t plainPumps = 0, fastPumps = 0;
        Trace plain = playLoop(script, false, &plainPumps);
        Trace fast = playLoop(script, true, &fastPumps);
        // Frames are not compared one by one here: the plain loop runs many more.
        plain.frames.clear();
        fast.frames.clear();
        expectSameSeen(plain, fast, seed);
        EXPECT_LT(fastPumps * 2, plainPumps) << "seed " << seed << ": the loop did not wait";
        skinStep |= plain.skins.size() > 1;
        gameOver |= plain.beeps > 0;
    }
    EXPECT_TRUE(skinStep && gameOver) << skinStep << gameOver;
}

// Long play on both screens: thousands of moves, clicks, keys and drags, columns clicked
// full, games played to their end and started again, and presses held on the settings
// screen's arrows, which step the skins on passes that take no event. Every picture shown
// and every content of "Option" must be the plain loop's.
TEST_F(IdleTest, WaitingForInputChangesNothingSeenInLongPlay) {
    bool heldStep = false, fullColumn = false, newGames = false, settings = false;
    for (unsigned seed : {11u, 12u, 13u}) {
        const auto script = scripted::longScript(seed, 1000);
        std::uint64_t plainPumps = 0, fastPumps = 0;
        Trace plain = playLoop(script, false, &plainPumps);
        Trace fast = playLoop(script, true, &fastPumps);
        plain.frames.clear();
        fast.frames.clear();
        expectSameSeen(plain, fast, seed);
        EXPECT_LT(fastPumps * 2, plainPumps) << "seed " << seed << ": the loop did not wait";
        heldStep |= plain.heldStep;
        fullColumn |= plain.fullColumn;
        newGames |= plain.newGames > 1;
        settings |= plain.sawSettings && plain.skins.size() > 3;
    }
    EXPECT_TRUE(heldStep && fullColumn && newGames && settings)
        << heldStep << fullColumn << newGames << settings;
}

// Where the window keeps its picture in our memory (Wayland), an idle moment between bursts
// leaves the work page without pixels of its own until it is drawn on again: every picture
// shown must still be the plain loop's.
TEST_F(IdleTest, PagesLeftToTheWindowWhileIdleChangeNothingSeen) {
    bool settings = false, newGames = false;
    for (unsigned seed : {21u, 22u}) {
        const auto script = scripted::longScript(seed, 400);
        Trace plain = playLoop(script, false, nullptr, 1500);
        Trace idle = playLoop(script, true, nullptr, 1500, true);
        plain.frames.clear();
        idle.frames.clear();
        expectSameSeen(plain, idle, seed);
        EXPECT_GT(idle.idleMoments, 20) << "seed " << seed;
        EXPECT_GT(idle.pictureReads, 10) << "seed " << seed << ": no page came back";
        settings |= plain.sawSettings && plain.skins.size() > 3;
        newGames |= plain.newGames > 1;
    }
    EXPECT_TRUE(settings && newGames) << settings << newGames;
}

// Held on an arrow after a press and a move, the settings screen steps on every frame,
// waiting or not, until the list ends.
TEST_F(IdleTest, PressThenMoveStepsOnEveryFrame) {
    for (bool wait : {false, true}) {
        HeadlessBackend b;
        setIdleWait(wait);
        freshStart(b);
        std::vector<std::pair<std::uint32_t, std::int32_t>> steps; // clock, field index
        b.onPump = [&](HeadlessBackend& hb, int) {
            if (steps.empty() || steps.back().second != app->skins.fieldIndex)
                steps.push_back({hb.clockMs, app->skins.fieldIndex});
        };
        const std::uint32_t t = b.clockMs;
        b.at(t + 100, [&] { primeMoves(b); });
        b.at(t + 200, [&] { b.movePointer(595, 490); });
        b.at(t + 300, [&] { b.click(); }); // opens the settings screen
        b.at(t + 1000, [&] {
            b.movePointer(300, 200);
            b.press();
            b.movePointer(482, 268); // the field forward arrow
        });
        b.at(t + 3000, [&] { b.keyDown(ScancodeEscape); });
        runMainLoop(*app);
        b.onPump = nullptr;
        ASSERT_EQ(steps.size(), 4u) << "wait " << wait;
        for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].second, std::int32_t(i));
        // One step a frame, each frame 5 ms after the one before.
        EXPECT_EQ(steps[2].first - steps[1].first, 5u) << "wait " << wait;
        EXPECT_EQ(steps[3].first - steps[2].first, 5u) << "wait " << wait;
        if (wait) {
            EXPECT_GT(b.waits, 0);
        }
        app.reset();
    }
}

TEST_F(IdleTest, DropAnimationShowsEveryFrameWhileTheLoopWaits) {
    int shown[2] = {};
    int computerFrames = 0;
    for (bool wait : {false, true}) {
        HeadlessBackend b;
        setIdleWait(wait);
        freshStart(b);
        const std::uint32_t t = b.clockMs;
        b.at(t + 100, [&] { primeMoves(b); });
        b.at(t + 200, [&] { b.movePointer(160, 300); }); // column 0
        b.at(t + 1000, [&] { b.click(); });
        b.at(t + 3000, [&] { b.keyDown(ScancodeEscape); });
        int showsBefore = -1;
        b.onPump = [&](HeadlessBackend& hb, int) {
            if (showsBefore < 0 && hb.clockMs >= t + 1000) showsBefore = hb.shows;
        };
        runMainLoop(*app);
        shown[wait] = b.shows - showsBefore;
        // The computer answered on top, or elsewhere: its piece's fall from y 60 to its row.
        for (std::int32_t cell = 0; cell < 42; ++cell)
            if (Board[cell] == -1) computerFrames = fallFrames(5 - cell % Rows);
        if (wait) {
            EXPECT_GT(b.waits, 0);
        }
        b.onPump = nullptr;
        app.reset();
    }
    // The human's piece falling into the empty column, the computer's fall, and the main
    // loop's frame after them.
    EXPECT_EQ(shown[0], LongestFallFrames + computerFrames + 1);
    EXPECT_EQ(shown[1], shown[0]);
}

TEST_F(IdleTest, LoopShowsThePictureAgainWhenItIsLost) {
    HeadlessBackend b;
    freshStart(b);
    const std::uint32_t t = b.clockMs;
    b.at(t + 3000, [&] { b.keyDown(ScancodeEscape); });
    std::vector<std::uint32_t> showTimes;
    b.onShow = [&](HeadlessBackend& hb) { showTimes.push_back(hb.clockMs); };
    bool exposed = false;
    b.onPump = [&](HeadlessBackend& hb, int) {
        if (!exposed && hb.clockMs >= t + 1000) {
            hb.expose();
            exposed = true;
        }
    };
    // The first movement only sets the pointer's reference: input that makes no event,
    // which ends the idle loop's wait at t + 1000, where the picture is lost.
    b.at(t + 1000, [&] { b.movePointer(1, 300); });
    runMainLoop(*app);
    b.onPump = nullptr;
    b.onShow = nullptr;
    ASSERT_TRUE(exposed);
    ASSERT_GE(showTimes.size(), 2u);
    EXPECT_LT(showTimes[0], t + 1000);
    EXPECT_GE(showTimes[1], t + 1000);
    EXPECT_LT(showTimes[1], t + 1100) << "shown again only at the next input";
    EXPECT_GT(b.waits, 0);
}

} // namespace
