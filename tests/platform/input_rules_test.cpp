/*
 * Tests how raw system input becomes game events. Raw inputs are built by small helpers and fed to
 * InputRules, which writes InputEvents to an EventQueue that the tests empty and compare. Much of
 * the outcome depends on state kept between inputs: the last pointer position, held buttons and
 * keys, focus, and the previous press. The scripts therefore run in order, and a step's expected
 * events hold only after the steps before it. Later tests cover the queue by itself, the platform
 * calls over a HeadlessBackend, and the scancode tables.
 */
#include "platform/core/input_rules.h"
#include "platform/core/linux_keys.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The window's top-left corner on the desktop in the scripts below.
constexpr std::int32_t WinX = 100, WinY = 50;

// Starting point of the other builders. Only the kind is set, so whatever a test leaves out keeps
// RawInput's own default.
RawInput rawOf(RawKind kind) {
    RawInput raw;
    raw.kind = kind;
    return raw;
}

// Pointer at a desktop position, seen from a window at (left, top).
RawInput moveTo(std::int32_t desktopX, std::int32_t desktopY, std::int32_t left = WinX,
                std::int32_t top = WinY) {
    // Both positions are filled in: the desktop one, from which steps are measured, and the one
    // inside the window, which the events report. With the default corner, (110, 60) is (10, 10)
    // in the window. Passing another corner for the same desktop point imitates a window that
    // moved under a still pointer.
    RawInput raw = rawOf(RawKind::PointerMove);
    raw.desktopX = desktopX;
    raw.desktopY = desktopY;
    raw.windowX = desktopX - left;
    raw.windowY = desktopY - top;
    return raw;
}

// The code field has a meaning per kind: a button, a scancode, or the amount a wheel turned. No
// pointer position is set, so a press built here tells the rules nothing about where it happened;
// pressedAt is for presses that do.
RawInput withCode(RawKind kind, std::int32_t code, std::uint32_t timeMs = 0) {
    RawInput raw = rawOf(kind);
    raw.code = code;
    raw.timeMs = timeMs;
    return raw;
}

// A release, over the window or outside it, as a system's button event says.
RawInput releasedAt(bool inside, std::int32_t code, std::uint32_t timeMs = 0) {
    // Only the inside flag tells where the release happened; no coordinates are filled in. With
    // the pointer outside, the rules follow the release of the last held button with a MouseLeave.
    RawInput raw = withCode(RawKind::ButtonUp, code, timeMs);
    raw.pointerInside = inside;
    return raw;
}

// No time is set for a key. Whether a KeyDown becomes a press or a repeat depends on the repeat
// flag and on the stored key state.
RawInput key(RawKind kind, std::int32_t scancode, std::int32_t character = 0, bool repeat = false) {
    RawInput raw = withCode(kind, scancode);
    raw.character = character;
    raw.repeat = repeat;
    return raw;
}

// Carries no position, so the reference for the next step stays where the last movement left it.
RawInput captureLost(bool pointerInside) {
    RawInput raw = rawOf(RawKind::CaptureLost);
    raw.pointerInside = pointerInside;
    return raw;
}

// Works the other way round from moveTo: the position in the window is given and the desktop one
// derived, so (30, 30) becomes (130, 80). With inside false the coordinates stay at the window's
// corner, and the scripts show that they do not become the reference: the next step still counts
// from the last known pointer position.
RawInput focusGained(bool inside, std::int32_t windowX = 0, std::int32_t windowY = 0) {
    RawInput raw = rawOf(RawKind::FocusGained);
    raw.pointerInside = inside;
    raw.windowX = windowX;
    raw.windowY = windowY;
    raw.desktopX = WinX + windowX;
    raw.desktopY = WinY + windowY;
    return raw;
}

// The number fields depend on the kind: x and y are a position for pointer events, a button in x,
// a scancode in x with its character in y, or a wheel amount in x. Omitted fields are expected to
// be exactly 0, not ignored.
InputEvent ev(std::int32_t kind, std::int32_t x = 0, std::int32_t y = 0, std::int32_t dx = 0,
              std::int32_t dy = 0) {
    return InputEvent{kind, x, y, dx, dy};
}

// Leaves the queue empty. Some tests call it only for that, to drop the events of their setup
// before the input that counts.
std::vector<InputEvent> drain(EventQueue& queue) {
    std::vector<InputEvent> out;
    InputEvent e;
    while (queue.pop(e)) out.push_back(e);
    return out;
}

// The state expected right after a step. As a negative scancode means no check, the state of
// negative scancodes is asked for directly in KeyStateOutsideTheTableIsUp.
struct KeyCheck {
    std::int32_t scancode = -1; // -1: nothing to check
    bool down = false;
};

// One input and exactly the events it has to cause. An empty list is a real expectation: the input
// must stay silent.
struct Step {
    const char* what;
    RawInput raw;
    std::vector<InputEvent> expected;
    KeyCheck keyAfter = {};
};

// One queue and one InputRules serve the whole script, so state carries over from step to step.
// The queue is emptied after each step, so waiting movements have no chance to merge here;
// queuedAfter is used for that.
void runScript(const std::vector<Step>& script) {
    EventQueue queue;
    InputRules rules(queue);
    for (const Step& step : script) {
        SCOPED_TRACE(step.what);
        rules.feed(step.raw);
        const std::vector<InputEvent> got = drain(queue);
        // The sizes must agree before the loop indexes both lists. A failure leaves runScript at
        // once, which skips the later steps; their expectations would rest on a state already gone
        // wrong.
        ASSERT_EQ(got.size(), step.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].kind, step.expected[i].kind);
            EXPECT_EQ(got[i].x, step.expected[i].x);
            EXPECT_EQ(got[i].y, step.expected[i].y);
            EXPECT_EQ(got[i].dx, step.expected[i].dx);
            EXPECT_EQ(got[i].dy, step.expected[i].dy);
        }
        // Asked only where a row wants it, because isKeyDown is not a pure read: a look at Escape
        // uses up a remembered tap.
        if (step.keyAfter.scancode >= 0) {
            EXPECT_EQ(rules.isKeyDown(step.keyAfter.scancode), step.keyAfter.down);
        }
    }
}

} // namespace

