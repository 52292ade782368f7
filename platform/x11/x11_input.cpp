#include "platform/x11/x11_input.h"

#include "platform/core/x_buttons.h"
#include "platform/x11/x11_keys.h"

namespace {

// One notch of the wheel, in the units Windows counts; X reports notches as presses of
// buttons 4 (up, away from the user) and 5.
constexpr std::int32_t WheelNotch = 120;
constexpr unsigned WheelUp = Button4, WheelDown = Button5;

// Focus that moves to and from a grab (a window manager's key binding) or the pointer's
// window never left us.
bool realFocusChange(const XFocusChangeEvent& event) {
    return event.mode != NotifyGrab && event.mode != NotifyUngrab &&
           event.detail != NotifyPointer && event.detail != NotifyInferior;
}

bool sameKeyAgain(const XEvent& release, const XEvent& next) {
    return next.type == KeyPress && next.xkey.keycode == release.xkey.keycode &&
           next.xkey.time == release.xkey.time;
}

} // namespace

X11EventUse useOfEvent(const XEvent& event, Window window, int shmCompletion) {
    if (shmCompletion >= 0 && event.type == shmCompletion) return X11EventUse::BandRead;
    switch (event.type) {
    case ConfigureNotify:
        return event.xconfigure.window == window ? X11EventUse::Configured : X11EventUse::Ignored;
    case MappingNotify:
        return X11EventUse::KeyboardMapping;
    case Expose:
    case GraphicsExpose:
    case NoExpose:
    case MapNotify:
    case ReparentNotify:
        return X11EventUse::Ignored;
    case UnmapNotify:
        // Ours ends a press.
        return event.xunmap.window == window ? X11EventUse::Input : X11EventUse::Ignored;
    case DestroyNotify:
        return event.xdestroywindow.window == window ? X11EventUse::Destroyed
                                                     : X11EventUse::Ignored;
    default:
        return X11EventUse::Input;
    }
}

void X11Input::reset(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
    wheel_ = 0;
    lastTimeMs_ = 0;
    focused_ = false;
}

void X11Input::translate(const XEvent* events, std::size_t count, const X11Atoms& atoms,
                         X11Queries& queries, InputRules& rules) {
    for (std::size_t i = 0; i < count; ++i) {
        const XEvent& event = events[i];
        switch (event.type) {
        case MotionNotify: {
            const XMotionEvent& m = event.xmotion;
            RawInput raw = movement(m.time, m.x, m.y, m.x_root, m.y_root);
            raw.buttonsDown = xButtonsDown(m.state);
            rules.feed(raw);
            break;
        }
        case ButtonPress:
        case ButtonRelease:
            button(event.xbutton, rules);
            break;
        case EnterNotify: {
            // Entering is a movement to where the pointer entered.
            const XCrossingEvent& c = event.xcrossing;
            rules.feed(movement(c.time, c.x, c.y, c.x_root, c.y_root));
            break;
        }
        case LeaveNotify:
            lastTimeMs_ = std::uint32_t(event.xcrossing.time);
            // When another client grabs the pointer (a window manager's grab of the button,
            // replayed to us as the press) it has not left: it stays where it was.
            if (event.xcrossing.mode != NotifyGrab) fact(RawKind::PointerLeave, rules);
            break;
        case KeyPress:
            key(event.xkey, RawKind::KeyDown, queries, rules);
            break;
        case KeyRelease:
            if (!detectableAutoRepeat_ && i + 1 < count && sameKeyAgain(event, events[i + 1])) {
                // The release of a repeat is dropped: its press finds the key down.
                key(events[i + 1].xkey, RawKind::KeyDown, queries, rules);
                ++i;
                break;
            }
            key(event.xkey, RawKind::KeyUp, queries, rules);
            break;
        case FocusIn:
            if (realFocusChange(event.xfocus) && !focused_) focusIn(queries, rules);
            break;
        case FocusOut:
            if (realFocusChange(event.xfocus) && focused_) focusOut(rules);
            break;
        case ClientMessage:
            clientMessage(event.xclient, atoms, queries, rules);
            break;
        case UnmapNotify:
            // The server ends the grab of a press when its window goes.
            fact(RawKind::WindowHidden, rules);
            break;
        default:
            break;
        }
    }
}

