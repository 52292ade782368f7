/*
 * Stands in for a window system in memory, with time that moves only when told to. The feeders
 * build raw input and hand it to feed, which puts it in the queue for the next pump or, inside at,
 * in a time-ordered one. A pump moves what is due into the first queue and empties that into the
 * rules. Shown pictures are enlarged into a device-pixel buffer, from which they can be read back
 * at picture size.
 */
#include "platform/headless/headless.h"

#include "platform/core/centre.h"

#include <algorithm>

void HeadlessBackend::feed(RawInput raw, bool stampTime) {
    // Inside at the scheduled time wins, whatever stampTime says.
    if (scheduling_) {
        raw.timeMs = scheduleMs_;
        // upper_bound puts a new input behind those of the same time, so a click scheduled for one
        // moment stays press before release.
        auto after =
            std::upper_bound(later_.begin(), later_.end(), raw.timeMs,
                             [](std::uint32_t t, const RawInput& r) { return t < r.timeMs; });
        later_.insert(after, raw);
        return;
    }
    if (stampTime) raw.timeMs = clockMs;
    pending_.push_back(raw);
}

// The feeders run at once and only their input is held back. timeMs is a point on the clock, which
// starts at 1000, not a delay.
void HeadlessBackend::at(std::uint32_t timeMs, const std::function<void()>& feeders) {
    scheduling_ = true;
    scheduleMs_ = timeMs;
    feeders();
    scheduling_ = false;
}

void HeadlessBackend::movePointer(std::int32_t x, std::int32_t y) {
    // Remembered as soon as this is called, even inside at: a button fed afterwards carries this
    // position though the move itself is not yet due.
    pointerWindowX_ = x;
    pointerWindowY_ = y;
    RawInput raw;
    raw.kind = RawKind::PointerMove;
    raw.windowX = x;
    raw.windowY = y;
    raw.desktopX = windowX + x;
    raw.desktopY = windowY + y;
    feed(raw);
}

void HeadlessBackend::movePointerOnDesktop(std::int32_t x, std::int32_t y) {
    movePointer(x - windowX, y - windowY);
}

void HeadlessBackend::feedCode(RawKind kind, std::int32_t code, bool repeat) {
    RawInput raw;
    raw.kind = kind;
    raw.code = code;
    raw.repeat = repeat;
    feed(raw);
}

// A button's event says where the pointer is, as a system's does.
void HeadlessBackend::feedButton(RawKind kind, std::int32_t button) {
    RawInput raw;
    raw.kind = kind;
    raw.code = button;
    raw.windowX = pointerWindowX_;
    raw.windowY = pointerWindowY_;
    raw.desktopX = windowX + pointerWindowX_;
    raw.desktopY = windowY + pointerWindowY_;
    // In device pixels, the far edges excluded: a picture 640 wide at scale 2 has the pointer
    // inside from 0 to 1279.
    raw.pointerInside = pointerWindowX_ >= 0 && pointerWindowY_ >= 0 &&
                        pointerWindowX_ < deviceWidth() && pointerWindowY_ < deviceHeight();
    feed(raw);
}

void HeadlessBackend::press(std::int32_t button) {
    feedButton(RawKind::ButtonDown, button);
}

void HeadlessBackend::release(std::int32_t button) {
    feedButton(RawKind::ButtonUp, button);
}

void HeadlessBackend::click(std::int32_t button) {
    press(button);
    release(button);
}

void HeadlessBackend::keyDown(std::int32_t scancode, bool repeat) {
    feedCode(RawKind::KeyDown, scancode, repeat);
}

void HeadlessBackend::keyUp(std::int32_t scancode) {
    feedCode(RawKind::KeyUp, scancode);
}

void HeadlessBackend::loseCapture() {
    RawInput raw;
    raw.kind = RawKind::CaptureLost;
    raw.pointerInside = pointerWindowX_ >= 0 && pointerWindowY_ >= 0 &&
                        pointerWindowX_ < deviceWidth() && pointerWindowY_ < deviceHeight();
    feed(raw);
}

bool HeadlessBackend::openWindow(std::int32_t w, std::int32_t h) {
    opened = true;
    width = w;
    height = h;
    // A new window starts with no drag area and no picture, so nothing can be read back before the
    // first show.
    dragArea = NoPixels;
    deviceScale_ = DeviceScale(scale);
    windowX = centredStart(0, desktopWidth, deviceWidth());
    windowY = centredStart(0, desktopHeight, deviceHeight());
    std::int32_t x = 0, y = 0;
    deviceScale_.windowAt(windowX, windowY, x, y);
    shown.clear();
    return true;
}