TEST(InputRules, PointerEnterMoveLeaveAndFocus) {
    // Steps are differences of desktop positions: from (110, 60) to (113, 58) is 3, -2. A leave
    // does not forget the reference, so coming back from (95, 45) to (122, 71) gives 27, 26. A
    // position left of or above the window is reported as its low 16 bits, so -5 becomes 65531.
    // While the window is inactive the reference still moves silently, which is why the step after
    // the refocus is 1 and not 10.
    runScript({
        {"first movement only sets the reference", moveTo(110, 60), {}},
        {"next movement enters", moveTo(113, 58), {ev(MouseEnter, 13, 8, 3, -2)}},
        {"then plain movement", moveTo(120, 70), {ev(MouseMove, 20, 20, 7, 12)}},
        {"window moved under a still pointer: the pointer's new place in it",
         moveTo(120, 70, 95, 50),
         {ev(MouseMove, 25, 20, 0, 0)}},
        {"the same place again says nothing", moveTo(120, 70, 95, 50), {}},
        {"movement after the window moved", moveTo(121, 70, 95, 50), {ev(MouseMove, 26, 20, 1, 0)}},
        {"captured left of and above the window",
         moveTo(95, 45),
         {ev(MouseMove, 65536 - 5, 65536 - 5, -26, -25)}},
        {"pointer leaves", rawOf(RawKind::PointerLeave), {ev(MouseLeave)}},
        {"second leave says nothing", rawOf(RawKind::PointerLeave), {}},
        {"back in: enter again", moveTo(122, 71), {ev(MouseEnter, 22, 21, 27, 26)}},
        {"key held", key(RawKind::KeyDown, 30, 'a'), {ev(KeyPress, 30, 'a')}, {30, true}},
        {"focus lost: leave first, keys released",
         rawOf(RawKind::FocusLost),
         {ev(MouseLeave), ev(FocusLost)},
         {30, false}},
        {"no movement while inactive", moveTo(130, 80), {}},
        {"no leave while inactive", rawOf(RawKind::PointerLeave), {}},
        {"focus back with the pointer inside",
         focusGained(true, 30, 30),
         {ev(FocusGained), ev(MouseEnter, 30, 30)}},
        {"reference followed the inactive movement",
         moveTo(131, 80),
         {ev(MouseMove, 31, 30, 1, 0)}},
        {"focus lost again", rawOf(RawKind::FocusLost), {ev(MouseLeave), ev(FocusLost)}},
        {"focus back, pointer outside", focusGained(false), {ev(FocusGained)}},
        {"first movement after that enters", moveTo(132, 81), {ev(MouseEnter, 32, 31, 1, 1)}},
        {"pointer leaves once more", rawOf(RawKind::PointerLeave), {ev(MouseLeave)}},
        {"focus lost with the pointer out", rawOf(RawKind::FocusLost), {ev(FocusLost)}},
        {"close request is only reported", rawOf(RawKind::CloseRequest), {ev(CloseRequest)}},
    });
}

TEST(InputRules, ButtonsAndWheel) {
    // A button code has to be exactly 1, 2 or 4. The value 3 is refused although it has the bits
    // of left and right, and so is 8, on press and release alike. The wheel amount passes through
    // unchanged, sign included.
    runScript({
        {"left press", withCode(RawKind::ButtonDown, ButtonLeft, 0), {ev(ButtonPress, 1)}},
        {"left release", releasedAt(true, ButtonLeft, 0), {ev(ButtonRelease, 1)}},
        {"right press", withCode(RawKind::ButtonDown, ButtonRight, 5000), {ev(ButtonPress, 2)}},
        {"right release", releasedAt(true, ButtonRight), {ev(ButtonRelease, 2)}},
        {"middle press", withCode(RawKind::ButtonDown, ButtonMiddle, 9000), {ev(ButtonPress, 4)}},
        {"unknown button 0", withCode(RawKind::ButtonDown, 0, 20000), {}},
        {"unknown button 3", withCode(RawKind::ButtonDown, 3, 30000), {}},
        {"unknown button 8", withCode(RawKind::ButtonDown, 8, 40000), {}},
        {"unknown button release", releasedAt(true, 8), {}},
        {"wheel", withCode(RawKind::Wheel, -240), {ev(WheelTurn, -240)}},
    });
}

// The user let go of the buttons, only over another window: each held button gets one
// release, which moves nothing; a button released already is not released again.
TEST(InputRules, LostCaptureReleasesTheButtonsStillHeld) {
    // Held buttons are released in the order of their codes, not of their presses: left goes
    // before right although it was pressed last. A release that arrives after a lost capture is
    // still reported. The lost capture does not break a double click either, as the presses at
    // 13000 and 13100 still pair. The final enter steps 8, 13 because the reference stayed at
    // (113, 58) throughout.
    runScript({
        {"reference", moveTo(110, 60), {}},
        {"in", moveTo(113, 58), {ev(MouseEnter, 13, 8, 3, -2)}},
        {"nothing held: nothing to release", captureLost(true), {}},
        {"left press", withCode(RawKind::ButtonDown, ButtonLeft, 1000), {ev(ButtonPress, 1)}},
        {"one button held", captureLost(true), {ev(ButtonRelease, 1)}},
        {"lost once more", captureLost(true), {}},
        {"its real release comes after all", releasedAt(true, ButtonLeft), {ev(ButtonRelease, 1)}},
        {"right press", withCode(RawKind::ButtonDown, ButtonRight, 5000), {ev(ButtonPress, 2)}},
        {"middle press", withCode(RawKind::ButtonDown, ButtonMiddle, 9000), {ev(ButtonPress, 4)}},
        {"left press", withCode(RawKind::ButtonDown, ButtonLeft, 13000), {ev(ButtonPress, 1)}},
        {"middle released by us", releasedAt(true, ButtonMiddle), {ev(ButtonRelease, 4)}},
        {"two buttons held", captureLost(true), {ev(ButtonRelease, 1), ev(ButtonRelease, 2)}},
        {"second press of a double click",
         withCode(RawKind::ButtonDown, ButtonLeft, 13100),
         {ev(DoubleClick, 1)}},
        {"held, and the pointer is outside: the leave comes after the release",
         captureLost(false),
         {ev(ButtonRelease, 1), ev(MouseLeave)}},
        {"outside once more", captureLost(false), {}},
        {"back in, the step measured from before the releases",
         moveTo(121, 71),
         {ev(MouseEnter, 21, 21, 8, 13)}},
        {"press", withCode(RawKind::ButtonDown, ButtonRight, 20000), {ev(ButtonPress, 2)}},
        {"focus lost with a button held: its release goes elsewhere too",
         rawOf(RawKind::FocusLost),
         {ev(ButtonRelease, 2), ev(MouseLeave), ev(FocusLost)}},
        {"nothing held after it", captureLost(false), {}},
        {"focus back, the pointer inside",
         focusGained(true, 30, 30),
         {ev(FocusGained), ev(MouseEnter, 30, 30)}},
        {"nothing held, the pointer taken outside: only the leave",
         captureLost(false),
         {ev(MouseLeave)}},
    });
}

