#include "platform/headless/headless.h"

#include "platform/core/centre.h"

#include <algorithm>

void HeadlessBackend::feed(RawInput raw, bool stampTime) {
    if (scheduling_) {
        raw.timeMs = scheduleMs_;
        auto after =
            std::upper_bound(later_.begin(), later_.end(), raw.timeMs,
                             [](std::uint32_t t, const RawInput& r) { return t < r.timeMs; });
        later_.insert(after, raw);
        return;
    }
    if (stampTime) raw.timeMs = clockMs;
    pending_.push_back(raw);
}

void HeadlessBackend::at(std::uint32_t timeMs, const std::function<void()>& feeders) {
    scheduling_ = true;
    scheduleMs_ = timeMs;
    feeders();
    scheduling_ = false;
}

void HeadlessBackend::movePointer(std::int32_t x, std::int32_t y) {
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

void HeadlessBackend::feedCode(RawKind kind, std::int32_t code, bool repeat) {
    RawInput raw;
    raw.kind = kind;
    raw.code = code;
    raw.repeat = repeat;
    feed(raw);
}

void HeadlessBackend::press(std::int32_t button) {
    feedCode(RawKind::ButtonDown, button);
}

void HeadlessBackend::release(std::int32_t button) {
    feedCode(RawKind::ButtonUp, button);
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
    raw.pointerInside = pointerWindowX_ >= 0 && pointerWindowY_ >= 0 && pointerWindowX_ < width &&
                        pointerWindowY_ < height;
    feed(raw);
}

bool HeadlessBackend::openWindow(std::int32_t w, std::int32_t h) {
    opened = true;
    width = w;
    height = h;
    windowX = centredStart(0, desktopWidth, w);
    windowY = centredStart(0, desktopHeight, h);
    shown.clear();
    return true;
}

// Only the area is taken, as a window takes it: a change left outside it is not seen.
void HeadlessBackend::show(const Colour* pixels, std::int32_t w, std::int32_t h,
                           const PixelRect& area) {
    shown.resize(std::size_t(w) * std::size_t(h));
    shownArea = area;
    PixelRect part = area;
    if (clipTo({0, 0, std::int64_t(w) - 1, std::int64_t(h) - 1}, part)) {
        for (std::int64_t y = part.y0; y <= part.y1; ++y) {
            const std::size_t at = std::size_t(y) * std::size_t(w) + std::size_t(part.x0);
            copyPixels(shown.data() + at, pixels + at, std::size_t(part.x1 - part.x0 + 1));
        }
    }
    ++shows;
    if (onShow) onShow(*this);
}

bool HeadlessBackend::readShownPicture(Colour* to, std::int32_t w, std::int32_t h) const {
    if (!pictureReadable || shown.size() != std::size_t(width) * std::size_t(height)) return false;
    if (to) ++pictureReads;
    return giveShownPicture(shown.data(), width, height, to, w, h);
}

bool HeadlessBackend::pumpInput(InputRules& rules) {
    if (onPump) onPump(*this, pumps);
    ++pumps;
    while (!later_.empty() && later_.front().timeMs <= clockMs) {
        pending_.push_back(later_.front());
        later_.pop_front();
    }
    while (!pending_.empty()) {
        rules.feed(pending_.front());
        pending_.pop_front();
    }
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
    std::uint32_t until = std::max(clockMs, later_.front().timeMs);
    if (timeoutMs >= 0) until = std::min(until, clockMs + std::uint32_t(timeoutMs));
    clockMs = until;
}

void HeadlessBackend::beep() {
    ++beeps;
    clockMs += 250;
}

void HeadlessBackend::exitProgram(std::int32_t status) {
    throw HeadlessExit{status};
}

void HeadlessBackend::windowPosition(std::int32_t& x, std::int32_t& y) {
    x = windowX;
    y = windowY;
}

void HeadlessBackend::moveWindow(std::int32_t x, std::int32_t y) {
    windowX = x;
    windowY = y;
}

void HeadlessBackend::minimize() {
    ++minimizes;
}

void HeadlessBackend::setIcon(const ImageData& image) {
    icon = image.pixels;
    iconWidth = image.width;
    iconHeight = image.height;
}
