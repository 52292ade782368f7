// The frame's chrome drawn on the work page in every pass, and its mouse handling: drag,
// minimize, close, hover.

#include "widgets/frame_window.h"

namespace {

bool inRows(std::int32_t y, std::int32_t top, std::int32_t bottom) {
    return top <= y && y <= bottom;
}

bool inTitleStrip(std::int32_t y) {
    return inRows(y, TitleStripTop, TitleStripBottom);
}

// 64-bit so that a pointer far outside (captured while a button is held) cannot overflow.
bool inColumns(std::int32_t x, std::int64_t left, std::int64_t right) {
    return left <= x && x <= right;
}

void putIfPresent(double x, double y, Image image) {
    if (image) putImage(nullptr, x, y, image, PutAlpha, 255);
}

} // namespace

void FrameWindow::drawFrame() {
    std::int32_t right = width - 1;
    std::int32_t bottom = height - 1;
    fillBox(nullptr, 0, 0, right, TitleBarRows - 1, frameColour);
    fillBox(nullptr, 0, originY + TitleBarRows, StripThickness - 1, bottom, frameColour);
    fillBox(nullptr, width - StripThickness, originY + TitleBarRows, right, bottom, frameColour);
    fillBox(nullptr, 0, height - StripThickness, right, bottom, frameColour);
    putIfPresent(originX, originY, titleImage);
    putIfPresent(StripThickness, height - StripThickness, bottomStripImage);
    putIfPresent(width - StripThickness, TitleBarRows, sideStripImage);
    putIfPresent(0, TitleBarRows, sideStripImage);
    if (hoverMinimize == 1) {
        drawBox(nullptr, width - MinimizeBoxFromRight, TitleButtonTop, width - CloseBoxFromRight,
                TitleButtonBottom, hoverColour);
    } else if (hoverClose == 1) {
        drawBox(nullptr, width - CloseBoxFromRight, TitleButtonTop, width - CloseBoxRightFromRight,
                TitleButtonBottom, hoverColour);
    }
}

PixelRect FrameWindow::dragBand() const {
    return {0, TitleStripTop, std::int64_t(width) - MinimizeBoxFromRight, TitleStripBottom};
}

std::int32_t FrameWindow::hitTest() const {
    const std::int64_t w = width;
    const bool buttonRows = inRows(pointerY, TitleButtonTop, TitleButtonBottom);
    const PixelRect band = dragBand();
    // In this order: the band takes column w - 55 and the close button column w - 29, as
    // their outlines do, so the minimize area is in effect w - 54 to w - 30.
    if (inColumns(pointerX, band.x0, band.x1) && band.y0 <= pointerY && pointerY <= band.y1)
        return HitTitle;
    if (inColumns(pointerX, w - CloseBoxFromRight, w) && buttonRows) return HitClose;
    if (inColumns(pointerX, w - MinimizeBoxFromRight, w - CloseBoxFromRight - 1) && buttonRows)
        return HitMinimize;
    return HitNone;
}

namespace {

void pressFrame(FrameWindow& frame) {
    switch (frame.hitTest()) {
    case HitTitle:
        frame.dragging = 1;
        break;
    case HitMinimize:
        ShowWindow(frame.windowHandle, SW_MINIMIZE);
        break;
    case HitClose:
        exitProgram(0);
    default:
        break;
    }
}

void moveFrame(FrameWindow& frame, const InputEvent& event) {
    frame.pointerX = event.x;
    frame.pointerY = event.y;
    if (frame.dragging == 1) {
        std::int16_t x = 0, y = 0;
        getWindowPosition(x, y);
        frame.windowPosX = x;
        frame.windowPosY = y;
        moveWindow(frame.windowPosX + event.dx, frame.windowPosY + event.dy);
    }
    // Below the title bar the flags keep their values: a quick move down from a button
    // leaves its outline lit until the pointer comes back or leaves the window.
    if (inTitleStrip(frame.pointerY)) {
        std::int32_t hit = frame.hitTest();
        frame.hoverMinimize = hit == HitMinimize ? 1 : 0;
        frame.hoverClose = hit == HitClose ? 1 : 0;
    }
}

} // namespace

void FrameWindow::handleFrameEvent(const InputEvent& event) {
    switch (event.kind) {
    case ButtonPress:
        pressFrame(*this);
        break;
    case MouseMove:
        moveFrame(*this, event);
        break;
    case MouseLeave:
        hoverClose = 0;
        hoverMinimize = 0;
        break;
    case ButtonRelease:
        dragging = 0;
        break;
    default:
        break;
    }
}