// What a movement says of the buttons, and whether the pointer is over the window.
RawInput moveWith(std::int32_t desktopX, std::int32_t desktopY, std::int32_t buttonsDown) {
    // A plain moveTo leaves buttonsDown at its default, which the rules do not take as a release:
    // a drag made with it goes on. Here the value is stated, and 0 says that no button is down,
    // which ends a press still counted as held.
    RawInput raw = moveTo(desktopX, desktopY);
    raw.buttonsDown = buttonsDown;
    raw.pointerInside = true;
    return raw;
}

// The system keeps the pointer for us from a press until every button is up; the press ends
// early where the window is hidden or a movement says the button is up again.
TEST(InputRules, APressKeepsThePointerUntilItEnds) {
    // While a button is held, a PointerLeave gives no event; the leave comes after the release,
    // and only if the pointer is then outside. Dragging to (90, 40) is -10 in the window on both
    // axes, reported as 0xFFF6. Hiding the window needs no inside flag to produce the leave. Where
    // a movement reveals the release, the ButtonRelease comes before the MouseMove, so that
    // movement is no longer part of the drag.
    runScript({
        {"reference", moveTo(110, 60), {}},
        {"in", moveTo(113, 58), {ev(MouseEnter, 13, 8, 3, -2)}},
        {"press", withCode(RawKind::ButtonDown, ButtonLeft, 1000), {ev(ButtonPress, 1)}},
        {"a leave while held is held back", rawOf(RawKind::PointerLeave), {}},
        {"dragged outside", moveTo(90, 40), {ev(MouseMove, 0xFFF6, 0xFFF6, -23, -18)}},
        {"released outside: the leave comes now",
         releasedAt(false, ButtonLeft),
         {ev(ButtonRelease, 1), ev(MouseLeave)}},
        {"back in", moveTo(120, 70), {ev(MouseEnter, 20, 20, 30, 30)}},
        {"press", withCode(RawKind::ButtonDown, ButtonRight, 5000), {ev(ButtonPress, 2)}},
        {"released inside: no leave", releasedAt(true, ButtonRight), {ev(ButtonRelease, 2)}},
        {"press", withCode(RawKind::ButtonDown, ButtonRight, 9000), {ev(ButtonPress, 2)}},
        {"the window hidden ends it outside",
         rawOf(RawKind::WindowHidden),
         {ev(ButtonRelease, 2), ev(MouseLeave)}},
        {"hidden with nothing held", rawOf(RawKind::WindowHidden), {}},
        {"in again", moveTo(121, 71), {ev(MouseEnter, 21, 21, 1, 1)}},
        {"press", withCode(RawKind::ButtonDown, ButtonLeft, 13000), {ev(ButtonPress, 1)}},
        {"a movement with the button down",
         moveWith(122, 71, ButtonLeft),
         {ev(MouseMove, 22, 21, 1, 0)}},
        {"a movement that says it is up: released elsewhere",
         moveWith(123, 71, 0),
         {ev(ButtonRelease, 1), ev(MouseMove, 23, 21, 1, 0)}},
        {"a leave with nothing held", rawOf(RawKind::PointerLeave), {ev(MouseLeave)}},
    });
}

// A press as a system reports it: where the pointer is, over the window at (WinX, WinY).
RawInput pressedAt(std::int32_t desktopX, std::int32_t desktopY, std::int32_t code,
                   std::uint32_t timeMs) {
    // A movement turned into a press by changing its kind, so both positions stay filled in. The
    // rules need them for a press that follows unreported movement.
    RawInput raw = moveTo(desktopX, desktopY);
    raw.kind = RawKind::ButtonDown;
    raw.code = code;
    raw.timeMs = timeMs;
    raw.pointerInside = true;
    return raw;
}

// No movement is reported while the window is inactive: a press after that acts where it
// happens (the movement to it first), not where the pointer was last reported.
TEST(InputRules, APressAfterUnreportedMovementActsWhereItHappens) {
    // The whole step is given once, in the first event that can carry it. At (730, 60) the silent
    // movement already took the reference there, so enter and move both step 0. At (150, 70) no
    // movement came first, so the enter steps -250, -180 from (400, 250) and the move 0. A press
    // on an active window whose pointer was already reported leaves the reference alone: the step
    // of -330 to x 400 counts from 730, not from 731.
    runScript({
        {"reference", moveTo(110, 60), {}},
        {"in", moveTo(113, 58), {ev(MouseEnter, 13, 8, 3, -2)}},
        {"over the title", moveTo(200, 60), {ev(MouseMove, 100, 10, 87, 2)}},
        {"focus lost", rawOf(RawKind::FocusLost), {ev(MouseLeave), ev(FocusLost)}},
        {"unreported, to the close button", moveTo(730, 60), {}},
        {"a press there that activates the window: enter, move, then the press",
         pressedAt(730, 60, ButtonLeft, 1000),
         {ev(MouseEnter, 630, 10), ev(MouseMove, 630, 10), ev(ButtonPress, 1)}},
        {"release", releasedAt(true, ButtonLeft), {ev(ButtonRelease, 1)}},
        {"a press on the active window is as it was",
         pressedAt(731, 60, ButtonLeft, 5000),
         {ev(ButtonPress, 1)}},
        {"its release", releasedAt(true, ButtonLeft), {ev(ButtonRelease, 1)}},
        {"focus lost again", rawOf(RawKind::FocusLost), {ev(MouseLeave), ev(FocusLost)}},
        {"focus back first, the pointer inside at the board",
         focusGained(true, 300, 200),
         {ev(FocusGained), ev(MouseEnter, 300, 200)}},
        {"the enter is no move: the press gives one, the step since the last press",
         pressedAt(400, 250, ButtonRight, 9000),
         {ev(MouseMove, 300, 200, -330, 190), ev(ButtonPress, 2)}},
        {"release", releasedAt(true, ButtonRight), {ev(ButtonRelease, 2)}},
        {"focus lost once more", rawOf(RawKind::FocusLost), {ev(MouseLeave), ev(FocusLost)}},
        {"a press told of no movement before it carries the whole step",
         pressedAt(150, 70, ButtonLeft, 13000),
         {ev(MouseEnter, 50, 20, -250, -180), ev(MouseMove, 50, 20), ev(ButtonPress, 1)}},
        {"release", releasedAt(true, ButtonLeft), {ev(ButtonRelease, 1)}},
        {"focus lost with a movement after the refocus",
         rawOf(RawKind::FocusLost),
         {ev(MouseLeave), ev(FocusLost)}},
        {"focus back, pointer outside", focusGained(false), {ev(FocusGained)}},
        {"in", moveTo(160, 70), {ev(MouseEnter, 60, 20, 10, 0)}},
        {"reported", moveTo(161, 70), {ev(MouseMove, 61, 20, 1, 0)}},
        {"so the press gives none", pressedAt(161, 70, ButtonLeft, 20000), {ev(ButtonPress, 1)}},
    });
}

