#include "frame_fixture.h"

#include <vector>

namespace {

// Black drawn over the ground ends with alpha 0xFE and the cleared page has 0xFF, so a test can
// tell a drawn strip from a page left alone, though both look black.
constexpr Colour Clear = 0xFF000000;
// White has alpha 0 and is still expected exactly on the page: the hover outline is written as a
// plain value, since a blend at alpha 0 would leave no trace.
constexpr Colour White = 0x00FFFFFF;
// An opaque black title-bar pixel put with PutAlpha over the 0x00E0E0E0 ground.
constexpr Colour BlackOverGround = 0xFE000000;

Colour work(std::int32_t x, std::int32_t y) {
    return editWorkPage().at(x, y);
}

} // namespace

TEST_F(FrameTest, DrawFrameComposesTheChromeOnTheWorkPage) {
    openGameFrame();
    clearWorkPage();
    frame.drawFrame();
    struct Expect {
        std::int32_t x, y;
        Colour colour;
    };
    // The blend weighs all four channels, alpha included, in 256ths. Row 10 has alpha 90: the new
    // alpha is 90 * 90 / 256 = 31 = 0x1F and each colour channel 224 * (256 - 90) / 256 = 145 =
    // 0x91. Row 26 with alpha 234 gives 213 = 0xD5 and 19 = 0x13 in the same way.
    const Expect expects[] = {
        {50, 0, 0x00E0E0E0},        // alpha 0 over the ground leaves the ground
        {50, 10, 0x1F919191},       // alpha 90 over the ground
        {50, 26, 0xD5131313},       // alpha 234 over the ground
        {306, 6, 0x06BDBDBD},       // the backdrop box, alpha 40
        {593, 10, BlackOverGround}, // minimize outline
        {50, 27, Clear},            // the picture area is not touched
        {4, 100, Clear},
        {643, 100, Clear},
        {100, 506, Clear},
        {0, 27, BlackOverGround}, // left strip from row 27
        {0, 26, 0xD5131313},
        {3, 100, BlackOverGround},
        {0, 510, BlackOverGround},
        {644, 100, BlackOverGround}, // right strip
        {647, 510, BlackOverGround},
        {4, 507, BlackOverGround}, // bottom strip
        {643, 510, BlackOverGround},
        {645, 10, BlackOverGround}, // no hover outline
    };
    for (const Expect& e : expects) EXPECT_EQ(work(e.x, e.y), e.colour) << e.x << "," << e.y;
}

// Below the bar the frame colour is blended onto what the page holds. The colour set by create has
// alpha 0 and leaves the picture area alone; one with alpha 128 shows there as 224 * 128 / 256 =
// 112 = 0x70.
TEST_F(FrameTest, OpaqueFrameColourShowsBelowTheTitleBar) {
    openGameFrame();
    frame.setFrameColour(0x80E0E0E0);
    clearWorkPage();
    frame.drawFrame();
    EXPECT_EQ(work(50, 100), 0xBF707070u); // alpha 128 over the cleared page
    EXPECT_EQ(work(50, 510 - 4), 0xBF707070u);
}

TEST_F(FrameTest, HoverOutlineFollowsTheFlags) {
    openGameFrame();
    struct Case {
        std::uint8_t minimize, close;
        bool minimizeLit, closeLit;
    };
    const Case cases[] = {{0, 0, false, false},
                          {1, 0, true, false},
                          {0, 1, false, true},
                          {1, 1, true, false}}; // at most one, minimize first
    for (const Case& c : cases) {
        frame.hoverMinimize = c.minimize;
        frame.hoverClose = c.close;
        clearWorkPage();
        frame.drawFrame();
        auto expected = [](bool lit) { return lit ? White : BlackOverGround; };
        for (std::int32_t y : {1, 10, 20}) {
            EXPECT_EQ(work(593, y), expected(c.minimizeLit));
            EXPECT_EQ(work(645, y), expected(c.closeLit));
            // Column 619 is the right side of the minimize outline and the left side of the close
            // outline, so either flag lights it.
            EXPECT_EQ(work(619, y), expected(c.minimizeLit || c.closeLit));
        }
        EXPECT_EQ(work(600, 1), expected(c.minimizeLit));
        EXPECT_EQ(work(630, 20), expected(c.closeLit));
        EXPECT_NE(work(592, 10), White);
        EXPECT_NE(work(646, 10), White);
        EXPECT_NE(work(600, 0), White);
        EXPECT_NE(work(630, 21), White);
    }
}