// Only the area is taken, as a window takes it: a change left outside it is not seen.
void HeadlessBackend::show(const Colour* pixels, std::int32_t w, std::int32_t h,
                           const PixelRect& area) {
    const std::int32_t s = deviceScale_.s();
    const std::size_t deviceW = std::size_t(w) * std::size_t(s);
    // At an unchanged size this keeps the old pixels, which the part outside the area relies on.
    shown.resize(deviceW * std::size_t(h) * std::size_t(s));
    shownArea = area;
    PixelRect part = area;
    if (clipTo({0, 0, std::int64_t(w) - 1, std::int64_t(h) - 1}, part)) {
        const std::size_t at = std::size_t(part.y0) * std::size_t(w) + std::size_t(part.x0);
        // With w 4, scale 2 and a part starting at (1, 1), the source starts at 5 and the device
        // row is 8 long, so the target starts at 1 * 2 * 8 + 1 * 2 = 18. The area's edges are
        // inclusive, hence the + 1 in the sizes below.
        const std::size_t deviceAt =
            std::size_t(part.y0) * std::size_t(s) * deviceW + std::size_t(part.x0) * std::size_t(s);
        scaleRows(pixels + at, std::size_t(w), std::int32_t(part.x1 - part.x0 + 1),
                  std::int32_t(part.y1 - part.y0 + 1), s, shown.data() + deviceAt, deviceW);
    }
    ++shows;
    if (onShow) onShow(*this);
}

bool HeadlessBackend::readShownPicture(Colour* to, std::int32_t w, std::int32_t h) const {
    const std::size_t s = std::size_t(deviceScale_.s());
    if (!pictureReadable || shown.size() != std::size_t(width) * std::size_t(height) * s * s)
        return false;
    if (w != width || h != height || w <= 0 || h <= 0) return false;
    // A null target only asks whether reading would work, and is not counted as a read.
    if (!to) return true;
    ++pictureReads;
    // Scaled, the picture is the top-left device pixel of each block.
    const Colour alpha = keepsPicture ? 0xFF000000u : 0;
    for (std::size_t y = 0; y < std::size_t(h); ++y)
        for (std::size_t x = 0; x < std::size_t(w); ++x)
            to[y * std::size_t(w) + x] = shown[y * s * std::size_t(w) * s + x * s] | alpha;
    return true;
}

bool HeadlessBackend::pumpInput(InputRules& rules) {
    // Runs before the queues are looked at, so what it feeds arrives in this same pump. The first
    // pump is number 0.
    if (onPump) onPump(*this, pumps);
    ++pumps;
    rules.setDeviceScale(deviceScale_);
    // Due input goes behind what is already pending and keeps its scheduled time, even when a
    // sleep has carried the clock past it.
    while (!later_.empty() && later_.front().timeMs <= clockMs) {
        pending_.push_back(later_.front());
        later_.pop_front();
    }
    while (!pending_.empty()) {
        rules.feed(pending_.front());
        pending_.pop_front();
    }
    // A lost picture is reported by one pump only; the caller must remember to show it again.
    bool lost = exposed_;
    exposed_ = false;
    return lost;
}

void HeadlessBackend::sleepMs(std::int32_t ms) {
    sleptMs += ms;
    clockMs += std::uint32_t(ms);
}

// Time passes until the next input that a test scheduled; with none, the wait is counted
// and returns at once.
void HeadlessBackend::waitForInput(std::int32_t timeoutMs) {
    ++waits;
    if (!pending_.empty() || exposed_ || later_.empty()) return;
    // The max keeps overdue input from turning the clock back. At clock 1000 with input due at
    // 1500, a timeout of 200 ends at 1200 and a negative one, which sets no limit, at 1500.
    std::uint32_t until = std::max(clockMs, later_.front().timeMs);
    if (timeoutMs >= 0) until = std::min(until, clockMs + std::uint32_t(timeoutMs));
    clockMs = until;
}

void HeadlessBackend::beep() {
    ++beeps;
    // Takes time on the clock as a sleep does, but is left out of sleptMs.
    clockMs += 250;
}

void HeadlessBackend::exitProgram(std::int32_t status) {
    throw HeadlessExit{status};
}

// The window may have been put anywhere by a test meanwhile, as by a window manager.
void HeadlessBackend::windowPosition(std::int32_t& x, std::int32_t& y) {
    deviceScale_.windowAt(windowX, windowY, x, y);
}

void HeadlessBackend::moveWindow(std::int32_t x, std::int32_t y) {
    // The remembered pointer stays at its place in the window, so its desktop position moves along
    // with the window.
    deviceScale_.deviceOfMove(x, y, windowX, windowY);
}

void HeadlessBackend::minimize() {
    ++minimizes;
}

void HeadlessBackend::setIcon(const ImageData& image) {
    icon = image.pixels;
    iconWidth = image.width;
    iconHeight = image.height;
}