// Before any movement, a press's position only sets the reference, as a first movement does.
TEST(InputRules, APressBeforeAnyMovementOnlySetsTheReference) {
    // With no reference yet, the press gives neither an enter nor a move, although the window is
    // inactive. Its position is kept and survives the refocus with the pointer outside, so (732,
    // 61) is 2, 1 away from (730, 60).
    runScript({
        {"focus lost at once", rawOf(RawKind::FocusLost), {ev(FocusLost)}},
        {"press", pressedAt(730, 60, ButtonLeft, 1000), {ev(ButtonPress, 1)}},
        {"release", releasedAt(true, ButtonLeft), {ev(ButtonRelease, 1)}},
        {"focus back, pointer outside", focusGained(false), {ev(FocusGained)}},
        {"the step is measured from the press", moveTo(732, 61), {ev(MouseEnter, 632, 11, 2, 1)}},
    });
}

// Pairs are made from presses alone: the fourth press completes one with no release before it. A
// finished pair is used up, so the press 100 ms after a double click is a plain one. Any press of
// another button in between also ends the pair.
TEST(InputRules, DoubleClickPairs) {
    const RawInput left = withCode(RawKind::ButtonDown, ButtonLeft);
    // Gives the same left press at another time. It holds no position and the script has no
    // movement, so only time and button decide.
    auto at = [&](std::uint32_t t) {
        RawInput raw = left;
        raw.timeMs = t;
        return raw;
    };
    // Times are subtracted as unsigned 32-bit values. From 0xFFFFFF00 to 0x10 is 0x110, or 272 ms,
    // which is within the limit although the clock wrapped. From 5000 back to 4999 is 0xFFFFFFFF,
    // far past it, so a clock that steps back gives no double click.
    runScript({
        {"press", at(1000), {ev(ButtonPress, 1)}},
        {"release between", releasedAt(true, ButtonLeft), {ev(ButtonRelease, 1)}},
        {"second press is the double", at(1100), {ev(DoubleClick, 1)}},
        {"its release", releasedAt(true, ButtonLeft), {ev(ButtonRelease, 1)}},
        {"third press starts a new pair", at(1200), {ev(ButtonPress, 1)}},
        {"fourth completes it", at(1300), {ev(DoubleClick, 1)}},
        {"press after a finished pair", at(2000), {ev(ButtonPress, 1)}},
        {"right in between",
         withCode(RawKind::ButtonDown, ButtonRight, 2010),
         {ev(ButtonPress, 2)}},
        {"other button broke the pair", at(2020), {ev(ButtonPress, 1)}},
        {"press across the clock's wrap", at(0xFFFFFF00u), {ev(ButtonPress, 1)}},
        {"double across the wrap", at(0x10u), {ev(DoubleClick, 1)}},
        {"press", at(5000), {ev(ButtonPress, 1)}},
        {"earlier clock is no double", at(4999), {ev(ButtonPress, 1)}},
    });
}

// One pair of presses with the time and distance between them, and the kind of event the second
// press has to give.
struct DoubleClickCase {
    const char* what;
    std::uint32_t delayMs;
    std::int32_t moveX, moveY; // desktop pixels between the presses
    // Both presses of a case use this button. Presses of two different buttons are covered in
    // DoubleClickPairs.
    std::int32_t secondButton;
    std::int32_t expectedKind;
};

// The default limits are 500 ms and 2 pixels, both inclusive: 500 still pairs and 501 does not.
// Each axis is checked by itself, so a move of (2, -2) pairs although its straight length is more
// than 2.
TEST(InputRules, DoubleClickTimeAndDistanceLimits) {
    const DoubleClickCase cases[] = {
        {"same place at once", 0, 0, 0, ButtonLeft, DoubleClick},
        {"at the time limit", 500, 0, 0, ButtonLeft, DoubleClick},
        {"past the time limit", 501, 0, 0, ButtonLeft, ButtonPress},
        {"two pixels right and up", 200, 2, -2, ButtonLeft, DoubleClick},
        {"two pixels left and down", 200, -2, 2, ButtonLeft, DoubleClick},
        {"three pixels right", 200, 3, 0, ButtonLeft, ButtonPress},
        {"three pixels up", 200, 0, -3, ButtonLeft, ButtonPress},
        {"right button pair", 300, 1, 1, ButtonRight, DoubleClick},
        {"middle button pair", 300, 0, 0, ButtonMiddle, DoubleClick},
    };
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh queue and rules for each case, so that a press left from the case before cannot
        // pair with this one's first press.
        EventQueue queue;
        InputRules rules(queue);
        // The first movement only sets the reference and the second one enters the window. The
        // presses below carry no position, so the distance between them comes from these
        // movements.
        rules.feed(moveTo(300, 300));
        rules.feed(moveTo(301, 301));
        rules.feed(withCode(RawKind::ButtonDown, c.secondButton, 7000));
        rules.feed(releasedAt(true, c.secondButton, 7000));
        rules.feed(moveTo(301 + c.moveX, 301 + c.moveY));
        // Drops the events of the setup, so that the second press is the only thing left to count.
        drain(queue);
        rules.feed(withCode(RawKind::ButtonDown, c.secondButton, 7000 + c.delayMs));
        const std::vector<InputEvent> got = drain(queue);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, c.expectedKind);
        EXPECT_EQ(got[0].x, c.secondButton);
    }
}