// A press at the stored (0, 0) finds row 0, which belongs to no area, so no drag starts although
// column 0 is in the drag band.
TEST_F(FrameTest, BeforeAnyMoveThePointerIsAtTheOriginAndAPressDoesNothing) {
    openGameFrame();
    EXPECT_EQ(frame.hitTest(), HitNone);
    frame.handleFrameEvent(eventOf(ButtonPress, ButtonLeft));
    EXPECT_EQ(frame.dragging, 0);
    EXPECT_EQ(backend.minimizes, 0);
}

TEST_F(FrameTestOffWindows, HitAreasAndWhatAPressThereDoes) {
    enum Action { Nothing, Drags, Minimizes, Closes };
    struct Case {
        std::int32_t x, y;
        std::int32_t hit;
        Action action;
    };
    // With a width of 648 the drag band is columns 0 to 593 in rows 1 to 30; minimize is 594 to
    // 618 and close 619 to 648, both in rows 1 to 20. These bounds differ from the drawing: column
    // 593 is part of the minimize outline and yet drags, and 619, shared by both outlines, closes.
    // A position left of the window comes as an unsigned 16-bit number, so -5 reads 65531 and must
    // not count as the drag band.
    const Case cases[] = {
        {0, 1, HitTitle, Drags},
        {0, 30, HitTitle, Drags},
        {100, 0, HitNone, Nothing}, // row 0 belongs to no area
        {100, 30, HitTitle, Drags},
        {100, 31, HitNone, Nothing},
        {593, 10, HitTitle, Drags}, // width - 55 is still the drag band
        {594, 10, HitMinimize, Minimizes},
        {618, 10, HitMinimize, Minimizes},
        {600, 1, HitMinimize, Minimizes},
        {600, 20, HitMinimize, Minimizes},
        {600, 21, HitNone, Nothing},
        {619, 10, HitClose, Closes}, // width - 29
        {648, 10, HitClose, Closes}, // width: one beyond the last column
        {649, 10, HitNone, Nothing},
        {630, 1, HitClose, Closes},
        {630, 20, HitClose, Closes},
        {630, 21, HitNone, Nothing},
        {648, 0, HitNone, Nothing},
        {608, 25, HitNone, Nothing}, // below the buttons, right of the band
        {594, 30, HitNone, Nothing},
        {65531, 10, HitNone, Nothing}, // 5 left of the window while captured
    };
    openGameFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        frame.handleFrameEvent(eventOf(MouseMove, c.x, c.y));
        EXPECT_EQ(frame.pointerX, c.x);
        EXPECT_EQ(frame.pointerY, c.y);
        EXPECT_EQ(frame.hitTest(), c.hit);
        const int minimizesBefore = backend.minimizes;
        bool closed = false;
        // Closing ends the program, which shows up here as a HeadlessExit, so the press has to be
        // caught for the loop to reach the next case.
        try {
            frame.handleFrameEvent(eventOf(ButtonPress, ButtonLeft));
        } catch (const HeadlessExit& exit) {
            closed = true;
            EXPECT_EQ(exit.status, 0);
        }
        EXPECT_EQ(closed, c.action == Closes);
        EXPECT_EQ(frame.dragging, c.action == Drags ? 1 : 0);
        EXPECT_EQ(backend.minimizes - minimizesBefore, c.action == Minimizes ? 1 : 0);
        frame.handleFrameEvent(eventOf(ButtonRelease, ButtonLeft));
        EXPECT_EQ(frame.dragging, 0);
    }
}

