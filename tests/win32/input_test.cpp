// Input on Win32 where the system has settings of its own.

#include "platform/core/input_rules.h"
#include "platform/win32/win32_backend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two presses of the left button and the kind of event that the second one must produce.
struct PressPair {
    const char* what;
    std::uint32_t delayMs;
    std::int32_t moveX, moveY; // desktop pixels between the presses
    std::int32_t expectedKind;
};

// Puts the user's double-click settings back, whatever the test set.
class SystemDoubleClick : public ::testing::Test {
  protected:
    void SetUp() override {
        savedTime = GetDoubleClickTime();
        savedWidth = GetSystemMetrics(SM_CXDOUBLECLK);
        savedHeight = GetSystemMetrics(SM_CYDOUBLECLK);
    }
    // These settings belong to the user's session, not to this process, so they would outlast the
    // test. The final 0 in each call changes the running system without writing the user's
    // profile.
    void TearDown() override {
        SetDoubleClickTime(savedTime);
        SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, UINT(savedWidth), nullptr, 0);
        SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, UINT(savedHeight), nullptr, 0);
    }
    UINT savedTime = 0;
    int savedWidth = 0, savedHeight = 0;
};

// Desktop and window coordinates agree, as if the window lay at the desktop's origin.
RawInput pointerAt(std::int32_t x, std::int32_t y) {
    RawInput raw;
    raw.kind = RawKind::PointerMove;
    raw.desktopX = raw.windowX = x;
    raw.desktopY = raw.windowY = y;
    raw.pointerInside = true;
    return raw;
}

// Carries no position, so the pointer has to be fed before the press.
RawInput leftDown(std::uint32_t timeMs) {
    RawInput raw;
    raw.kind = RawKind::ButtonDown;
    raw.code = ButtonLeft;
    raw.timeMs = timeMs;
    return raw;
}

} // namespace

// Far from the defaults of 500 ms and 4 x 4 pixels, so that neither passes for them.
TEST_F(SystemDoubleClick, DoubleClicksFollowTheSystemsTimeAndRectangle) {
    ASSERT_TRUE(SetDoubleClickTime(900));
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 12, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, 2, nullptr, 0));
    ASSERT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 12);

    // The rectangle is centred on the first press: width 12 allows 6 pixels to either side and
    // height 2 allows 1. The limits themselves still count, in time as well.
    const PressPair cases[] = {
        {"at the system's time", 900, 0, 0, DoubleClick},
        {"past the system's time", 901, 0, 0, ButtonPress},
        {"half the rectangle's width away", 100, 6, 0, DoubleClick},
        {"past half its width", 100, -7, 0, ButtonPress},
        {"half its height away", 100, 0, 1, DoubleClick},
        {"past half its height", 100, 0, -2, ButtonPress},
    };
    for (const PressPair& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh rules for each pair keep an earlier press from counting as the first of this one.
        Win32Backend backend;
        EventQueue queue;
        InputRules rules(queue);
        backend.pumpInput(rules);
        rules.feed(pointerAt(300, 300));
        rules.feed(leftDown(7000));
        rules.feed(pointerAt(300 + c.moveX, 300 + c.moveY));
        InputEvent event;
        // Drops the events of the first press and the moves, so the next one popped belongs to the
        // second press.
        while (queue.pop(event)) {
        }
        rules.feed(leftDown(7000 + c.delayMs));
        ASSERT_TRUE(queue.pop(event));
        EXPECT_EQ(event.kind, c.expectedKind);
    }
}
