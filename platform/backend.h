#pragma once

#include "platform/core/image.h"
#include "platform/core/input_rules.h"
#include "platform/core/primitives.h"

#include <cstdint>

// What only an operating system can do for the game's one window. Every rule (blending,
// pictures, which input becomes which event, whether a frame needs showing) lives in the
// core; a backend only carries pixels and raw input. Files live in the OS layer, not here.
class Backend {
  public:
    virtual ~Backend() = default;

    // Opens the window: a client area of width x height, no system border or title bar,
    // centred on the desktop, with the normal arrow pointer. True when it is open.
    virtual bool openWindow(std::int32_t width, std::int32_t height) = 0;
    // Shows width x height pixels (rows top first) in the window, without waiting for
    // vertical sync, and keeps them: the window's picture is the only copy of the visible
    // page while drawing goes to the other page. Outside area (within the picture, never
    // empty) they are what was shown last, so only area need go to the window; the first
    // show after openWindow gives the whole picture.
    virtual void show(const Colour* pixels, std::int32_t width, std::int32_t height,
                      const PixelRect& area) = 0;
    // Whether the window keeps the picture last shown, width x height as shown, and can give
    // it back (so that page 0 need keep no copy of it); with to, copies it there.
    virtual bool readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const = 0;
    // Whether readShownPicture takes the picture from our own memory, at little cost, with
    // its red, green and blue exact: the work page may then leave its pixels to the window
    // while the game waits for input, and the wait has a moment when the game is idle.
    virtual bool keepsExactPicture() const { return false; }
    // The game has waited a while for input: memory that only drawing needs may go back.
    virtual void giveBackIdleMemory() {}
    // Hands every pending raw input to rules, without waiting. Returns true when the
    // window's picture was lost (exposed, shown, restored) and must be shown again.
    virtual bool pumpInput(InputRules& rules) = 0;
    virtual void sleepMs(std::int32_t ms) = 0;
    // Waits until raw input is pending or the picture was lost, at most timeoutMs
    // (forever when negative). Pending input stays for the next pumpInput.
    virtual void waitForInput(std::int32_t timeoutMs) = 0;
    // 1000 Hz for 250 ms; returns when the tone has ended (after 250 ms without sound).
    virtual void beep() = 0;
    // Ends the process with status; the window closes, module-level objects are destroyed.
    [[noreturn]] virtual void exitProgram(std::int32_t status) = 0;
    // Desktop position of the window's top-left corner.
    virtual void windowPosition(std::int32_t& x, std::int32_t& y) = 0;
    virtual void moveWindow(std::int32_t x, std::int32_t y) = 0;
    // Where a press drags the window, in picture pixels: for a system that moves windows
    // itself from a press; the others keep the drag by moveWindow.
    virtual void setDragArea(const PixelRect&) {}
    virtual void minimize() = 0;
    // The window's icon, from a picture the caller keeps alive while it is set.
    virtual void setIcon(const ImageData& icon) = 0;
    // The system's own handle of the window, where the system calls of the widgets take
    // it; null where our stand-ins serve them.
    virtual void* nativeHandle() { return nullptr; }

  protected:
    // readShownPicture for a picture kept in our memory (null for none), of keptWidth x keptHeight.
    static bool giveShownPicture(const Colour* kept, std::int32_t keptWidth,
                                 std::int32_t keptHeight, Colour* to, std::int32_t width,
                                 std::int32_t height);
};

// The backend that the platform services use. The program installs one before it opens
// the window; tests install the headless backend.
void installBackend(Backend* backend);
Backend* installedBackend();
// The backend of the system the program was built for.
Backend& systemBackend();