// The area where the window is told a press drags it is exactly where a press drags the
// frame, for the window it opened at each size: rows 0, 1, 30 and 31 and the columns around
// width - 55 included.
TEST_F(FrameTest, TheWindowsDragAreaIsTheDragBand) {
    openGameFrame();
    for (const std::int32_t width : {648, 300}) {
        frame.setSize(width, 200);
        const PixelRect area = backend.dragArea;
        for (const std::int32_t y : {0, 1, 2, 15, 29, 30, 31, 32}) {
            for (std::int32_t x = -1; x <= width + 1; ++x) {
                SCOPED_TRACE(testing::Message() << width << ": " << x << "," << y);
                frame.pointerX = x;
                frame.pointerY = y;
                const bool inArea = area.x0 <= x && x <= area.x1 && area.y0 <= y && y <= area.y1;
                EXPECT_EQ(inArea, frame.hitTest() == HitTitle);
            }
        }
    }
}

// A move in rows 1 to 30 works out both flags anew; in other rows it leaves them as they were, and
// MouseLeave clears both.
TEST_F(FrameTest, HoverFlagsChangeOnlyInsideRowsOneToThirty) {
    openGameFrame();
    struct Step {
        InputEvent event;
        std::uint8_t minimize, close;
    };
    // The steps share one frame and build on each other. The MouseEnter at (100, 15) comes while
    // close is lit: had its position been used, the flag would have gone out.
    const Step steps[] = {
        {eventOf(MouseMove, 630, 10), 0, 1},
        {eventOf(MouseMove, 630, 40), 0, 1}, // straight down out of the band: stays lit
        {eventOf(MouseMove, 630, 0), 0, 1},  // row 0 too
        {eventOf(MouseMove, 600, 10), 1, 0},
        {eventOf(MouseMove, 600, 25), 0, 0}, // below the button, still inside the rows
        {eventOf(MouseMove, 600, 5), 1, 0},
        {eventOf(MouseLeave), 0, 0},
        {eventOf(MouseMove, 640, 15), 0, 1},
        {eventOf(MouseEnter, 100, 15), 0, 1}, // a position nobody stores
        {eventOf(MouseLeave), 0, 0},
    };
    for (const Step& s : steps) {
        frame.handleFrameEvent(s.event);
        EXPECT_EQ(frame.hoverMinimize, s.minimize) << s.event.kind << " " << s.event.y;
        EXPECT_EQ(frame.hoverClose, s.close) << s.event.kind << " " << s.event.y;
    }
}

TEST_F(FrameTest, CloseOutlineStaysLitAfterLeavingTheRowsInOneMove) {
    openGameFrame();
    frame.handleFrameEvent(eventOf(MouseMove, 630, 10));
    // The jump from row 10 to row 40 skips rows 21 to 30, where a move would have cleared the
    // flag, so close stays lit until MouseLeave.
    frame.handleFrameEvent(eventOf(MouseMove, 630, 40));
    clearWorkPage();
    frame.drawFrame();
    EXPECT_EQ(work(645, 10), White);
    EXPECT_EQ(work(619, 1), White);
    frame.handleFrameEvent(eventOf(MouseLeave));
    clearWorkPage();
    frame.drawFrame();
    EXPECT_EQ(work(645, 10), BlackOverGround);
}

TEST_F(FrameTest, MouseEnterStoresNoPosition) {
    openGameFrame();
    frame.handleFrameEvent(eventOf(MouseMove, 100, 15));
    frame.handleFrameEvent(eventOf(MouseEnter, 630, 10, 5, 5));
    EXPECT_EQ(frame.pointerX, 100);
    EXPECT_EQ(frame.pointerY, 15);
    EXPECT_EQ(frame.hoverClose, 0);
}

