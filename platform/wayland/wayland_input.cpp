#include "platform/wayland/wayland_input.h"

#include "platform/core/rounding.h"
#include "platform/core/scale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One notch of the wheel, in the units Windows counts.
constexpr std::int32_t WheelNotch = 120;
// A turn without notches (a touchpad) comes in surface pixels, about 10 to a notch.
constexpr double WheelPerPixel = WheelNotch / 10.0;

std::int32_t buttonCode(std::uint32_t linuxButton) {
    switch (linuxButton) {
    case LinuxButtonLeft:
        return ButtonLeft;
    case LinuxButtonRight:
        return ButtonRight;
    case LinuxButtonMiddle:
        return ButtonMiddle;
    default:
        return 0;
    }
}

} // namespace

void WaylandInput::reset(std::int32_t width, std::int32_t height) {
    pending_.clear();
    width_ = width;
    height_ = height;
    surfaceScale_ = 1;
    surfaceX_ = surfaceY_ = 0;
    pointerX_ = pointerY_ = 0;
    pointerInside_ = false;
    active_ = false;
    dragArea_ = NoPixels;
    moveDue_ = false;
    doubleClick_.forget();
    wheel_ = 0;
    keysDown_.reset();
    repeating_ = false;
}

RawInput WaylandInput::at(RawKind kind, std::uint32_t timeMs) const {
    RawInput raw;
    raw.kind = kind;
    raw.timeMs = timeMs;
    // Wayland gives no desktop positions: the window's own stand in for them.
    raw.desktopX = raw.windowX = pointerX_;
    raw.desktopY = raw.windowY = pointerY_;
    raw.pointerInside = pointerInside_ && pointerX_ >= 0 && pointerY_ >= 0 && pointerX_ < width_ &&
                        pointerY_ < height_;
    return raw;
}

void WaylandInput::resize(std::int32_t width, std::int32_t height, std::int32_t surfaceScale) {
    width_ = width;
    height_ = height;
    surfaceScale_ = std::max(1, surfaceScale);
    pointerAt(surfaceX_, surfaceY_);
}

void WaylandInput::pointerAt(double x, double y) {
    surfaceX_ = x;
    surfaceY_ = y;
    pointerX_ = std::int32_t(std::floor(x * surfaceScale_));
    pointerY_ = std::int32_t(std::floor(y * surfaceScale_));
}

// The pointer is ours from an enter to a leave, a press's included: a leave is a lost capture
// with the pointer outside (the compositor took it, for its own move or a grab of its own,
// and keeps the releases), and an enter one inside (a release went elsewhere, unless none
// was held). The rules make of it a release of what was held, and the leave.
void WaylandInput::pointerEnter(double x, double y) {
    pointerInside_ = true;
    pointerAt(x, y);
    pending_.push_back(at(RawKind::CaptureLost, lastTimeMs_));
    pending_.push_back(at(RawKind::PointerMove, lastTimeMs_));
}

void WaylandInput::pointerLeave() {
    pointerInside_ = false;
    pending_.push_back(at(RawKind::CaptureLost, lastTimeMs_));
}

void WaylandInput::pointerMotion(std::uint32_t timeMs, double x, double y) {
    lastTimeMs_ = timeMs;
    pointerAt(x, y);
    pending_.push_back(at(RawKind::PointerMove, timeMs));
}

void WaylandInput::pointerButton(std::uint32_t serial, std::uint32_t timeMs, std::uint32_t button,
                                 bool pressed) {
    lastTimeMs_ = timeMs;
    const std::int32_t code = buttonCode(button);
    if (code == 0) return;
    if (pressed) {
        const bool second = doubleClick_.secondPress(
            code, timeMs, floorDiv(pointerX_, pictureScale_), floorDiv(pointerY_, pictureScale_));
        moveDue_ = !second && dragArea_.x0 <= pointerX_ && pointerX_ <= dragArea_.x1 &&
                   dragArea_.y0 <= pointerY_ && pointerY_ <= dragArea_.y1;
        moveSerial_ = serial;
    } else {
        moveDue_ = false;
    }
    RawInput raw = at(pressed ? RawKind::ButtonDown : RawKind::ButtonUp, timeMs);
    raw.code = code;
    pending_.push_back(raw);
}

