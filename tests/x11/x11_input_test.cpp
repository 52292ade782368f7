// GoogleTest before X's headers, whose macros (None, Bool) would rename its own names.
#include <gtest/gtest.h>

#include "x11_fixture.h"

namespace {

using Kinds = std::vector<int>;

TEST(X11Input, PointerPositionsComeFromEachEventEvenWhenThePointerJumps) {
    Translation t;
    // The server would tell of somewhere else: every position must come from the events.
    t.server.desktopX = t.server.desktopY = 5;
    auto out = t.feed({motionAt(10, 100, 100), motionAt(11, 103, 98), motionAt(12, 400, 20),
                       motionAt(13, 401, 20)});
    ASSERT_EQ(kindsOf(out), (Kinds{game::Enter, game::Move, game::Move}));
    EXPECT_EQ(out[0].x, 103);
    EXPECT_EQ(out[0].y, 98);
    EXPECT_EQ(out[0].dx, 3);
    EXPECT_EQ(out[0].dy, -2);
    // A warp is a move like any other, with its whole step.
    EXPECT_EQ(out[1].x, 400);
    EXPECT_EQ(out[1].dx, 297);
    EXPECT_EQ(out[1].dy, -78);
    EXPECT_EQ(out[2].dx, 1);
    EXPECT_EQ(t.server.pointerQueries, 0);
}

TEST(X11Input, EnteringIsAMoveToWhereThePointerEntered) {
    Translation t;
    auto out = t.feed({motionAt(10, 50, 40), crossingAt(LeaveNotify, NotifyNormal, 11, -1, 40),
                       crossingAt(EnterNotify, NotifyNormal, 12, 0, 45)});
    ASSERT_EQ(kindsOf(out), (Kinds{game::Enter}));
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[0].y, 45);
    EXPECT_EQ(out[0].dx, -50);
    EXPECT_EQ(out[0].dy, 5);
    out = t.feed({crossingAt(LeaveNotify, NotifyNormal, 13, -1, 45)});
    EXPECT_EQ(kindsOf(out), (Kinds{game::Leave}));
}

TEST(X11Input, ButtonsAndTheWheel) {
    struct Case {
        unsigned button;
        Kinds kinds; // of a press and its release, after the pointer is inside
        std::int32_t code;
    };
    const Case cases[] = {
        {Button1, {game::Press, game::Release}, ButtonLeft},
        {Button2, {game::Press, game::Release}, ButtonMiddle},
        {Button3, {game::Press, game::Release}, ButtonRight},
        {Button4, {game::Wheel}, 120},
        {Button5, {game::Wheel}, -120},
        {8, {}, 0}, // a side button the game has no code for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Translation t;
        t.feed({motionAt(1, 10, 10), motionAt(2, 11, 10)});
        auto out = t.feed({buttonAt(ButtonPress, c.button, 3, 11, 10),
                           buttonAt(ButtonRelease, c.button, 4, 11, 10)});
        ASSERT_EQ(kindsOf(out), c.kinds);
        for (const InputEvent& e : out) EXPECT_EQ(e.x, c.code);
    }
}

TEST(X11Input, TheWheelAddsUpItsNotches) {
    Translation t;
    auto out =
        t.feed({buttonAt(ButtonPress, Button4, 1, 5, 5), buttonAt(ButtonPress, Button4, 2, 5, 5),
                buttonAt(ButtonPress, Button5, 3, 5, 5)});
    ASSERT_EQ(kindsOf(out), (Kinds{game::Wheel, game::Wheel, game::Wheel}));
    EXPECT_EQ(out[1].x, 240);
    EXPECT_EQ(out[2].x, 120);
}