// A system's own limits replace the defaults, each axis with its own distance.
TEST(InputRules, DoubleClickLimitsGivenByTheSystem) {
    const DoubleClickCase cases[] = {
        {"at its time limit", 900, 0, 0, ButtonLeft, DoubleClick},
        {"past its time limit", 901, 0, 0, ButtonLeft, ButtonPress},
        {"at its width", 100, 5, 0, ButtonLeft, DoubleClick},
        {"past its width", 100, -6, 0, ButtonLeft, ButtonPress},
        {"at its height", 100, 0, -1, ButtonLeft, DoubleClick},
        {"past its height", 100, 0, 2, ButtonLeft, ButtonPress},
    };
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        EventQueue queue;
        InputRules rules(queue);
        // Milliseconds, then width, then height. Height is the tighter limit here, so swapped axes
        // would show: 5 across still pairs, while 2 down does not.
        rules.setDoubleClickLimits({900, 5, 1});
        rules.reset(); // a window opened again keeps the system's limits
        // A single movement gives a reference but no enter. The distance is still measured from
        // it, although no pointer event has been reported yet.
        rules.feed(moveTo(300, 300));
        rules.feed(withCode(RawKind::ButtonDown, c.secondButton, 7000));
        rules.feed(moveTo(300 + c.moveX, 300 + c.moveY));
        drain(queue);
        rules.feed(withCode(RawKind::ButtonDown, c.secondButton, 7000 + c.delayMs));
        const std::vector<InputEvent> got = drain(queue);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].kind, c.expectedKind);
    }
}

// The rules have to remember where the first press happened. The pointer ends 4 pixels from it,
// past the limit of 2, while a check against the previous movement would see only 2 and call this
// a double click.
TEST(InputRules, DoubleClickMeasuresFromTheFirstPressNotTheLatestMove) {
    EventQueue queue;
    InputRules rules(queue);
    rules.feed(moveTo(300, 300));
    rules.feed(withCode(RawKind::ButtonDown, ButtonLeft, 100));
    // Two steps of two pixels each: every step is short, the distance to the press is not.
    rules.feed(moveTo(302, 300));
    rules.feed(moveTo(304, 300));
    drain(queue);
    rules.feed(withCode(RawKind::ButtonDown, ButtonLeft, 200));
    const std::vector<InputEvent> got = drain(queue);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, ButtonPress);
}

// A key down becomes KeyRepeat if the system flags it or if the key is already stored as down;
// either is enough. State is kept for scancodes 0 to 127. Outside that range nothing is stored, so
// a second down of 128 is a press again. Alt and F10 produce no events, yet their state is stored
// and can be asked for.
TEST(InputRules, Keys) {
    runScript({
        {"press with character",
         key(RawKind::KeyDown, 16, 'q'),
         {ev(KeyPress, 16, 'q')},
         {16, true}},
        {"auto-repeat", key(RawKind::KeyDown, 16, 'q', true), {ev(KeyRepeat, 16, 'q')}, {16, true}},
        {"second down without up",
         key(RawKind::KeyDown, 16, 'q'),
         {ev(KeyRepeat, 16, 'q')},
         {16, true}},
        {"release", key(RawKind::KeyUp, 16, 'q'), {ev(KeyRelease, 16, 'q')}, {16, false}},
        {"down again is a press", key(RawKind::KeyDown, 16, 'q'), {ev(KeyPress, 16, 'q')}},
        {"repeat flag on a fresh key", key(RawKind::KeyDown, 17, 0, true), {ev(KeyRepeat, 17)}},
        {"no character", key(RawKind::KeyDown, 72), {ev(KeyPress, 72, 0)}, {72, true}},
        {"Escape", key(RawKind::KeyDown, ScancodeEscape, 27), {ev(KeyPress, 1, 27)}, {1, true}},
        {"Alt gives no event", key(RawKind::KeyDown, ScancodeAlt), {}, {ScancodeAlt, true}},
        {"Alt repeat gives no event", key(RawKind::KeyDown, ScancodeAlt, 0, true), {}},
        {"Alt up gives no event", key(RawKind::KeyUp, ScancodeAlt), {}, {ScancodeAlt, false}},
        {"F10 gives no event", key(RawKind::KeyDown, ScancodeF10), {}, {ScancodeF10, true}},
        {"F10 up gives no event", key(RawKind::KeyUp, ScancodeF10), {}, {ScancodeF10, false}},
        {"highest stored scancode", key(RawKind::KeyDown, 127), {ev(KeyPress, 127)}, {127, true}},
        {"lowest stored scancode", key(RawKind::KeyDown, 0), {ev(KeyPress, 0)}, {0, true}},
        {"beyond the table: reported, not stored",
         key(RawKind::KeyDown, 128),
         {ev(KeyPress, 128)},
         {128, false}},
        {"beyond the table twice is still a press",
         key(RawKind::KeyDown, 128),
         {ev(KeyPress, 128)}},
        {"negative scancode", key(RawKind::KeyDown, -1), {ev(KeyPress, -1)}, {-1, false}},
    });
}

