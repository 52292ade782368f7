#pragma once

// Wayland's input events turned into the raw input that the input rules take. Kept apart
// from the connection, so that made-up events can be fed to it without a compositor.

#include "platform/core/input_rules.h"
#include "platform/core/primitives.h"
#include "platform/wayland/xkb_keys.h"

#include <bitset>
#include <cstdint>
#include <vector>

// Linux's codes of the pointer buttons, as wl_pointer.button carries them.
inline constexpr std::uint32_t LinuxButtonLeft = 0x110, LinuxButtonRight = 0x111,
                               LinuxButtonMiddle = 0x112;

class WaylandInput {
  public:
    // A window of width x height device pixels has just opened.
    void reset(std::int32_t width, std::int32_t height);
    // The window is now width x height device pixels, surfaceScale of them to a pixel of
    // the surface.
    void resize(std::int32_t width, std::int32_t height, std::int32_t surfaceScale);

    // Pointer positions are surface-local, as the events carry them; the records get them
    // in device pixels.
    void pointerEnter(double x, double y);
    void pointerLeave();
    void pointerMotion(std::uint32_t timeMs, double x, double y);
    void pointerButton(std::uint32_t serial, std::uint32_t timeMs, std::uint32_t button,
                       bool pressed);
    // A vertical turn; discrete is the notches of a wheel (0 where the device has none).
    void pointerScroll(std::uint32_t timeMs, double value, std::int32_t discrete);

    XkbKeys& keys() { return keys_; }
    // nowMs: the steady clock in milliseconds, which the auto-repeat runs on.
    void key(std::uint32_t timeMs, std::uint32_t code, bool pressed, std::uint32_t nowMs);
    void keyboardLeave();
    // Keys a second and the wait before the first repeat, as the compositor asks.
    void repeatInfo(std::int32_t rate, std::int32_t delayMs);
    // The auto-repeats that are due by nowMs.
    void repeatsDue(std::uint32_t nowMs);
    // How long until the next auto-repeat is due, 0 when it is; -1 when none is coming.
    std::int32_t msUntilRepeat(std::uint32_t nowMs) const;

    // The compositor's word on the window: active (it has the focus) or not; asked to close.
    void activated(bool on);
    void closeRequested();

    // Where a press drags the window, in device pixels (NoPixels for nowhere).
    void setDragArea(const PixelRect& area) { dragArea_ = area; }
    // Device pixels to a picture pixel, in which presses pair into double clicks.
    void setPictureScale(std::int32_t s) { pictureScale_ = s >= 1 ? s : 1; }
    // A press in the drag area, of any button, moves the window: the serial of that press,
    // once, for the compositor's own move, asked for at once so that the window follows the
    // pointer's whole path. The press's release then goes to the compositor, which tells it
    // by taking the pointer from us. The second press of a double click moves nothing: the
    // rules make it no press, so the frame starts no drag with it.
    bool takeMoveSerial(std::uint32_t& serial);

    bool pending() const { return !pending_.empty(); }
    // Hands what has come over, in order.
    void feed(InputRules& rules);

  private:
    RawInput at(RawKind kind, std::uint32_t timeMs) const;
    void pointerAt(double x, double y);

    std::vector<RawInput> pending_;
    XkbKeys keys_;
    std::int32_t width_ = 0, height_ = 0;
    std::int32_t surfaceScale_ = 1;
    double surfaceX_ = 0, surfaceY_ = 0; // where the pointer is on the surface
    std::int32_t pointerX_ = 0, pointerY_ = 0;
    bool pointerInside_ = false; // the pointer is ours (between enter and leave)
    bool active_ = false;
    PixelRect dragArea_ = NoPixels;
    std::uint32_t moveSerial_ = 0;
    bool moveDue_ = false;        // a press in the drag area whose move is not yet asked for
    DoubleClickRule doubleClick_; // the rules' pairing, known at the press
    std::int32_t pictureScale_ = 1;
    std::int32_t wheel_ = 0;
    std::uint32_t lastTimeMs_ = 0;

    std::bitset<256> keysDown_; // by Linux code
    std::int32_t repeatIntervalMs_ = 40, repeatDelayMs_ = 400;
    bool repeating_ = false;
    std::uint32_t repeatCode_ = 0;
    KeyFacts repeatKey_;
    std::uint32_t nextRepeatMs_ = 0;
};
