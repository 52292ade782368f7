// SDL's events turned into the raw input that the input rules take. On X11 the pointer comes
// from the X events themselves: each tells where the pointer was, on the desktop and in the
// window, at its own moment. SDL's own global pointer state is never read: SDL refreshes it
// from device motion only, so a warp of the pointer would not show in it.

#include "platform/sdl/sdl_backend.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/x11/x11_input.h"
#endif

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VORN_XINPUT2)
#include <X11/extensions/XInput2.h>
#endif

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
    // events with PeepEvents does not pump again for each one. A pass asks for input several
    // times within microseconds: only the first time after a sleep or a wait pumps.
    if (std::exchange(mayPump_, false)) {
        SDL_PumpEvents();
#if defined(SDL_VIDEO_DRIVER_X11)
        // The pump reads the connection to its end.
        if (xDisplay_) readUpTo_ = NextRequest(xDisplay_);
        drained_ = xDisplay_ != nullptr;
#endif
    }
    bool pictureLost = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        pictureLost |= handleEvent(event, rules);
    return pictureLost;
}

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VORN_XINPUT2)
namespace {

int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The pointer's events of XInput2: selected on a window, they take the place of the core
// events there.
constexpr int PointerEventsOfXInput2[] = {XI_ButtonPress, XI_ButtonRelease, XI_Motion,
                                          XI_Enter,       XI_Leave,         XI_TouchBegin,
                                          XI_TouchUpdate, XI_TouchEnd};

// Clears them from every selection on the window; true when none is left.
bool clearPointerEventsOfXInput2(Display* display, Window window) {
    int count = 0;
    XIEventMask* masks = XIGetSelectedEvents(display, window, &count);
    bool left = false;
    for (int i = 0; i < count; ++i) {
        for (int type : PointerEventsOfXInput2) {
            if (type >= masks[i].mask_len * 8) continue;
            XIClearMask(masks[i].mask, type);
        }
    }
    if (masks && count > 0) XISelectEvents(display, window, masks, count);
    if (masks) XFree(masks);
    masks = XIGetSelectedEvents(display, window, &count);
    for (int i = 0; i < count; ++i) {
        for (int type : PointerEventsOfXInput2)
            left |= type < masks[i].mask_len * 8 && XIMaskIsSet(masks[i].mask, type);
    }
    if (masks) XFree(masks);
    return !left;
}

} // namespace
#endif

// SDL selects XInput2's pointer motion on its windows (and touch, to tell touches from the
// pointer); the server then sends no core motion to the window, and SDL makes its motion
// events from XInput2 events that it frees before we can read them. We take the core events
// back, which give every motion with its desktop and window position, warps and touches
// included. Where that cannot be done, SDL's own events are the source.
void SdlBackend::takeCorePointerEvents() {
    pointerFromX_ = false;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(VORN_XINPUT2)
    if (!xDisplay_ || !xWindow_) return;
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (!XQueryExtension(xDisplay_, "XInputExtension", &opcode, &firstEvent, &firstError)) {
        pointerFromX_ = true; // nobody can have taken the core events
        return;
    }
    // A server without XInput2 answers with an error, which must not end the program; it
    // then reports no selection, and none can have been made.
    XSync(xDisplay_, False);
    auto* previous = XSetErrorHandler(ignoreXError);
    pointerFromX_ = clearPointerEventsOfXInput2(xDisplay_, xWindow_);
    XSync(xDisplay_, False);
    XSetErrorHandler(previous);
#endif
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

// A crossing into the window is a movement to where it happened; the crossing out is not:
// the pointer is then outside, where the window sees no movement unless a button holds it.
void SdlBackend::handleSystemEvent(const SDL_SysWMmsg& message, InputRules& rules) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = message.msg.x11.event;
    if (x.xany.window != xWindow_) return;
    if (x.type == ConfigureNotify) {
        if (x.xconfigure.window == xWindow_) configured(x.xconfigure);
        return;
    }
    if (!pointerFromX_) return;
    switch (x.type) {
    case MotionNotify: {
        const XMotionEvent& m = x.xmotion;
        movedTo(
            pointerAt(RawKind::PointerMove, std::uint32_t(m.time), m.x, m.y, m.x_root, m.y_root),
            m.state, rules);
        break;
    }
    case EnterNotify: {
        const XCrossingEvent& c = x.xcrossing;
        movedTo(
            pointerAt(RawKind::PointerMove, std::uint32_t(c.time), c.x, c.y, c.x_root, c.y_root),
            c.state, rules);
        break;
    }
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& b = x.xbutton;
        // Buttons 4 to 7 are the wheels, which come through SDL's wheel events.
        const std::int32_t code = xButtonCode(b.button);
        if (code == 0) break;
        handleButton(
            x.type == ButtonPress, code,
            pointerAt(RawKind::PointerMove, std::uint32_t(b.time), b.x, b.y, b.x_root, b.y_root),
            rules);
        break;
    }
    default:
        break;
    }
#else
    (void)message;
    (void)rules;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
// A movement tells which buttons are down; the rules end a press whose button is up.
void SdlBackend::movedTo(RawInput at, unsigned int buttonState, InputRules& rules) {
    at.buttonsDown = buttonsOf(buttonState);
    rules.feed(at);
    followPress(rules);
}
#endif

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
#if defined(SDL_VIDEO_DRIVER_X11)
        if (xDisplay_) return false; // from the X events themselves (configured)
#endif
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
    raw.character = keyCharacter(event.keysym.sym);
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
    if (xDisplay_ && xWindow_) {
        Window root = 0, child = 0;
        int desktopX = 0, desktopY = 0, windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        if (XQueryPointer(xDisplay_, xWindow_, &root, &child, &desktopX, &desktopY, &windowX,
                          &windowY, &buttons))
            return pointerAt(kind, timeMs, windowX, windowY, desktopX, desktopY);
        // On another screen: not inside, and no position on ours.
        RawInput raw;
        raw.kind = kind;
        raw.timeMs = timeMs;
        return raw;
    }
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