// A look at Escape sees any press of it since the look before, released or not; every other
// key reads as it stands.
TEST(InputRules, EscapeIsSeenAtTheFirstLookAfterAnyPress) {
    // One question to isKeyDown and its answer. Order matters inside a case, because a look at
    // Escape can change the answer of the next one.
    struct Look {
        std::int32_t scancode;
        bool down;
    };
    struct LookCase {
        const char* what;
        // The inputs go in together, so a press and its release are both over before anything is
        // asked.
        std::vector<RawInput> fed; // all before the first look
        std::vector<Look> looks;
    };
    const RawInput escDown = key(RawKind::KeyDown, ScancodeEscape, 27);
    const RawInput escUp = key(RawKind::KeyUp, ScancodeEscape, 27);
    // A press of Escape is remembered until the next look at Escape. After a tap the first look is
    // true and uses up the memory, and the second reads the real state, which is up. A held key
    // stays true because its real state is down. Losing the focus releases the key but keeps the
    // memory. The rows that use 1 mean Escape.
    const LookCase cases[] = {
        {"a tap: down at the next look only",
         {escDown, escUp},
         {{ScancodeEscape, true}, {ScancodeEscape, false}}},
        {"two taps are one look", {escDown, escUp, escDown, escUp}, {{1, true}, {1, false}}},
        {"held: down at every look", {escDown}, {{1, true}, {1, true}, {1, true}}},
        {"auto-repeat then up",
         {escDown, key(RawKind::KeyDown, 1, 27, true), escUp},
         {{1, true}, {1, false}}},
        {"pressed, then the focus lost: still seen once",
         {escDown, rawOf(RawKind::FocusLost)},
         {{1, true}, {1, false}}},
        {"a release alone is no press", {escUp}, {{1, false}}},
        {"a tap of another key is not seen",
         {key(RawKind::KeyDown, 30, 'a'), key(RawKind::KeyUp, 30, 'a')},
         {{30, false}, {ScancodeEscape, false}}},
        {"looking at another key leaves the tap for Escape's look",
         {escDown, escUp},
         {{30, false}, {ScancodeEscape, true}, {ScancodeEscape, false}}},
        {"scancodes beside Escape", {escDown, escUp}, {{0, false}, {2, false}, {1, true}}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        EventQueue queue;
        InputRules rules(queue);
        for (const RawInput& raw : c.fed) rules.feed(raw);
        for (const Look& look : c.looks)
            EXPECT_EQ(rules.isKeyDown(look.scancode), look.down) << look.scancode;
    }
    // The tap here has not been looked at when reset comes, so this shows that reset drops the
    // remembered press as well as the key state.
    EventQueue queue;
    InputRules rules(queue);
    rules.feed(escDown);
    rules.feed(escUp);
    rules.reset(); // a window opened again
    EXPECT_FALSE(rules.isKeyDown(ScancodeEscape));
}

// Movements, as the queue holds them after all were fed, no event taken in between.
std::vector<InputEvent> queuedAfter(const std::vector<RawInput>& fed) {
    // Unlike runScript, the queue is emptied only at the end. Merging happens among events that
    // still wait, so taking them out between inputs would hide it.
    EventQueue queue;
    InputRules rules(queue);
    for (const RawInput& raw : fed) rules.feed(raw);
    return drain(queue);
}

// The size check protects the indexing below. On failure it leaves only this helper, so a test
// that calls it several times goes on with its next case.
void expectEvents(const std::vector<InputEvent>& got, const std::vector<InputEvent>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, expected[i].kind);
        EXPECT_EQ(got[i].x, expected[i].x);
        EXPECT_EQ(got[i].y, expected[i].y);
        EXPECT_EQ(got[i].dx, expected[i].dx);
        EXPECT_EQ(got[i].dy, expected[i].dy);
    }
}