TEST_F(FrameTest, DoubleClickNeitherDragsNorPressesButItsReleaseEndsADrag) {
    openGameFrame();
    for (std::int32_t x : {100, 600, 630}) { // drag band, minimize, close
        frame.handleFrameEvent(eventOf(MouseMove, x, 10));
        // A press on close would throw HeadlessExit and one on minimize would raise the count, so
        // these checks show that a double click is not taken for a press.
        EXPECT_NO_THROW(frame.handleFrameEvent(eventOf(DoubleClick, ButtonLeft)));
        EXPECT_EQ(frame.dragging, 0);
        EXPECT_EQ(backend.minimizes, 0);
    }
    frame.handleFrameEvent(eventOf(MouseMove, 100, 10));
    frame.handleFrameEvent(eventOf(ButtonPress, ButtonLeft));
    frame.handleFrameEvent(eventOf(DoubleClick, ButtonLeft));
    EXPECT_EQ(frame.dragging, 1);
    frame.handleFrameEvent(eventOf(ButtonRelease, ButtonLeft));
    EXPECT_EQ(frame.dragging, 0);
}

TEST_F(FrameTestOffWindows, AnyButtonDragsAndAnyReleaseEndsIt) {
    openGameFrame();
    frame.handleFrameEvent(eventOf(MouseMove, 100, 10));
    // The two buttons differ in each pair, so a frame that waited for the release of the button
    // that began the drag would fail.
    const std::int32_t pairs[][2] = {
        {ButtonRight, ButtonLeft}, {ButtonMiddle, ButtonRight}, {ButtonLeft, ButtonMiddle}};
    for (const auto& [pressed, released] : pairs) {
        frame.handleFrameEvent(eventOf(ButtonPress, pressed));
        EXPECT_EQ(frame.dragging, 1) << pressed;
        frame.handleFrameEvent(eventOf(ButtonRelease, released));
        EXPECT_EQ(frame.dragging, 0) << released;
    }
    frame.handleFrameEvent(eventOf(MouseMove, 600, 10));
    frame.handleFrameEvent(eventOf(ButtonPress, ButtonRight));
    EXPECT_EQ(backend.minimizes, 1);
}

TEST_F(FrameTest, OtherKindsChangeNothing) {
    openGameFrame();
    frame.handleFrameEvent(eventOf(MouseMove, 630, 10)); // over close, outline lit
    // Set by hand so that a kind wrongly taken for a move would shift the window by the dx and dy
    // of 3 and 4 sent below.
    frame.dragging = 1;
    for (std::int32_t kind :
         std::initializer_list<std::int32_t>{KeyPress, KeyRelease, KeyRepeat, WheelTurn, MouseEnter,
                                             FocusGained, FocusLost, CloseRequest, 0, 99}) {
        EXPECT_NO_THROW(frame.handleFrameEvent(eventOf(kind, 1, 2, 3, 4))) << kind;
        EXPECT_EQ(frame.pointerX, 630) << kind;
        EXPECT_EQ(frame.pointerY, 10) << kind;
        EXPECT_EQ(frame.dragging, 1) << kind;
        EXPECT_EQ(frame.hoverClose, 1) << kind;
    }
    EXPECT_EQ(backend.windowX, 316);
    EXPECT_EQ(backend.windowY, 256);
}

TEST_F(FrameTest, DragMovesTheWindowByThePointersDesktopMovement) {
    openGameFrame();
    ASSERT_EQ(backend.windowX, 316);
    ASSERT_EQ(backend.windowY, 256);
    std::vector<std::int32_t> kinds;
    auto pump = [&] {
        InputEvent event;
        while (pollEvent(event)) {
            kinds.push_back(event.kind);
            frame.handleFrameEvent(event);
        }
    };
    backend.movePointer(100, 10); // only sets the reference
    backend.movePointer(101, 10); // enters
    backend.movePointer(100, 10);
    backend.press();
    pump();
    // The first pointer position yields no event, the second an enter and the third a move, so the
    // press acts on the stored (100, 10) in the drag band.
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{MouseEnter, MouseMove, ButtonPress}));
    ASSERT_EQ(frame.dragging, 1);

    backend.movePointer(115, 3); // the window has not moved yet: desktop (+15, -7)
    pump();
    EXPECT_EQ(backend.windowX, 331);
    EXPECT_EQ(backend.windowY, 249);
    EXPECT_EQ(frame.windowPosX, 316);
    EXPECT_EQ(frame.windowPosY, 256);

    // The release comes ahead of the move in the queue, so that move changes the stored pointer
    // and no longer the window.
    backend.release();
    backend.movePointer(130, 20);
    pump();
    EXPECT_EQ(frame.dragging, 0);
    EXPECT_EQ(backend.windowX, 331);
    EXPECT_EQ(backend.windowY, 249);
    EXPECT_EQ(frame.pointerX, 130);
    EXPECT_EQ(frame.pointerY, 20);
}

