// SDL's events turned into the raw input that the input rules take. On X11 the pointer comes
// from the X events themselves (sdl_x11.cpp).

#include "platform/sdl/sdl_backend.h"

#include "platform/core/key_characters.h"

#include <utility>

namespace {

std::int32_t buttonCode(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return ButtonLeft;
    case SDL_BUTTON_RIGHT:
        return ButtonRight;
    case SDL_BUTTON_MIDDLE:
        return ButtonMiddle;
    default:
        return 0;
    }
}

// One notch of the wheel, in the units Windows counts.
constexpr std::int32_t WheelNotch = 120;

} // namespace

bool SdlBackend::pumpInput(InputRules& rules) {
    if (!window_) return false;
    // One pump reads whatever the X connection holds without a round trip; taking the
    // events with PeepEvents does not pump again for each one. A pass asks for input several
    // times within microseconds: only the first time after a sleep or a wait pumps.
    if (std::exchange(mayPump_, false)) {
        SDL_PumpEvents();
#if defined(SDL_VIDEO_DRIVER_X11)
        if (xDisplay_) xPumped();
#endif
    }
    bool pictureLost = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        pictureLost |= handleEvent(event, rules);
    return pictureLost;
}

bool SdlBackend::handleEvent(const SDL_Event& event, InputRules& rules) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (!pointerFromX_)
            rules.feed(pointerInWindow(RawKind::PointerMove, event.motion.timestamp, event.motion.x,
                                       event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const std::int32_t code = buttonCode(event.button.button);
        if (pointerFromX_ || code == 0) break;
        handleButton(event.type == SDL_MOUSEBUTTONDOWN, code,
                     pointerInWindow(RawKind::PointerMove, event.button.timestamp, event.button.x,
                                     event.button.y),
                     rules);
        break;
    }
    case SDL_MOUSEWHEEL: {
        std::int32_t notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) break;
        wheel_ += notches * WheelNotch;
        RawInput raw;
        raw.kind = RawKind::Wheel;
        raw.timeMs = event.wheel.timestamp;
        raw.code = wheel_;
        rules.feed(raw);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, rules);
        break;
    case SDL_WINDOWEVENT:
        return handleWindowEvent(event.window, rules);
    case SDL_SYSWMEVENT:
        if (event.syswm.msg) handleSystemEvent(*event.syswm.msg, rules);
        break;
    case SDL_QUIT: {
        RawInput raw;
        raw.kind = RawKind::CloseRequest;
        raw.timeMs = event.quit.timestamp;
        rules.feed(raw);
        break;
    }
    default:
        break;
    }
    return false;
}

bool SdlBackend::handleWindowEvent(const SDL_WindowEvent& event, InputRules& rules) {
    if (event.windowID != SDL_GetWindowID(window_)) return false;
    RawInput raw;
    raw.timeMs = event.timestamp;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        rules.feed(pointerNow(RawKind::FocusGained, event.timestamp));
        // A window restored by awesome can lose the picture drawn at its Expose (the window
        // has no picture of its own in the server): shown again once it is active.
        pictureLost_ = true;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        raw.kind = RawKind::FocusLost;
        rules.feed(raw);
        followPress(rules);
        return false;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        raw.kind = RawKind::WindowHidden;
        rules.feed(raw);
        followPress(rules);
        return false;
    case SDL_WINDOWEVENT_LEAVE:
        raw.kind = RawKind::PointerLeave;
        rules.feed(raw);
        return false;
    case SDL_WINDOWEVENT_CLOSE:
        raw.kind = RawKind::CloseRequest;
        rules.feed(raw);
        return false;
    case SDL_WINDOWEVENT_MOVED:
        moves_.reported(event.data1, event.data2, SDL_GetTicks());
        return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The next SDL_GetWindowSurface frees this surface.
        shownSurface_ = nullptr;
        pictureLost_ = true;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        pictureLost_ = true;
        return true;
    default:
        return false;
    }
}

void SdlBackend::handleButton(bool down, std::int32_t code, RawInput at, InputRules& rules) {
    rules.feed(at); // the press belongs where the pointer is, moved or not
    RawInput raw = at;
    raw.kind = down ? RawKind::ButtonDown : RawKind::ButtonUp;
    raw.code = code;
    rules.feed(raw);
    followPress(rules);
}

void SdlBackend::handleKey(const SDL_KeyboardEvent& event, InputRules& rules) {
    RawInput raw;
    raw.kind = event.type == SDL_KEYDOWN ? RawKind::KeyDown : RawKind::KeyUp;
    raw.timeMs = event.timestamp;
    raw.code = pcScancodeFromUsb(std::int32_t(event.keysym.scancode));
    // SDL's keycode of a key is the character its key cap shows unshifted, where it has one.
    raw.character = keyCharacter(raw.code, std::uint32_t(event.keysym.sym));
    raw.repeat = event.repeat != 0;
    rules.feed(raw);
}

RawInput SdlBackend::pointerAt(RawKind kind, std::uint32_t timeMs, std::int32_t windowX,
                               std::int32_t windowY, std::int32_t desktopX,
                               std::int32_t desktopY) const {
    RawInput raw;
    raw.kind = kind;
    raw.timeMs = timeMs;
    raw.desktopX = desktopX;
    raw.desktopY = desktopY;
    raw.windowX = windowX;
    raw.windowY = windowY;
    raw.pointerInside = windowX >= 0 && windowY >= 0 && windowX < width_ && windowY < height_;
    return raw;
}

// Where the pointer is now, for the events that carry no position of their own moment: X
// tells in one answer, both positions of one moment; elsewhere SDL's record of the latest
// movement.
RawInput SdlBackend::pointerNow(RawKind kind, std::uint32_t timeMs) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (xDisplay_ && xWindow_) return xPointerNow(kind, timeMs);
#endif
    int windowX = 0, windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    RawInput raw = pointerInWindow(kind, timeMs, windowX, windowY);
    raw.pointerInside = raw.pointerInside && SDL_GetMouseFocus() == window_;
    return raw;
}

// The position of one of SDL's mouse events. On X11 those come from events of XInput2 that
// we could not read, and the window under the pointer may have moved since: the server is
// asked, a round trip for each, only where the core events could not be had. Elsewhere the
// event's own window position, on the desktop where the system last reported the window.
RawInput SdlBackend::pointerInWindow(RawKind kind, std::uint32_t timeMs, std::int32_t windowX,
                                     std::int32_t windowY) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (xDisplay_ && xWindow_) return pointerNow(kind, timeMs);
#endif
    int left = 0, top = 0;
    SDL_GetWindowPosition(window_, &left, &top);
    return pointerAt(kind, timeMs, windowX, windowY, left + windowX, top + windowY);
}

// Keeps the pointer while the rules hold a press, so a drag goes on outside the window.
void SdlBackend::followPress(const InputRules& rules) {
    if (rules.buttonHeld() == captured_) return;
    captured_ = rules.buttonHeld();
    SDL_CaptureMouse(captured_ ? SDL_TRUE : SDL_FALSE);
}
