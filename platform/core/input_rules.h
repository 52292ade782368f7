#pragma once

#include "platform/core/events.h"
#include "platform/core/scale.h"

#include <cstdint>

// What a backend reports of its window, before any of our rules apply.
enum class RawKind {
    PointerMove,  // desktop and window position of the pointer; buttonsDown where known
    ButtonDown,   // code: ButtonLeft, ButtonRight or ButtonMiddle; the pointer's positions
    ButtonUp,     // code: the button; pointerInside
    Wheel,        // code: the new wheel position
    KeyDown,      // code: PC set-1 scancode; character; repeat set for auto-repeat
    KeyUp,        // code: scancode; character
    PointerLeave, // the pointer left the client area
    FocusGained,  // the window became active; pointerInside tells where the pointer is
    FocusLost,    // the window lost activation
    CloseRequest, // the system asked the window to close
    CaptureLost,  // the pointer was taken from us (another program's capture): the releases
                  // of buttons held go elsewhere. pointerInside tells where the pointer is
    WindowHidden, // the window was unmapped, minimized or destroyed: the system ends a press
};

struct RawInput {
    RawKind kind = RawKind::PointerMove;
    std::uint32_t timeMs = 0; // milliseconds on any steady clock
    std::int32_t desktopX = 0, desktopY = 0;
    std::int32_t windowX = 0, windowY = 0; // may be outside the window while captured
    std::int32_t code = 0;
    std::int32_t character = 0;
    bool repeat = false;
    bool pointerInside = false;
    // Of a PointerMove: the buttons the system says are down (codes or-ed), -1 where it
    // does not say.
    std::int32_t buttonsDown = -1;
};

// A second press of the same button within this time (inclusive) and distance (inclusive,
// per axis, from the first press) is a double click; the press after it starts a new pair.
// These are Windows' defaults; a system with settings of its own gives them instead.
inline constexpr std::uint32_t DoubleClickTimeMs = 500;
inline constexpr std::int32_t DoubleClickDistance = 2; // desktop pixels

struct DoubleClickLimits {
    std::uint32_t timeMs = DoubleClickTimeMs;
    std::int32_t distanceX = DoubleClickDistance, distanceY = DoubleClickDistance;
};

// The pairing of presses into double clicks, by the limits above: for the rules below, and
// for a backend that must know at a press, before the rules see it, whether it will be the
// second of a pair.
class DoubleClickRule {
  public:
    void setLimits(const DoubleClickLimits& limits) { limits_ = limits; }
    // A press of button at desktop position (x, y) in picture pixels: true where it is the
    // second of a pair.
    bool secondPress(std::int32_t button, std::uint32_t timeMs, std::int32_t x, std::int32_t y);
    // The next press starts a new pair.
    void forget() { button_ = 0; }

  private:
    DoubleClickLimits limits_;
    std::int32_t button_ = 0; // of the last press; 0 when the next press cannot complete a pair
    std::uint32_t timeMs_ = 0;
    std::int32_t x_ = 0, y_ = 0;
};

inline constexpr std::int32_t ScancodeEscape = 1;
inline constexpr std::int32_t ScancodeAlt = 56;
inline constexpr std::int32_t ScancodeF10 = 68;

// Turns raw input into the game's events and keeps the key state. Every backend feeds it.
// A press is placed at the desktop position of the latest PointerMove. Movement is not
// reported while the window is inactive, so after that a press first gives the movement to
// its own position (an enter, then a move, where the pointer is not known inside): a press
// that activates the window acts where it happens, not where the pointer last moved. Alt and
// F10 give no key events, but their key state is kept like any other key's. A button held when the
// capture or the focus is lost, when the window is hidden, or that a movement says is up, is
// released then: its real release goes to another window. While a button is held the
// pointer has not left (the system keeps it for us); a leave comes when the last button is
// released outside the window.
// While a button is held, movements not yet taken from the queue merge into one (the latest
// position, the movements added up), so that a drag follows a fast pointer exactly however
// few events a frame takes; without one each movement stays an event of its own.
// Escape reads as down at the first look after any press of it, so that a tap whose press
// and release both come between two looks still ends the program.
class InputRules {
  public:
    explicit InputRules(EventQueue& queue) : queue_(queue) {}

    // raw's positions are device pixels; they become picture pixels (setDeviceScale) before
    // any rule sees them.
    void feed(const RawInput& device);
    // The scale of the window and its position's remainder (see DeviceScale), as the backend
    // keeps them; s = 1 until set. reset leaves it.
    void setDeviceScale(const DeviceScale& scale);
    // A look at the key state. False for scancodes outside 0 to 127.
    bool isKeyDown(std::int32_t scancode);
    // Back to the state of a window that has just opened; the limits stay.
    void reset();
    // The system's own double-click limits, which its user may change at any time.
    void setDoubleClickLimits(const DoubleClickLimits& limits) { doubleClick_.setLimits(limits); }
    // Whether a button is held: the backend keeps the pointer for us meanwhile.
    bool buttonHeld() const { return buttonsHeld_ != 0; }

  private:
    // raw is device in picture pixels.
    bool moveReference(const RawInput& raw, const RawInput& device, std::int64_t& dx,
                       std::int64_t& dy);
    void pointerMove(const RawInput& raw, const RawInput& device);
    void movementToPress(const RawInput& raw, const RawInput& device);
    void focusGained(const RawInput& raw);
    void focusLost();
    void pointerLeave();
    void buttonDown(const RawInput& raw, const RawInput& device);
    void buttonUp(const RawInput& raw);
    void captureLost(const RawInput& raw);
    void releaseHeldButtons();
    void keyDown(const RawInput& raw);
    void keyUp(const RawInput& raw);
    void pushMove(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy);
    void push(std::int32_t kind, std::int32_t x = 0, std::int32_t y = 0, std::int32_t dx = 0,
              std::int32_t dy = 0);

    EventQueue& queue_;
    bool active_ = true;
    bool haveReference_ = false;
    bool pointerInside_ = false;
    std::int32_t lastDesktopX_ = 0, lastDesktopY_ = 0;         // the reference, in picture pixels
    std::int32_t referenceDeviceX_ = 0, referenceDeviceY_ = 0; // and in device pixels
    std::int32_t lastWindowX_ = 0, lastWindowY_ = 0; // of the last movement or enter reported
    std::int32_t buttonsHeld_ = 0;                   // button codes, or-ed
    bool movementUnreported_ = false;                // inactive since the last MouseMove
    DoubleClickRule doubleClick_;
    DeviceScale scale_;
    bool keys_[128] = {};
    bool escapeSinceLook_ = false; // pressed since the last look at it
};

// PC set-1 scancode (extended keys without their E0 prefix) for a USB HID keyboard usage
// code, as SDL reports them; 0 for keys we do not map.
std::int32_t pcScancodeFromUsb(std::int32_t usage);