TEST_F(FrameTest, HoverOutlineIsDrawnInTheStoredColour) {
    openGameFrame();
    frame.setHoverColour(0x40FFEEDD);
    EXPECT_EQ(frame.hoverColour, 0x40FFEEDDu);
    frame.handleFrameEvent(eventOf(MouseMove, 630, 10));
    clearWorkPage();
    frame.drawFrame();
    // The colour lands on the page with its alpha 0x40 intact, which a blend would have changed.
    EXPECT_EQ(work(645, 10), 0x40FFEEDDu);
    EXPECT_EQ(work(619, 20), 0x40FFEEDDu);
}

TEST_F(FrameTest, EveryDragMoveStartsFromTheWindowsPositionReadBack) {
    openGameFrame();
    frame.handleFrameEvent(eventOf(MouseMove, 100, 10));
    frame.handleFrameEvent(eventOf(ButtonPress, ButtonLeft));
    struct Step {
        std::int32_t windowX, windowY; // where the window is before the move
        std::int32_t dx, dy;
        std::int32_t expectX, expectY;
    };
    // The window may have been put elsewhere in between (a move that failed or came late);
    // left of and above the desktop's origin it reads back negative.
    const Step steps[] = {{316, 256, 5, 3, 321, 259},
                          {200, 300, 1, -1, 201, 299},
                          {-20, -5, 3, -2, -17, -7},
                          {-32768, 32767, 0, 0, -32768, 32767}};
    for (const Step& s : steps) {
        backend.windowX = s.windowX;
        backend.windowY = s.windowY;
        // The pointer position is the same in every step, so the window can only be following dx
        // and dy: -20 + 3 = -17 and -5 - 2 = -7. A zero movement writes back exactly what was
        // read, even at the ends of the signed 16-bit range.
        frame.handleFrameEvent(eventOf(MouseMove, 100, 10, s.dx, s.dy));
        EXPECT_EQ(frame.windowPosX, s.windowX);
        EXPECT_EQ(frame.windowPosY, s.windowY);
        EXPECT_EQ(backend.windowX, s.expectX) << s.windowX << "," << s.windowY;
        EXPECT_EQ(backend.windowY, s.expectY) << s.windowX << "," << s.windowY;
    }
}

