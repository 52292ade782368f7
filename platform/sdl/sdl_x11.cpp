// What the SDL backend takes from X itself, where SDL's window is an X window: the
// pointer's positions, the window's gravity, its moves and the wait for input. SDL's events carry
// the pointer's position in the window only, and the window's position that SDL keeps is set at
// once by a move we ask for, not when the window moves: while a drag moves the window, no
// position of SDL's tells where on the desktop an event happened. Its global pointer state
// is refreshed by device motion alone, so it misses warps. The pointer's core X events carry
// both positions of their own moment. Nor can SDL ask for a window's gravity.

#include "platform/sdl/sdl_backend.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/core/x_buttons.h"

#include <X11/Xutil.h>

#include <poll.h>

#include <utility>
#endif

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VORN_XINPUT2)
#include <X11/extensions/XInput2.h>
#endif

#if defined(SDL_VIDEO_DRIVER_X11)
// As the X11 backend's window: a position asked for and read back is the window's own corner
// (static gravity; twm, which tells no frame size, would put it below its title bar), and it
// is transient for the desktop, which tiling managers float at its one size (SDL makes it so
// itself only where the server knows no Motif hints).
void SdlBackend::describeX11Window() {
    XSizeHints size{};
    long supplied = 0;
    XGetWMNormalHints(xDisplay_, xWindow_, &size, &supplied);
    size.flags |= PWinGravity;
    size.win_gravity = StaticGravity;
    XSetWMNormalHints(xDisplay_, xWindow_, &size);
    XSetTransientForHint(xDisplay_, xWindow_, DefaultRootWindow(xDisplay_));
}

// Both positions of one moment, in one answer.
RawInput SdlBackend::xPointerNow(RawKind kind, std::uint32_t timeMs) const {
    Window root = 0, child = 0;
    int desktopX = 0, desktopY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(xDisplay_, xWindow_, &root, &child, &desktopX, &desktopY, &windowX, &windowY,
                      &buttons))
        return pointerAt(kind, timeMs, windowX, windowY, desktopX, desktopY);
    // On another screen: not inside, and no position on ours.
    RawInput raw;
    raw.kind = kind;
    raw.timeMs = timeMs;
    return raw;
}

// SDL's own move waits up to 100 ms for the manager to have moved the window, each step of
// a drag, and places the manager's frame rather than the window: a manager that moves no
// window on request (spectrwm) froze the game for 100 ms a step.
void SdlBackend::xMoveWindow(std::int32_t x, std::int32_t y) {
    XMoveWindow(xDisplay_, xWindow_, x, y);
    XFlush(xDisplay_);
}

// SDL's own wait sends the window a wakeup through the X server for every input that ends
// it, and reads again for it: waiting on the connection costs none of that.
void SdlBackend::waitOnX(std::int32_t timeoutMs) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    // Where the last pump read the connection to its end and nothing was sent since, Xlib
    // holds nothing unread and the socket alone can tell. Else XPending flushes, then reads
    // what has come: an event that the flush read would be missed by a look at the socket.
    const bool drained = std::exchange(drained_, false) && NextRequest(xDisplay_) == readUpTo_ &&
                         XQLength(xDisplay_) == 0;
    if (!drained && XPending(xDisplay_) > 0) return;
    pollfd connection{ConnectionNumber(xDisplay_), POLLIN, 0};
    poll(&connection, 1, timeoutMs < 0 ? -1 : timeoutMs);
}

// SDL's pump reads the connection to its end.
void SdlBackend::xPumped() {
    readUpTo_ = NextRequest(xDisplay_);
    drained_ = true;
}

// A movement tells which buttons are down; the rules end a press whose button is up.
void SdlBackend::movedTo(RawInput at, unsigned int buttonState, InputRules& rules) {
    at.buttonsDown = xButtonsDown(buttonState);
    rules.feed(at);
    followPress(rules);
}
#endif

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

bool takeCoreEvents(Display* display, Window window) {
    int opcode = 0, firstEvent = 0, firstError = 0;
    // Without the extension nobody can have taken them.
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError))
        return true;
    // A server without XInput2 answers with an error, which must not end the program; it
    // then reports no selection, and none can have been made.
    XSync(display, False);
    auto* previous = XSetErrorHandler(ignoreXError);
    const bool taken = clearPointerEventsOfXInput2(display, window);
    XSync(display, False);
    XSetErrorHandler(previous);
    return taken;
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
    if (xDisplay_ && xWindow_) pointerFromX_ = takeCoreEvents(xDisplay_, xWindow_);
#endif
    SDL_EventState(SDL_SYSWMEVENT, pointerFromX_ ? SDL_ENABLE : SDL_DISABLE);
}

// A crossing into the window is a movement to where it happened; the crossing out is not:
// the pointer is then outside, where the window sees no movement unless a button holds it.
void SdlBackend::handleSystemEvent(const SDL_SysWMmsg& message, InputRules& rules) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (message.subsystem != SDL_SYSWM_X11 || !pointerFromX_) return;
    const XEvent& x = message.msg.x11.event;
    if (x.xany.window != xWindow_) return;
    // Motion and crossing events hold the same fields.
    auto moved = [&](const auto& e) {
        movedTo(
            pointerAt(RawKind::PointerMove, std::uint32_t(e.time), e.x, e.y, e.x_root, e.y_root),
            e.state, rules);
    };
    switch (x.type) {
    case MotionNotify:
        moved(x.xmotion);
        break;
    case EnterNotify:
        moved(x.xcrossing);
        break;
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
