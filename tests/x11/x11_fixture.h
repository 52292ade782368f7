/*
 * Makes up X events and a server to answer for them, so that tests can run the translation of X
 * input without a display. A test builds XEvents with the helpers, hands them to Translation::feed
 * and compares the InputEvents that come out, often by kind alone. One Translation keeps the state
 * of translator, rules and server from one feed to the next. The game's constants must be taken
 * before X's headers come in, so the order of the includes matters.
 */
#pragma once

// The game's event kinds under names of their own: X's headers define KeyPress and its
// kin as macros.
#include "platform/core/events.h"

namespace game {
constexpr int KeyDown = KeyPress, KeyUp = KeyRelease, KeyAgain = KeyRepeat, Move = MouseMove,
              Press = ButtonPress, Release = ButtonRelease, Double = DoubleClick, Wheel = WheelTurn,
              Enter = MouseEnter, Leave = MouseLeave, Gained = FocusGained, Lost = FocusLost,
              Close = CloseRequest;
} // namespace game

#include "platform/x11/x11_input.h"

#include <X11/keysym.h>

#include <map>
#include <vector>

// The server's side of the translation, made up.
struct FakeServer : X11Queries {
    std::map<unsigned, KeySym> keymap;
    bool evdev = true;
    std::int32_t desktopX = 0, desktopY = 0, windowX = 0, windowY = 0;
    // Counts the calls of pointer(), so a test can prove that positions came from the events and
    // not from a query.
    int pointerQueries = 0;
    std::vector<XClientMessageEvent> pings;

    KeySym unshiftedKeysym(const XKeyEvent& key) override {
        auto found = keymap.find(key.keycode);
        return found == keymap.end() ? NoSymbol : found->second;
    }
    bool evdevKeycodes() override { return evdev; }
    void pointer(std::int32_t& dx, std::int32_t& dy, std::int32_t& wx, std::int32_t& wy) override {
        ++pointerQueries;
        dx = desktopX;
        dy = desktopY;
        wx = windowX;
        wy = windowY;
    }
    void answerPing(const XClientMessageEvent& ping) override { pings.push_back(ping); }
};

// Events as a server sends them to a window at (WinX, WinY) on the desktop.
constexpr int WinX = 316, WinY = 256, WinW = 648, WinH = 511;

// state: the buttons down during the movement (Button1Mask...).
inline XEvent motionAt(Time time, int x, int y, unsigned state = 0) {
    XEvent e{};
    e.xmotion.type = MotionNotify;
    e.xmotion.state = state;
    e.xmotion.time = time;
    e.xmotion.x = x;
    e.xmotion.y = y;
    // Root coordinates are the window's plus its corner: (100, 100) here is (416, 356) on the
    // desktop. Points outside the window, even negative ones, work the same way.
    e.xmotion.x_root = WinX + x;
    e.xmotion.y_root = WinY + y;
    return e;
}

inline XEvent buttonAt(int type, unsigned button, Time time, int x, int y) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.button = button;
    e.xbutton.time = time;
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.x_root = WinX + x;
    e.xbutton.y_root = WinY + y;
    return e;
}

inline XEvent crossingAt(int type, int mode, Time time, int x, int y) {
    XEvent e{};
    e.xcrossing.type = type;
    e.xcrossing.mode = mode;
    e.xcrossing.detail = NotifyAncestor;
    e.xcrossing.time = time;
    e.xcrossing.x = x;
    e.xcrossing.y = y;
    e.xcrossing.x_root = WinX + x;
    e.xcrossing.y_root = WinY + y;
    return e;
}

inline XEvent keyEvent(int type, unsigned keycode, Time time) {
    XEvent e{};
    e.xkey.type = type;
    e.xkey.keycode = keycode;
    e.xkey.time = time;
    return e;
}

inline XEvent focusEvent(int type, int mode, int detail = NotifyNonlinear) {
    XEvent e{};
    e.xfocus.type = type;
    e.xfocus.mode = mode;
    e.xfocus.detail = detail;
    return e;
}

inline XEvent protocolMessage(Atom protocols, Atom protocol) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(protocol);
    // An arbitrary mark: the ping test looks for it in the recorded message to see that the data
    // came through.
    e.xclient.data.l[1] = 1234;
    return e;
}

// The translation and the rules behind it, with what came out.
struct Translation {
    FakeServer server;
    X11Atoms atoms{101, 102, 103};
    X11Input input;
    EventQueue queue;
    // Puts its events into the queue above, which is declared first so that it is constructed
    // before the rules and destroyed after them.
    InputRules rules{queue};

    Translation() { input.reset(WinW, WinH); }

    // The whole batch goes through one translate call, so events that must be seen together, such
    // as the release and press of an auto-repeat, belong in one feed. The queue is emptied
    // afterwards, so the next call returns only its own events.
    std::vector<InputEvent> feed(const std::vector<XEvent>& events) {
        input.translate(events.data(), events.size(), atoms, server, rules);
        std::vector<InputEvent> out;
        for (InputEvent e; queue.pop(e);) out.push_back(e);
        return out;
    }
};

inline std::vector<int> kindsOf(const std::vector<InputEvent>& events) {
    std::vector<int> kinds;
    for (const InputEvent& e : events) kinds.push_back(e.kind);
    return kinds;
}