namespace {

struct CaptureCase {
    const char* what;
    std::vector<std::int32_t> held;   // pressed in this order, the first on the title
    std::int32_t lostAtX;             // window x of the pointer when the capture goes
    std::vector<InputEvent> expected; // what the loss gives
};
const CaptureCase captureCases[] = {
    {"one button", {ButtonLeft}, 110, {eventOf(ButtonRelease, ButtonLeft)}},
    {"two buttons",
     {ButtonRight, ButtonLeft},
     110,
     {eventOf(ButtonRelease, ButtonLeft), eventOf(ButtonRelease, ButtonRight)}},
    {"two buttons, the pointer dragged out of the window",
     {ButtonMiddle, ButtonLeft},
     700,
     {eventOf(ButtonRelease, ButtonLeft), eventOf(ButtonRelease, ButtonMiddle),
      eventOf(MouseLeave)}},
};

void checkCaptureLost(const CaptureCase& c) {
    HeadlessBackend backend;
    installBackend(&backend);
    FrameWindow frame;
    frame.create(0, 0, 648, 511, "VORN", 0x000000, 0x000000);
    std::vector<InputEvent> taken;
    auto pump = [&] {
        taken.clear();
        InputEvent event;
        while (pollEvent(event)) {
            taken.push_back(event);
            frame.handleFrameEvent(event);
        }
    };
    backend.movePointer(100, 10); // only sets the reference
    backend.movePointer(101, 10); // enters
    backend.movePointer(100, 10);
    for (std::int32_t button : c.held) backend.press(button);
    backend.movePointer(c.lostAtX, 12);
    pump();
    ASSERT_EQ(frame.dragging, 1);
    const std::int32_t windowX = backend.windowX, windowY = backend.windowY;
    ASSERT_EQ(windowX, 316 + c.lostAtX - 100); // the drag went on while captured

    backend.loseCapture();
    pump();
    ASSERT_EQ(taken.size(), c.expected.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].kind, c.expected[i].kind);
        EXPECT_EQ(taken[i].x, c.expected[i].x);
    }
    EXPECT_EQ(frame.dragging, 0);
    EXPECT_EQ(frame.pointerX, c.lostAtX);
    EXPECT_EQ(frame.pointerY, 12);

    backend.movePointer(120, 14); // may only enter again
    backend.movePointer(125, 16);
    pump();
    EXPECT_EQ(backend.windowX, windowX);
    EXPECT_EQ(backend.windowY, windowY);
    EXPECT_EQ(frame.pointerX, 125);
    EXPECT_EQ(frame.pointerY, 16);

    frame.destroyFrame();
    installBackend(nullptr);
}

} // namespace

// Another program took the pointer during a drag, and the buttons were let go over it: each
// held button is released once, the stored pointer stays where it was, and afterwards the
// pointer moves the pointer, not the window.
TEST(FrameCaptureLost, ReleasesEveryHeldButtonAndEndsTheDrag) {
    for (const CaptureCase& c : captureCases) {
        SCOPED_TRACE(c.what);
        checkCaptureLost(c);
    }
}

// The pointer moved while the window was inactive, where no movement is reported; then a
// press that activates the window (the focus coming before it or not) acts where it
// happens, never where the pointer was last reported.
TEST_F(FrameTest, APressOnTheInactiveWindowActsWhereItHappens) {
    enum Action { Nothing, Drags, Closes };
    struct Case {
        const char* what;
        std::int32_t lastX, lastY;   // the last movement reported
        std::int32_t pressX, pressY; // moved there while inactive
        bool focusFirst;
        Action action;
    };
    const Case cases[] = {
        {"from the title to the close button", 100, 10, 630, 10, false, Closes},
        {"from the close button to the board, the focus first", 630, 10, 300, 200, true, Nothing},
        {"from the board to the title", 300, 200, 100, 10, false, Drags},
        {"from the board to the title, the focus first", 300, 200, 100, 10, true, Drags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openGameFrame();
        backend.movePointer(c.lastX + 2, c.lastY); // only sets the reference
        backend.movePointer(c.lastX + 1, c.lastY); // enters
        backend.movePointer(c.lastX, c.lastY);
        RawInput focus;
        focus.kind = RawKind::FocusLost;
        backend.feed(focus);
        backend.movePointer(c.pressX, c.pressY);
        if (c.focusFirst) {
            focus.kind = RawKind::FocusGained;
            focus.pointerInside = true;
            focus.windowX = c.pressX;
            focus.windowY = c.pressY;
            focus.desktopX = backend.windowX + c.pressX;
            focus.desktopY = backend.windowY + c.pressY;
            backend.feed(focus);
        }
        backend.press(ButtonLeft);
        bool closed = false;
        try {
            InputEvent event;
            while (pollEvent(event)) frame.handleFrameEvent(event);
        } catch (const HeadlessExit& exit) {
            closed = true;
            EXPECT_EQ(exit.status, 0);
        }
        EXPECT_EQ(closed, c.action == Closes);
        EXPECT_EQ(frame.dragging, c.action == Drags ? 1 : 0);
        frame.destroyFrame();
    }
}