// While a button is held, movements that wait in the queue become one: the latest position,
// the movements added up. Anything else between them keeps them apart.
TEST(InputRules, HeldMovementsWaitingInTheQueueMerge) {
    const RawInput down = withCode(RawKind::ButtonDown, ButtonLeft, 100);
    const RawInput up = releasedAt(true, ButtonLeft, 150);
    const std::vector<RawInput> in = {moveTo(110, 60), moveTo(111, 60)}; // reference, enter
    // Works on a copy of the two opening movements, so each case starts from the same enter at
    // (11, 10).
    auto with = [&](std::vector<RawInput> more) {
        std::vector<RawInput> all = in;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // These traces share one scope and pile up until the test ends. A failure in a later case also
    // lists the labels before it; the one set last belongs to the failing case.
    SCOPED_TRACE("three movements held");
    // The steps from (111, 60) are (3, 2), (6, -4) and (-1, 12), which add up to (8, 10). The
    // position is that of the last movement, (19, 20).
    expectEvents(queuedAfter(with({down, moveTo(114, 62), moveTo(120, 58), moveTo(119, 70)})),
                 {ev(MouseEnter, 11, 10, 1, 0), ev(ButtonPress, 1), ev(MouseMove, 19, 20, 8, 10)});
    SCOPED_TRACE("the window moved under a still pointer between them");
    // Moving the window changes the position but adds no step: 3 + 0 + 2 gives 5 across, while the
    // last position, 116 - 90 = 26, is taken from the new corner.
    expectEvents(queuedAfter(with(
                     {down, moveTo(114, 62), moveTo(114, 62, 90, 40), moveTo(116, 62, 90, 40)})),
                 {ev(MouseEnter, 11, 10, 1, 0), ev(ButtonPress, 1), ev(MouseMove, 26, 22, 5, 2)});
    SCOPED_TRACE("a key between them");
    // The key splits the drag in two. Merging across it would report the pointer's later place
    // before the key press and break the order of events.
    expectEvents(queuedAfter(with({down, moveTo(114, 62), key(RawKind::KeyDown, 30),
                                   moveTo(120, 58), moveTo(121, 58)})),
                 {ev(MouseEnter, 11, 10, 1, 0), ev(ButtonPress, 1), ev(MouseMove, 14, 12, 3, 2),
                  ev(KeyPress, 30), ev(MouseMove, 21, 8, 7, -4)});
    SCOPED_TRACE("after the release each movement is one event");
    expectEvents(queuedAfter(with({down, moveTo(114, 62), up, moveTo(120, 58), moveTo(121, 58)})),
                 {ev(MouseEnter, 11, 10, 1, 0), ev(ButtonPress, 1), ev(MouseMove, 14, 12, 3, 2),
                  ev(ButtonRelease, 1), ev(MouseMove, 20, 8, 6, -4), ev(MouseMove, 21, 8, 1, 0)});
    SCOPED_TRACE("nothing held");
    expectEvents(
        queuedAfter(with({moveTo(114, 62), moveTo(120, 58)})),
        {ev(MouseEnter, 11, 10, 1, 0), ev(MouseMove, 14, 12, 3, 2), ev(MouseMove, 20, 8, 6, -4)});
    SCOPED_TRACE("an enter is never merged into");
    // The button is already down when the pointer enters. The enter keeps its own step of (1, 0),
    // and the movements after it gather in a new MouseMove: (4, 1) and (1, 2) make (5, 3).
    expectEvents(
        queuedAfter({moveTo(110, 60), down, moveTo(111, 60), moveTo(115, 61), moveTo(116, 63)}),
        {ev(ButtonPress, 1), ev(MouseEnter, 11, 10, 1, 0), ev(MouseMove, 16, 13, 5, 3)});
}

// A burst of 300 movements queued at once: the queue's 127 places would keep only the last
// of them, and the drag would fall behind the pointer.
TEST(InputRules, ABurstOfHeldMovementsAddsUpWhole) {
    EventQueue queue;
    InputRules rules(queue);
    rules.feed(moveTo(110, 60));
    rules.feed(moveTo(111, 60));
    rules.feed(withCode(RawKind::ButtonDown, ButtonLeft, 100));
    // The height swings wider with each step: 62, 58, 66 and so on, ending at 60 - 300 = -240.
    // Losing even one step would spoil the sum, which has to equal the net way from (111, 60) to
    // (411, -240), so 300 and -300. In the window the last height is -290, reported in 16 bits.
    for (std::int32_t i = 1; i <= 300; ++i) rules.feed(moveTo(111 + i, 60 + (i % 2 ? 2 * i : -i)));
    expectEvents(drain(queue), {ev(MouseEnter, 11, 10, 1, 0), ev(ButtonPress, 1),
                                ev(MouseMove, 311, 65536 - 290, 300, -300)});
}

// At 2x a window placed by its manager on an odd device row, then moved by it to an even
// one (fvwm3 does both): each movement of 30 device pixels is 15 picture pixels, before
// the move and after it, so the drag follows the pointer exactly.
TEST(InputRules, MovementsKeepTheirSizeWhenTheWindowChangesItsDevicePixelRemainder) {
    EventQueue queue;
    InputRules rules(queue);
    // The numbers are device pixels and the events are in picture pixels, half as many. The x and
    // y filled by windowAt are not used here; the call is made so that the scale knows the
    // window's place.
    DeviceScale scale(2);
    std::int32_t x = 0, y = 0;
    scale.windowAt(632, 513, x, y);
    rules.setDeviceScale(scale);
    rules.feed(moveTo(1032, 546, 632, 513));
    rules.feed(moveTo(1072, 576, 632, 513));
    scale.windowAt(632, 522, x, y);
    // The rules get the scale again after the window moved and before the next movement. Halving
    // the window's row and the pointer's row in it separately would give 256 + 31 = 287 before and
    // 261 + 42 = 303 after, a step of 16 for 30 device pixels. The expected step is 15.
    rules.setDeviceScale(scale);
    rules.feed(moveTo(1112, 606, 632, 522));
    rules.feed(moveTo(1112, 636, 632, 522));
    expectEvents(drain(queue), {ev(MouseEnter, 220, 31, 20, 15), ev(MouseMove, 240, 42, 20, 15),
                                ev(MouseMove, 240, 57, 0, 15)});
}

TEST(InputRules, KeyStateOutsideTheTableIsUp) {
    EventQueue queue;
    InputRules rules(queue);
    // A code outside the table must not land on a place inside it. If only the low 7 bits were
    // used, 128 would mark key 0 and 129 would mark Escape, so the last loop looks at the whole
    // table too.
    for (std::int32_t code : {-1000, -1, 128, 129, 100000}) rules.feed(key(RawKind::KeyDown, code));
    for (std::int32_t code : {-1000, -1, 128, 129, 100000})
        EXPECT_FALSE(rules.isKeyDown(code)) << code;
    for (std::int32_t code = 0; code < 128; ++code) EXPECT_FALSE(rules.isKeyDown(code)) << code;
}

// First gives the rules every sort of state a new window must not inherit: a reference, a pointer
// inside, a key down, lost focus and a held button. After reset, each is shown to be gone.
TEST(InputRules, ResetIsAFreshWindow) {
    EventQueue queue;
    InputRules rules(queue);
    rules.feed(moveTo(10, 10));
    rules.feed(moveTo(20, 20));
    rules.feed(key(RawKind::KeyDown, 30));
    rules.feed(rawOf(RawKind::FocusLost));
    rules.feed(withCode(RawKind::ButtonDown, ButtonLeft, 50));
    rules.reset();
    // Empties the queue of what the old window left, so that the checks below see only events
    // caused after the reset.
    drain(queue);
    EXPECT_FALSE(rules.isKeyDown(30));
    rules.feed(captureLost(true)); // the old press is not held in the new window
    EXPECT_TRUE(drain(queue).empty());

    // Only 10 ms after the press at 50, so a kept press would turn this one into a DoubleClick.
    rules.feed(withCode(RawKind::ButtonDown, ButtonLeft, 60)); // no pair with the old press
    rules.feed(moveTo(30, 30)); // reference only, though the window was inactive before
    rules.feed(moveTo(31, 30));
    const std::vector<InputEvent> got = drain(queue);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, ButtonPress);
    EXPECT_EQ(got[1].kind, MouseEnter);
    // A step of 1 proves that the reference is (30, 30). A reference kept from (20, 20) would have
    // made the first movement an event with a step of 10. The enter coming without a FocusGained
    // shows that the window counts as active again.
    EXPECT_EQ(got[1].dx, 1);
}

// The queue holds 127 events. Pushing 130 drops 0, 1 and 2, so the first one out is 3 and the
// order of the rest is kept.
TEST(EventQueue, FullQueuePushesOutTheOldest) {
    EventQueue queue;
    for (std::int32_t i = 0; i < 130; ++i) queue.push(ev(KeyPress, i));
    EXPECT_EQ(queue.size(), 127);
    InputEvent record;
    for (std::int32_t i = 3; i < 130; ++i) {
        ASSERT_TRUE(queue.pop(record));
        EXPECT_EQ(record.x, i);
    }
    EXPECT_EQ(queue.size(), 0);
}

TEST(EventQueue, EmptyPopLeavesTheRecord) {
    EventQueue queue;
    InputEvent record = ev(WheelTurn, 1, 2, 3, 4);
    // A failed pop must not upset the queue either: the push and pop that follow work as usual.
    // The second failed pop below is the one that shows the record untouched.
    EXPECT_FALSE(queue.pop(record));
    queue.push(ev(MouseMove, 5, 6, 7, 8));
    ASSERT_TRUE(queue.pop(record));
    EXPECT_FALSE(queue.pop(record));
    EXPECT_EQ(record.kind, MouseMove);
    EXPECT_EQ(record.x, 5);
    EXPECT_EQ(record.y, 6);
    EXPECT_EQ(record.dx, 7);
    EXPECT_EQ(record.dy, 8);
}

