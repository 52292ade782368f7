#include "platform/wayland/wayland_input.h"

#include "wayland_backend/keymaps.h"

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "widgets/frame_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Wayland's events through the input rules to a frame on the headless backend, which
// records the frame's own calls (moveWindow) and draws its images.
class WaylandDrag : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    FrameWindow frame;
    WaylandInput input;
    EventQueue queue;
    InputRules rules{queue};
    std::vector<InputEvent> taken;
    std::uint32_t time = 5000;

    void SetUp() override {
        installBackend(&backend);
        frame.create(0, 0, 648, 511, "VORN", 0x000000, 0x000000);
        input.reset(648, 511);
        input.setDragArea(backend.dragArea); // as the frame declared it, at scale 1
        input.activated(true);
    }
    void TearDown() override {
        frame.destroyFrame();
        installBackend(nullptr);
    }
    void move(double x, double y) { input.pointerMotion(time += 10, x, y); }
    void button(std::uint32_t serial, std::uint32_t which, bool pressed) {
        input.pointerButton(serial, time += 10, which, pressed);
    }
    // What the frame sees of the input so far.
    void frameTakes() {
        input.feed(rules);
        taken.clear();
        InputEvent event;
        while (queue.pop(event)) {
            taken.push_back(event);
            frame.handleFrameEvent(event);
        }
    }
    // The pointer in the window and known there, on the title strip at (100, 10).
    void pointerOnTitle() {
        input.pointerEnter(99, 9); // the reference
        move(101, 10);             // enters
        move(100, 10);
        frameTakes();
    }
    bool kinds(std::initializer_list<std::int32_t> expected) const {
        if (taken.size() != expected.size()) return false;
        std::size_t i = 0;
        for (std::int32_t kind : expected)
            if (taken[i++].kind != kind) return false;
        return true;
    }
};

} // namespace

// A press on the title strip asks for the compositor's move with its serial at once, before
// any motion, and once; the compositor's taking of the pointer is the release, which ends
// the drag.
TEST_F(WaylandDrag, TitlePressBecomesTheCompositorsMoveAndItsReleaseIsTakenBack) {
    pointerOnTitle();
    button(41, LinuxButtonLeft, true);
    std::uint32_t serial = 0;
    ASSERT_TRUE(input.takeMoveSerial(serial));
    EXPECT_EQ(serial, 41u);
    frameTakes();
    ASSERT_EQ(frame.dragging, 1);
    move(104, 12);
    frameTakes();
    EXPECT_FALSE(input.takeMoveSerial(serial)); // the drag's later moves are the compositor's

    input.pointerLeave(); // the compositor's move takes the pointer
    frameTakes();
    EXPECT_TRUE(kinds({ButtonRelease, MouseLeave}));
    EXPECT_EQ(taken[0].x, ButtonLeft);
    EXPECT_EQ(frame.dragging, 0);

    // Back after the move, the pointer where it was in the window: no drag left.
    input.pointerEnter(104, 12);
    move(110, 14);
    move(111, 14);
    frameTakes();
    EXPECT_TRUE(kinds({MouseEnter, MouseMove}));
    EXPECT_EQ(frame.pointerX, 111);
    EXPECT_FALSE(input.takeMoveSerial(serial));

    // A new press, of another button, a new move.
    button(52, LinuxButtonRight, true);
    ASSERT_TRUE(input.takeMoveSerial(serial));
    EXPECT_EQ(serial, 52u);
}

