// SDL's events turned into the raw input that the input rules take.

#include "platform/sdl/sdl_backend.h"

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

// The character a key gives without any shift state: what its key cap says in ASCII.
std::int32_t keyCharacter(SDL_Keycode key) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    default:
        return key >= 32 && key < 127 ? std::int32_t(key) : 0;
    }
}

// One notch of the wheel, in the units Windows counts.
constexpr std::int32_t WheelNotch = 120;

} // namespace

bool SdlBackend::pumpInput(InputRules& rules) {
    if (!window_) return false;
    // One pump reads whatever the X connection holds without a round trip; taking the
    // events with PeepEvents does not pump again for each one.
    SDL_PumpEvents();
    bool pictureLost = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        pictureLost |= handleEvent(event, rules);
        if (event.type != SDL_SYSWMEVENT) eventPointer_.fresh = false;
    }
    return pictureLost;
}

// The system event comes just before the mouse event SDL makes of it. Its position is
// the one of its own moment: read later, a press followed at once by a drag would find
// the pointer already moved and the movement would count before the press.
void SdlBackend::notePointerEvent(const SDL_SysWMmsg& message) {
    eventPointer_.fresh = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = message.msg.x11.event;
    auto take = [&](int windowX, int windowY, int desktopX, int desktopY) {
        eventPointer_ = {true, desktopX, desktopY, windowX, windowY};
    };
    switch (x.type) {
    case MotionNotify:
        take(x.xmotion.x, x.xmotion.y, x.xmotion.x_root, x.xmotion.y_root);
        break;
    case ButtonPress:
    case ButtonRelease:
        take(x.xbutton.x, x.xbutton.y, x.xbutton.x_root, x.xbutton.y_root);
        break;
    case EnterNotify:
    case LeaveNotify:
        take(x.xcrossing.x, x.xcrossing.y, x.xcrossing.x_root, x.xcrossing.y_root);
        break;
    default:
        break;
    }
#else
    (void)message;
#endif
}

bool SdlBackend::handleEvent(const SDL_Event& event, InputRules& rules) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        rules.feed(pointerInput(RawKind::PointerMove, event.motion.timestamp));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleButton(event.button, rules);
        break;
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
        if (event.syswm.msg) notePointerEvent(*event.syswm.msg);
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
        rules.feed(pointerInput(RawKind::FocusGained, event.timestamp));
        return false;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        releaseButtons();
        raw.kind = RawKind::FocusLost;
        rules.feed(raw);
        return false;
    case SDL_WINDOWEVENT_LEAVE:
        // While a button holds the pointer, it has not left us.
        if (buttonsHeld_ != 0) return false;
        raw.kind = RawKind::PointerLeave;
        rules.feed(raw);
        return false;
    case SDL_WINDOWEVENT_CLOSE:
        raw.kind = RawKind::CloseRequest;
        rules.feed(raw);
        return false;
    case SDL_WINDOWEVENT_MOVED:
        moves_.reported(event.data1, event.data2);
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

void SdlBackend::handleButton(const SDL_MouseButtonEvent& event, InputRules& rules) {
    std::int32_t code = buttonCode(event.button);
    if (code == 0) return;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down) {
        // Keep the pointer while a button is held, so a drag goes on outside the window.
        if (buttonsHeld_ == 0) SDL_CaptureMouse(SDL_TRUE);
        buttonsHeld_ |= code;
    } else {
        buttonsHeld_ &= ~code;
    }
    RawInput raw = pointerInput(RawKind::PointerMove, event.timestamp);
    rules.feed(raw); // the press belongs where the pointer is, moved or not
    raw.kind = down ? RawKind::ButtonDown : RawKind::ButtonUp;
    raw.code = code;
    rules.feed(raw);
    if (!down && buttonsHeld_ == 0) {
        SDL_CaptureMouse(SDL_FALSE);
        // Released outside: the pointer left while it was held, and no leave came then.
        if (!raw.pointerInside) {
            raw.kind = RawKind::PointerLeave;
            raw.code = 0;
            rules.feed(raw);
        }
    }
}

void SdlBackend::handleKey(const SDL_KeyboardEvent& event, InputRules& rules) {
    RawInput raw;
    raw.kind = event.type == SDL_KEYDOWN ? RawKind::KeyDown : RawKind::KeyUp;
    raw.timeMs = event.timestamp;
    raw.code = pcScancodeFromUsb(std::int32_t(event.keysym.scancode));
    raw.character = keyCharacter(event.keysym.sym);
    raw.repeat = event.repeat != 0;
    rules.feed(raw);
}

RawInput SdlBackend::pointerInput(RawKind kind, std::uint32_t timeMs) const {
    RawInput raw;
    raw.kind = kind;
    raw.timeMs = timeMs;
    if (eventPointer_.fresh) {
        raw.desktopX = eventPointer_.desktopX;
        raw.desktopY = eventPointer_.desktopY;
        raw.windowX = eventPointer_.windowX;
        raw.windowY = eventPointer_.windowY;
    } else {
        int desktopX = 0, desktopY = 0, windowX = 0, windowY = 0;
        // Desktop-absolute, so a window that is still catching up with a drag does not
        // turn into pointer movement.
        SDL_GetGlobalMouseState(&desktopX, &desktopY);
        // Where the window is now, as the system reported it: that is what lies under
        // the pointer, even while a requested move is still on its way.
        SDL_GetWindowPosition(window_, &windowX, &windowY);
        raw.desktopX = desktopX;
        raw.desktopY = desktopY;
        raw.windowX = desktopX - windowX;
        raw.windowY = desktopY - windowY;
    }
    raw.pointerInside =
        raw.windowX >= 0 && raw.windowY >= 0 && raw.windowX < width_ && raw.windowY < height_;
    return raw;
}

void SdlBackend::releaseButtons() {
    if (buttonsHeld_ != 0) SDL_CaptureMouse(SDL_FALSE);
    buttonsHeld_ = 0;
}