RawInput X11Input::movement(Time time, int windowX, int windowY, int desktopX, int desktopY) {
    lastTimeMs_ = std::uint32_t(time);
    RawInput raw;
    raw.kind = RawKind::PointerMove;
    raw.timeMs = lastTimeMs_;
    pointerAt(raw, windowX, windowY, desktopX, desktopY);
    return raw;
}

void X11Input::pointerAt(RawInput& raw, int windowX, int windowY, int desktopX,
                         int desktopY) const {
    raw.windowX = windowX;
    raw.windowY = windowY;
    raw.desktopX = desktopX;
    raw.desktopY = desktopY;
    raw.pointerInside = windowX >= 0 && windowY >= 0 && windowX < width_ && windowY < height_;
}

// A fact with nothing but its kind and the time of the last event.
void X11Input::fact(RawKind kind, InputRules& rules) const {
    RawInput raw;
    raw.kind = kind;
    raw.timeMs = lastTimeMs_;
    rules.feed(raw);
}

// X holds the pointer for us from a press until every button is up again.
void X11Input::button(const XButtonEvent& event, InputRules& rules) {
    lastTimeMs_ = std::uint32_t(event.time);
    const bool down = event.type == ButtonPress;
    if (event.button == WheelUp || event.button == WheelDown) {
        if (!down) return;
        wheel_ += event.button == WheelUp ? WheelNotch : -WheelNotch;
        RawInput raw;
        raw.kind = RawKind::Wheel;
        raw.timeMs = lastTimeMs_;
        raw.code = wheel_;
        rules.feed(raw);
        return;
    }
    const std::int32_t code = xButtonCode(event.button);
    if (code == 0) return;
    RawInput raw;
    raw.kind = RawKind::PointerMove;
    raw.timeMs = lastTimeMs_;
    pointerAt(raw, event.x, event.y, event.x_root, event.y_root);
    rules.feed(raw); // the press belongs where the pointer is, moved or not
    raw.kind = down ? RawKind::ButtonDown : RawKind::ButtonUp;
    raw.code = code;
    rules.feed(raw);
}

// A press of a key that is down already is a repeat to the rules.
void X11Input::key(const XKeyEvent& event, RawKind kind, X11Queries& queries, InputRules& rules) {
    lastTimeMs_ = std::uint32_t(event.time);
    const KeySym keysym = queries.unshiftedKeysym(event);
    RawInput raw;
    raw.kind = kind;
    raw.timeMs = lastTimeMs_;
    raw.code = pcScancodeOfKey(event.keycode, keysym, queries.evdevKeycodes());
    raw.character = keyCharacter(raw.code, std::uint32_t(keysym));
    rules.feed(raw);
}

// Focus events carry no pointer position: the pointer is asked for.
void X11Input::focusIn(X11Queries& queries, InputRules& rules) {
    focused_ = true;
    RawInput raw;
    raw.kind = RawKind::FocusGained;
    raw.timeMs = lastTimeMs_;
    std::int32_t desktopX = 0, desktopY = 0, windowX = 0, windowY = 0;
    queries.pointer(desktopX, desktopY, windowX, windowY);
    pointerAt(raw, windowX, windowY, desktopX, desktopY);
    rules.feed(raw);
}

void X11Input::focusOut(InputRules& rules) {
    focused_ = false;
    fact(RawKind::FocusLost, rules);
}

void X11Input::clientMessage(const XClientMessageEvent& event, const X11Atoms& atoms,
                             X11Queries& queries, InputRules& rules) {
    if (event.message_type != atoms.wmProtocols || event.format != 32) return;
    const Atom protocol = Atom(event.data.l[0]);
    if (protocol == atoms.wmDeleteWindow && protocol != None) {
        fact(RawKind::CloseRequest, rules); // only reported: the game decides when it ends
    } else if (protocol == atoms.netWmPing && protocol != None) {
        queries.answerPing(event);
    }
}