// The second press of a double click on the title strip moves nothing, as on X11, where the
// rules make it a double click and the frame starts no drag with it: the move is asked for
// exactly at the presses that the rules report as presses, at every scale (the limits are
// picture pixels).
TEST(WaylandInput, TheSecondPressOfADoubleClickMovesNothing) {
    struct Press {
        std::uint32_t afterMs;
        double x, y; // surface pixels
        std::uint32_t button;
    };
    struct Case {
        const char* what;
        std::int32_t scale;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {"a double click", 1, {{0, 100, 10, LinuxButtonLeft}, {200, 100, 10, LinuxButtonLeft}}},
        {"three presses: a pair, then a new one",
         1,
         {{0, 100, 10, LinuxButtonLeft},
          {100, 101, 11, LinuxButtonLeft},
          {100, 101, 11, LinuxButtonLeft}}},
        {"too late for a pair",
         1,
         {{0, 100, 10, LinuxButtonLeft}, {501, 100, 10, LinuxButtonLeft}}},
        {"too far for a pair", 1, {{0, 100, 10, LinuxButtonLeft}, {100, 103, 10, LinuxButtonLeft}}},
        {"another button", 1, {{0, 100, 10, LinuxButtonLeft}, {100, 100, 10, LinuxButtonRight}}},
        {"near in picture pixels at 2x",
         2,
         {{0, 100, 10, LinuxButtonLeft}, {100, 101.5, 10, LinuxButtonLeft}}},
        {"far in picture pixels at 2x",
         2,
         {{0, 100, 10, LinuxButtonLeft}, {100, 101.5, 11.5, LinuxButtonLeft}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaylandInput input;
        EventQueue queue;
        InputRules rules{queue};
        rules.setDeviceScale(DeviceScale(c.scale));
        input.reset(648 * c.scale, 511 * c.scale);
        input.resize(648 * c.scale, 511 * c.scale, c.scale);
        input.setPictureScale(c.scale);
        const std::int64_t s = c.scale;
        input.setDragArea({0, s, 594 * s - 1, 31 * s - 1});
        input.activated(true);
        std::uint32_t time = 1000;
        input.pointerEnter(c.presses[0].x, c.presses[0].y);
        std::vector<bool> moves, presses;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            time += p.afterMs;
            input.pointerMotion(time, p.x, p.y);
            input.pointerButton(std::uint32_t(10 + i), time, p.button, true);
            std::uint32_t serial = 0;
            moves.push_back(input.takeMoveSerial(serial));
            input.pointerButton(std::uint32_t(20 + i), time + 1, p.button, false);
            input.feed(rules);
            bool pressed = false;
            InputEvent event;
            while (queue.pop(event)) pressed = pressed || event.kind == ButtonPress;
            presses.push_back(pressed);
        }
        EXPECT_EQ(moves, presses);
        EXPECT_TRUE(moves[0]);
    }
}

// Only a press in the drag area moves the window, and only at the press: the surface-local
// positions a compositor sends, at scale 1 and at scale 2 (a surface pixel is then a picture
// pixel of 2 x 2 device pixels, and the area comes in device pixels).
TEST(WaylandInput, OnlyAPressInTheDragAreaAsksForTheMove) {
    struct Case {
        std::int32_t scale;
        double x, y;
        bool moves;
    };
    const Case cases[] = {
        {1, 100, 10, true},   {1, 0, 1, true},     {1, 593, 30, true},  {1, 593.9, 30.9, true},
        {1, 100, 0, false},   {1, 100, 31, false}, {1, 594, 10, false}, {1, 300, 200, false},
        {2, 593.9, 15, true}, {2, 594, 15, false}, {2, 100, 1, true},   {2, 100, 0.9, false},
        {2, 100, 30.9, true}, {2, 100, 31, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << ": " << c.x << "," << c.y);
        WaylandInput input;
        input.reset(648, 511);
        input.resize(648 * c.scale, 511 * c.scale, c.scale);
        const std::int64_t s = c.scale;
        input.setDragArea({0, s, 594 * s - 1, 31 * s - 1}); // picture columns 0-593, rows 1-30
        input.activated(true);
        input.pointerEnter(c.x, c.y);
        input.pointerButton(7, 100, LinuxButtonMiddle, true);
        std::uint32_t serial = 0;
        EXPECT_EQ(input.takeMoveSerial(serial), c.moves);
        if (c.moves) {
            EXPECT_EQ(serial, 7u);
        }
        input.pointerMotion(110, c.x + 5, c.y + 2);
        EXPECT_FALSE(input.takeMoveSerial(serial)); // nor later, as the drag goes on
    }
}

TEST_F(WaylandDrag, AReleaseThatCameAsksForNoMove) {
    pointerOnTitle();
    button(41, LinuxButtonLeft, true);
    button(42, LinuxButtonLeft, false);
    std::uint32_t serial = 0;
    EXPECT_FALSE(input.takeMoveSerial(serial)); // the press is over: its serial moves nothing
    frameTakes();
    EXPECT_TRUE(kinds({ButtonPress, ButtonRelease}));
    EXPECT_EQ(frame.dragging, 0);
}

// A compositor that keeps the release without a leave first gives the pointer back with an
// enter: the buttons were released then.
TEST_F(WaylandDrag, AnEnterWhileHeldEndsThePress) {
    pointerOnTitle();
    button(41, LinuxButtonLeft, true);
    move(104, 12);
    frameTakes();
    ASSERT_EQ(frame.dragging, 1);
    std::uint32_t serial = 0;
    ASSERT_TRUE(input.takeMoveSerial(serial));
    input.pointerEnter(104, 12);
    move(106, 12);
    frameTakes();
    EXPECT_TRUE(kinds({ButtonRelease, MouseMove}));
    EXPECT_EQ(frame.dragging, 0);
}

// Outside the title strip a press still holds the pointer; leaving after its release is a
// plain leave.
TEST_F(WaylandDrag, APressAndReleaseOutsideTheWindowEndWithALeave) {
    pointerOnTitle();
    move(300, 200);
    button(41, LinuxButtonLeft, true);
    move(700, 200); // captured: outside, still ours
    button(42, LinuxButtonLeft, false);
    input.pointerLeave();
    frameTakes();
    EXPECT_TRUE(kinds({MouseMove, ButtonPress, MouseMove, ButtonRelease, MouseLeave}));
    EXPECT_EQ(taken[2].x, 700);
}

TEST(WaylandInput, KeysRepeatAsTheCompositorAsks) {
    WaylandInput input;
    input.reset(648, 511);
    const Keymap keymap = compiledKeymap("us");
    input.keys().setKeymap(keymap.text.c_str(), keymap.text.size());
    ASSERT_TRUE(input.keys().hasKeymap());
    EventQueue queue;
    InputRules rules{queue};
    input.repeatInfo(25, 300); // one each 40 ms after 300 ms
    constexpr std::uint32_t KeyEsc = 1;
    input.key(100, KeyEsc, true, 1000);
    EXPECT_EQ(input.msUntilRepeat(1000), 300);
    input.repeatsDue(1299);
    EXPECT_EQ(input.msUntilRepeat(1299), 1);
    input.repeatsDue(1300);
    EXPECT_EQ(input.msUntilRepeat(1300), 40);
    input.repeatsDue(1500); // late: one repeat, not five
    EXPECT_EQ(input.msUntilRepeat(1500), 40);
    input.key(700, KeyEsc, false, 1510);
    EXPECT_EQ(input.msUntilRepeat(1510), -1);
    input.repeatsDue(2000);
    input.feed(rules);
    const std::int32_t expected[] = {KeyPress, KeyRepeat, KeyRepeat, KeyRelease};
    for (std::int32_t kind : expected) {
        InputEvent event;
        ASSERT_TRUE(queue.pop(event));
        EXPECT_EQ(event.kind, kind);
        EXPECT_EQ(event.x, 1);
    }
    EXPECT_EQ(queue.size(), 0);

    // A rate of 0: no repeat; a leave of the keyboard releases what is held.
    input.repeatInfo(0, 300);
    input.key(800, KeyEsc, true, 3000);
    EXPECT_EQ(input.msUntilRepeat(3000), -1);
    input.keyboardLeave();
    input.feed(rules);
    InputEvent event;
    ASSERT_TRUE(queue.pop(event));
    EXPECT_EQ(event.kind, KeyPress);
    ASSERT_TRUE(queue.pop(event));
    EXPECT_EQ(event.kind, KeyRelease);
    EXPECT_TRUE(rules.isKeyDown(1));  // the first look still sees Escape's press
    EXPECT_FALSE(rules.isKeyDown(1)); // and after it, the key is up

    // Keys the keymap holds still do not repeat.
    input.repeatInfo(25, 300);
    input.key(900, 42, true, 4000); // left Shift
    EXPECT_EQ(input.msUntilRepeat(4000), -1);
}

// Surface positions (fractions of a surface pixel too) reach the game in picture pixels, for
// each pair of picture scale and surface scale the backend uses: the output's scale as both,
// or VORN_SCALE over an output of scale 1.
TEST(WaylandInput, PointerPositionsInPicturePixelsAtEveryScale) {
    struct Case {
        const char* what;
        std::int32_t scale, surfaceScale;
        double x, y; // on the surface
        std::int32_t pictureX, pictureY;
    };
    const Case cases[] = {
        {"1x", 1, 1, 100.75, 20.25, 100, 20},
        {"a 2x output", 2, 2, 100.75, 20.25, 100, 20},
        {"a 3x output", 3, 3, 647.99, 510.5, 647, 510},
        {"VORN_SCALE=2 over 1x: the surface is 1296 wide", 2, 1, 201.5, 41.0, 100, 20},
        {"VORN_SCALE=3 over 2x: the surface is at 1x too", 3, 1, 1943.0, 1532.0, 647, 510},
        {"left of the window while held", 2, 2, -0.25, 5.0, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaylandInput input;
        input.reset(648, 511);
        input.resize(648 * c.scale, 511 * c.scale, c.surfaceScale);
        EventQueue queue;
        InputRules rules{queue};
        rules.setDeviceScale(DeviceScale(c.scale));
        input.pointerEnter(1, 1); // the reference
        input.pointerMotion(10, 2, 2);
        input.pointerButton(7, 20, LinuxButtonLeft, true); // holds the pointer for the last case
        input.pointerMotion(30, c.x, c.y);
        input.feed(rules);
        InputEvent event, last;
        while (queue.pop(event))
            if (event.kind == MouseMove || event.kind == MouseEnter) last = event;
        EXPECT_EQ(last.x, c.pictureX & 0xFFFF);
        EXPECT_EQ(last.y, c.pictureY & 0xFFFF);
    }
}

// The wheel's position in Windows' units: 120 a notch, up (away from the user) positive;
// a turn without notches (a touchpad) by its length, about 10 surface pixels a notch.
TEST(WaylandInput, TheWheelCountsNotchesAndTurns) {
    WaylandInput input;
    input.reset(648, 511);
    EventQueue queue;
    InputRules rules{queue};
    input.pointerScroll(10, 15.0, 1);   // a notch down, whatever its length
    input.pointerScroll(20, -30.0, -2); // two up
    input.pointerScroll(30, -5.0, 0);   // half a notch up on a touchpad
    input.pointerScroll(40, 0.01, 0);   // too little to count
    input.feed(rules);
    const std::int32_t expected[] = {-120, 120, 180};
    for (std::int32_t position : expected) {
        InputEvent event;
        ASSERT_TRUE(queue.pop(event));
        EXPECT_EQ(event.kind, WheelTurn);
        EXPECT_EQ(event.x, position);
    }
    EXPECT_EQ(queue.size(), 0);
}