// Every crossing out is a leave, but for a window manager's grab of the pointer (its
// ungrab leaves it where it is).
TEST(X11Input, LeavesButThoseOfAGrab) {
    struct Case {
        int mode;
        Kinds kinds;
    };
    const Case cases[] = {
        {NotifyNormal, {game::Leave}},
        {NotifyUngrab, {game::Leave}},
        {NotifyGrab, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Translation t;
        t.feed({motionAt(1, 300, 10), motionAt(2, 301, 10)});
        auto out = t.feed({crossingAt(LeaveNotify, c.mode, 3, 700, 10)});
        EXPECT_EQ(kindsOf(out), c.kinds);
    }
}

// A window manager that grabs the button (to raise or focus the window) and replays the press
// to us sends a leave and an enter for its grab: the pointer never left, and the drag's
// first step is a move like the others.
TEST(X11Input, AManagersGrabOfThePressIsNoLeave) {
    Translation t;
    t.feed({motionAt(1, 200, 12), motionAt(2, 201, 12)});
    auto out = t.feed({crossingAt(LeaveNotify, NotifyGrab, 3, 201, 12),
                       crossingAt(EnterNotify, NotifyUngrab, 3, 201, 12),
                       buttonAt(ButtonPress, Button1, 3, 201, 12),
                       motionAt(4, 201, 12, Button1Mask), motionAt(5, 221, 27, Button1Mask)});
    ASSERT_EQ(kindsOf(out), (Kinds{game::Press, game::Move}));
    EXPECT_EQ(out[1].dx, 20);
    EXPECT_EQ(out[1].dy, 15);
    // A grab that takes the pointer elsewhere and ends there: the enter after it is where
    // the pointer came back.
    out = t.feed({buttonAt(ButtonRelease, Button1, 6, 221, 27),
                  crossingAt(LeaveNotify, NotifyGrab, 7, 221, 27),
                  crossingAt(EnterNotify, NotifyUngrab, 8, 240, 30)});
    ASSERT_EQ(kindsOf(out), (Kinds{game::Release, game::Move}));
    EXPECT_EQ(out[1].x, 240);
    EXPECT_EQ(out[1].dx, 19);
}

TEST(X11Input, APressMovedSinceTheLastMotionIsPlacedWhereItHappened) {
    Translation t;
    t.feed({motionAt(1, 100, 100), motionAt(2, 101, 100)});
    auto out = t.feed({buttonAt(ButtonPress, Button1, 3, 140, 120)});
    ASSERT_EQ(kindsOf(out), (Kinds{game::Move, game::Press}));
    EXPECT_EQ(out[0].x, 140);
    EXPECT_EQ(out[0].y, 120);
}

// The presses' times are the server's, however fast the events are read.
TEST(X11Input, DoubleClicksFollowTheServersTimes) {
    struct Case {
        Time second;
        Kinds kinds;
    };
    const Case cases[] = {
        {1100, {game::Press, game::Release, game::Double}},
        {5000, {game::Press, game::Release, game::Press}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Translation t;
        t.feed({motionAt(900, 49, 60), motionAt(901, 50, 60)});
        auto out = t.feed({buttonAt(ButtonPress, Button1, 1000, 50, 60),
                           buttonAt(ButtonRelease, Button1, 1050, 50, 60),
                           buttonAt(ButtonPress, Button1, c.second, 50, 60)});
        EXPECT_EQ(kindsOf(out), c.kinds);
    }
}

TEST(X11Input, AutoRepeatIsSeenAsRepeat) {
    struct Case {
        bool detectable;
        std::vector<XEvent> events;
        Kinds kinds;
    };
    const Case cases[] = {
        // The server drops the repeats' releases.
        {true,
         {keyEvent(KeyPress, 9, 10), keyEvent(KeyPress, 9, 40), keyEvent(KeyPress, 9, 70),
          keyEvent(KeyRelease, 9, 80)},
         {game::KeyDown, game::KeyAgain, game::KeyAgain, game::KeyUp}},
        // Each repeat is a release and a press at one time.
        {false,
         {keyEvent(KeyPress, 9, 10), keyEvent(KeyRelease, 9, 40), keyEvent(KeyPress, 9, 40),
          keyEvent(KeyRelease, 9, 80)},
         {game::KeyDown, game::KeyAgain, game::KeyUp}},
        // A release and a press at another time are the player's own.
        {false,
         {keyEvent(KeyPress, 9, 10), keyEvent(KeyRelease, 9, 40), keyEvent(KeyPress, 9, 41)},
         {game::KeyDown, game::KeyUp, game::KeyDown}},
        // So is a press of another key at the same time.
        {false,
         {keyEvent(KeyPress, 9, 10), keyEvent(KeyRelease, 9, 40), keyEvent(KeyPress, 38, 40)},
         {game::KeyDown, game::KeyUp, game::KeyDown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detectable);
        Translation t;
        t.server.keymap = {{9, XK_Escape}, {38, XK_a}};
        t.input.setDetectableAutoRepeat(c.detectable);
        auto out = t.feed(c.events);
        EXPECT_EQ(kindsOf(out), c.kinds);
    }
}

TEST(X11Input, KeysCarryTheirScancodeAndCharacterAndKeepTheKeyState) {
    Translation t;
    t.server.keymap = {{9, XK_Escape}, {24, XK_a}}; // a French keyboard's A is where Q is
    auto out = t.feed({keyEvent(KeyPress, 9, 10), keyEvent(KeyPress, 24, 11)});
    ASSERT_EQ(kindsOf(out), (Kinds{game::KeyDown, game::KeyDown}));
    EXPECT_EQ(out[0].x, 0x01);
    EXPECT_EQ(out[0].y, 27);
    EXPECT_EQ(out[1].x, 0x10);
    EXPECT_EQ(out[1].y, 'a');
    EXPECT_TRUE(t.rules.isKeyDown(0x01));
    t.feed({keyEvent(KeyRelease, 9, 12)});
    EXPECT_FALSE(t.rules.isKeyDown(0x01));
    EXPECT_TRUE(t.rules.isKeyDown(0x10));
}

TEST(X11Input, FocusChangesAskWhereThePointerIs) {
    Translation t;
    t.server.desktopX = WinX + 30;
    t.server.desktopY = WinY + 40;
    t.server.windowX = 30;
    t.server.windowY = 40;
    auto out = t.feed({focusEvent(FocusIn, NotifyNormal)});
    ASSERT_EQ(kindsOf(out), (Kinds{game::Gained, game::Enter}));
    EXPECT_EQ(out[1].x, 30);
    EXPECT_EQ(out[1].y, 40);
    // A window manager's grab and the focus coming back from it change nothing, nor does a
    // second focus-in.
    out = t.feed({focusEvent(FocusOut, NotifyGrab), focusEvent(FocusIn, NotifyUngrab),
                  focusEvent(FocusIn, NotifyNormal),
                  focusEvent(FocusOut, NotifyNormal, NotifyPointer)});
    EXPECT_TRUE(out.empty());
    out = t.feed({focusEvent(FocusOut, NotifyNormal)});
    EXPECT_EQ(kindsOf(out), (Kinds{game::Leave, game::Lost}));
    EXPECT_EQ(t.server.pointerQueries, 1);
    // Back, with the pointer outside.
    t.server.windowX = -5;
    out = t.feed({focusEvent(FocusIn, NotifyNormal)});
    EXPECT_EQ(kindsOf(out), (Kinds{game::Gained}));
}

// Each movement tells in its state which buttons are down; the rules end a press whose
// button it says is up.
TEST(X11Input, AMovementTellsWhichButtonsAreDown) {
    struct Case {
        unsigned pressed, state;
        bool held; // after the movement
    };
    const Case cases[] = {
        {Button1, Button1Mask, true}, {Button1, Button3Mask, false},
        {Button2, Button2Mask, true}, {Button2, Button1Mask | Button3Mask, false},
        {Button3, Button3Mask, true}, {Button3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Translation t;
        t.feed({motionAt(1, 300, 10), motionAt(2, 301, 10),
                buttonAt(ButtonPress, c.pressed, 3, 301, 10), motionAt(4, 305, 12, c.state)});
        EXPECT_EQ(t.rules.buttonHeld(), c.held);
    }
}

TEST(X11Input, TheWindowManagersMessages) {
    Translation t;
    auto out = t.feed({protocolMessage(t.atoms.wmProtocols, t.atoms.wmDeleteWindow)});
    EXPECT_EQ(kindsOf(out), (Kinds{game::Close}));
    out = t.feed({protocolMessage(t.atoms.wmProtocols, t.atoms.netWmPing)});
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(t.server.pings.size(), 1u);
    EXPECT_EQ(t.server.pings[0].data.l[1], 1234);
    // Another message naming the same atoms is no request.
    out = t.feed({protocolMessage(999, t.atoms.wmDeleteWindow)});
    EXPECT_TRUE(out.empty());
}

} // namespace