TEST(EventQueue, OrderSurvivesWrappingAround) {
    EventQueue queue;
    InputEvent record;
    // The next number to push and the next one expected out. If an event were lost, doubled or out
    // of order, the two would stop matching.
    std::int32_t nextIn = 0, nextOut = 0;
    // Keep a few events queued while the ring turns over several times.
    for (int round = 0; round < 100; ++round) {
        // Five in and four out leave one more event each round, so 100 remain at the end. The
        // queue peaks at 99 + 5 = 104, below its 127 places, so nothing is pushed out while the
        // 500 pushes go round the ring.
        for (int i = 0; i < 5; ++i) queue.push(ev(KeyPress, nextIn++));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(queue.pop(record));
            ASSERT_EQ(record.x, nextOut++);
        }
    }
    EXPECT_EQ(queue.size(), 100);
    queue.clear();
    EXPECT_FALSE(queue.pop(record));
}

TEST(PlatformInput, PollEventKeepsTheLastEventWhenEmpty) {
    HeadlessBackend backend;
    // The backend has to be installed before the screen is opened. It is a local object, so the
    // tests uninstall it at their end, before it goes away.
    installBackend(&backend);
    openScreen(8, 8);
    backend.keyDown(ScancodeEscape);
    InputEvent record;
    ASSERT_TRUE(pollEvent(record));
    EXPECT_TRUE(isKeyDown(ScancodeEscape));
    // The queue is empty now. The caller's record has to keep the key press, as the next two
    // checks show.
    EXPECT_FALSE(pollEvent(record));
    EXPECT_EQ(record.kind, KeyPress);
    EXPECT_EQ(record.x, ScancodeEscape);
    installBackend(nullptr);
}

// Escape's press and release both come in the pump of one look.
TEST(PlatformInput, AnEscapeTapWithinOnePumpIsSeen) {
    HeadlessBackend backend;
    installBackend(&backend);
    openScreen(8, 8);
    backend.keyDown(ScancodeEscape);
    backend.keyUp(ScancodeEscape);
    const int pumpsBefore = backend.pumps;
    EXPECT_TRUE(isKeyDown(ScancodeEscape));
    // The look itself pumps the backend, exactly once. Press and release have thus both been
    // processed before the answer is given, and it is still true.
    EXPECT_EQ(backend.pumps, pumpsBefore + 1);
    EXPECT_FALSE(isKeyDown(ScancodeEscape));
    InputEvent record;
    // Looking at the key state takes nothing from the queue: both events of the tap are still
    // there, in order.
    ASSERT_TRUE(pollEvent(record));
    EXPECT_EQ(record.kind, KeyPress);
    ASSERT_TRUE(pollEvent(record));
    EXPECT_EQ(record.kind, KeyRelease);
    installBackend(nullptr);
}

// One physical key under both numberings. Neither number is the game's scancode; both have to lead
// to it.
struct SameKey {
    const char* name;
    std::int32_t usbUsage;   // as SDL numbers the key
    std::uint32_t evdevCode; // as Linux numbers it, for the X11 and Wayland backends
};

// A key gives the game one scancode whichever backend reads it: the key's numbers of the
// USB HID usage tables and of Linux's input-event-codes.h, not our tables.
TEST(PcScancode, AKeyGivesOneCodeFromUsbAndFromEvdev) {
    // Two keys may share a scancode: backslash and non-US hash have different USB usages but the
    // same evdev code 43, so both usages must give the same result.
    const SameKey keys[] = {
        {"a", 4, 30},
        {"q", 20, 16},
        {"z", 29, 44},
        {"1", 30, 2},
        {"0", 39, 11},
        {"Enter", 40, 28},
        {"Escape", 41, 1},
        {"Backspace", 42, 14},
        {"Tab", 43, 15},
        {"space", 44, 57},
        {"minus", 45, 12},
        {"backslash", 49, 43},
        {"non-US hash", 50, 43},
        {"semicolon", 51, 39},
        {"grave", 53, 41},
        {"slash", 56, 53},
        {"Caps Lock", 57, 58},
        {"F1", 58, 59},
        {"F10", 67, 68},
        {"F11", 68, 87},
        {"F12", 69, 88},
        {"Scroll Lock", 71, 70},
        {"Insert", 73, 110},
        {"Home", 74, 102},
        {"Page Up", 75, 104},
        {"Delete", 76, 111},
        {"End", 77, 107},
        {"Page Down", 78, 109},
        {"Right", 79, 106},
        {"Left", 80, 105},
        {"Down", 81, 108},
        {"Up", 82, 103},
        {"Num Lock", 83, 69},
        {"keypad slash", 84, 98},
        {"keypad minus", 86, 74},
        {"keypad Enter", 88, 96},
        {"keypad 1", 89, 79},
        {"keypad 0", 98, 82},
        {"ISO extra key", 100, 86},
        {"Menu", 101, 127},
        {"left Ctrl", 224, 29},
        {"left Shift", 225, 42},
        {"left Alt", 226, 56},
        {"left Windows", 227, 125},
        {"right Ctrl", 228, 97},
        {"right Shift", 229, 54},
        {"right Alt", 230, 100},
        {"right Windows", 231, 126},
    };
    for (const SameKey& k : keys) {
        SCOPED_TRACE(k.name);
        // Checked first because 0 means no key: a key absent from both tables would otherwise pass
        // the comparison below as 0 equal to 0.
        EXPECT_NE(pcScancodeFromUsb(k.usbUsage), 0);
        EXPECT_EQ(pcScancodeFromUsb(k.usbUsage), pcScancodeFromEvdev(k.evdevCode));
    }
}

// The lookup has to accept any number, negative or huge, and answer 0. 232 is one past right
// Windows, the highest usage in the list above.
TEST(PcScancode, UsagesOfNoKeyWeMapGiveNone) {
    // Nothing, an error roll-over, Pause (no one-byte code), and beyond the table.
    for (std::int32_t usage : {0, 1, -5, 72, 232, 1 << 20})
        EXPECT_EQ(pcScancodeFromUsb(usage), 0) << usage;
}