void WaylandInput::pointerScroll(std::uint32_t timeMs, double value, std::int32_t discrete) {
    lastTimeMs_ = timeMs;
    // Positive turns go down, towards the user; the game's wheel counts those negative.
    const std::int32_t step =
        discrete != 0 ? discrete * WheelNotch : std::int32_t(roundHalfAway(value * WheelPerPixel));
    if (step == 0) return;
    wheel_ -= step;
    RawInput raw = at(RawKind::Wheel, timeMs);
    raw.code = wheel_;
    pending_.push_back(raw);
}

void WaylandInput::key(std::uint32_t timeMs, std::uint32_t code, bool pressed,
                       std::uint32_t nowMs) {
    lastTimeMs_ = timeMs;
    if (code >= keysDown_.size()) return;
    const KeyFacts facts = keys_.key(code);
    keysDown_[code] = pressed;
    RawInput raw = at(pressed ? RawKind::KeyDown : RawKind::KeyUp, timeMs);
    raw.code = facts.scancode;
    raw.character = facts.character;
    pending_.push_back(raw);
    if (pressed && facts.repeats && repeatIntervalMs_ > 0) {
        repeating_ = true;
        repeatCode_ = code;
        repeatKey_ = facts;
        nextRepeatMs_ = nowMs + std::uint32_t(repeatDelayMs_);
    } else if (!pressed && repeating_ && code == repeatCode_) {
        repeating_ = false;
    }
}

void WaylandInput::keyboardLeave() {
    // The releases of the keys held now go to another window.
    repeating_ = false;
    for (std::uint32_t code = 0; code < keysDown_.size(); ++code) {
        if (!keysDown_[code]) continue;
        const KeyFacts facts = keys_.key(code);
        RawInput raw = at(RawKind::KeyUp, lastTimeMs_);
        raw.code = facts.scancode;
        raw.character = facts.character;
        pending_.push_back(raw);
    }
    keysDown_.reset();
}

void WaylandInput::repeatInfo(std::int32_t rate, std::int32_t delayMs) {
    // A rate of 0 turns the repeat off.
    repeatIntervalMs_ = rate > 0 ? std::max(1, 1000 / rate) : 0;
    repeatDelayMs_ = std::max(0, delayMs);
    if (rate <= 0) repeating_ = false;
}

void WaylandInput::repeatsDue(std::uint32_t nowMs) {
    // A game busy for a long while gets one repeat for the time, not a burst.
    if (!repeating_ || std::int32_t(nowMs - nextRepeatMs_) < 0) return;
    RawInput raw = at(RawKind::KeyDown, nowMs);
    raw.code = repeatKey_.scancode;
    raw.character = repeatKey_.character;
    raw.repeat = true;
    pending_.push_back(raw);
    nextRepeatMs_ = nowMs + std::uint32_t(repeatIntervalMs_);
}

std::int32_t WaylandInput::msUntilRepeat(std::uint32_t nowMs) const {
    if (!repeating_) return -1;
    return std::max(0, std::int32_t(nextRepeatMs_ - nowMs));
}

void WaylandInput::activated(bool on) {
    if (on == active_) return;
    active_ = on;
    if (!on) {
        repeating_ = false;
        keysDown_.reset();
    }
    pending_.push_back(at(on ? RawKind::FocusGained : RawKind::FocusLost, lastTimeMs_));
}

void WaylandInput::closeRequested() {
    pending_.push_back(at(RawKind::CloseRequest, lastTimeMs_));
}

bool WaylandInput::takeMoveSerial(std::uint32_t& serial) {
    if (!std::exchange(moveDue_, false)) return false;
    serial = moveSerial_;
    return true;
}

void WaylandInput::feed(InputRules& rules) {
    for (const RawInput& raw : pending_) rules.feed(raw);
    pending_.clear();
}
