#pragma once

// X events turned into the raw input that the input rules take. Kept apart from the
// connection so that recorded or made-up events can be fed to it without a display.

#include "platform/core/input_rules.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

// What the backend makes of an event of its connection before input sees it: the server
// has read a picture put through shared memory (shmCompletion, -1 without), the window was
// placed, the keyboard changed, the window destroyed, nothing of ours, or input.
enum class X11EventUse { BandRead, Configured, KeyboardMapping, Destroyed, Ignored, Input };
X11EventUse useOfEvent(const XEvent& event, Window window, int shmCompletion);

// What the translation has to ask the server or tell it.
class X11Queries {
  public:
    virtual ~X11Queries() = default;
    // The keysym of a key without any shift state, in the current group.
    virtual KeySym unshiftedKeysym(const XKeyEvent& key) = 0;
    // Whether the server numbers its keys as evdev does (asked once).
    virtual bool evdevKeycodes() = 0;
    // Where the pointer is now, on the desktop and in the window.
    virtual void pointer(std::int32_t& desktopX, std::int32_t& desktopY, std::int32_t& windowX,
                         std::int32_t& windowY) = 0;
    // The window manager asks whether we still answer.
    virtual void answerPing(const XClientMessageEvent& ping) = 0;
};

struct X11Atoms {
    Atom wmProtocols = None, wmDeleteWindow = None, netWmPing = None;
};

class X11Input {
  public:
    void reset(std::int32_t width, std::int32_t height);
    // The server drops the release of an auto-repeated key (XkbSetDetectableAutoRepeat);
    // without that, each repeat comes as a release and a press at the same time.
    void setDetectableAutoRepeat(bool on) { detectableAutoRepeat_ = on; }
    // Feeds the raw input of events in order; the events are one read of the queue, so
    // an auto-repeat's release and press come together.
    void translate(const XEvent* events, std::size_t count, const X11Atoms& atoms,
                   X11Queries& queries, InputRules& rules);

  private:
    // A movement to a position at an event's time, which becomes the latest time.
    RawInput movement(Time time, int windowX, int windowY, int desktopX, int desktopY);
    void pointerAt(RawInput& raw, int windowX, int windowY, int desktopX, int desktopY) const;
    void fact(RawKind kind, InputRules& rules) const;
    void button(const XButtonEvent& event, InputRules& rules);
    void key(const XKeyEvent& event, RawKind kind, X11Queries& queries, InputRules& rules);
    void focusIn(X11Queries& queries, InputRules& rules);
    void focusOut(InputRules& rules);
    void clientMessage(const XClientMessageEvent& event, const X11Atoms& atoms, X11Queries& queries,
                       InputRules& rules);

    std::int32_t width_ = 0, height_ = 0;
    std::int32_t wheel_ = 0;
    std::uint32_t lastTimeMs_ = 0; // of the last event that had a time
    bool detectableAutoRepeat_ = false;
    bool focused_ = false;
};
