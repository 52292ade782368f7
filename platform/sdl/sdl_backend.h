#pragma once

// The SDL2 backend's own state; nothing outside platform/sdl includes this.

#include "platform/backend.h"
#include "platform/core/beep_player.h"
#include "platform/core/move_requests.h"
#include "platform/core/present_timing.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <memory>
#include <vector>

class SdlBackend final : public Backend {
  public:
    bool openWindow(std::int32_t width, std::int32_t height) override;
    void show(const Colour* pixels, std::int32_t width, std::int32_t height,
              const PixelRect& area) override;
    bool readShownPicture(Colour* to, std::int32_t width, std::int32_t height) const override;
    bool pumpInput(InputRules& rules) override;
    void sleepMs(std::int32_t ms) override;
    void waitForInput(std::int32_t timeoutMs) override;
    void beep() override;
    [[noreturn]] void exitProgram(std::int32_t status) override;
    void windowPosition(std::int32_t& x, std::int32_t& y) override;
    void moveWindow(std::int32_t x, std::int32_t y) override;
    void minimize() override;
    void setIcon(const ImageData& icon) override;

  private:
    // Input (sdl_input.cpp).
    bool handleEvent(const SDL_Event& event, InputRules& rules);
    bool handleWindowEvent(const SDL_WindowEvent& event, InputRules& rules);
    void handleButton(bool down, std::int32_t code, RawInput at, InputRules& rules);
    void handleKey(const SDL_KeyboardEvent& event, InputRules& rules);
    void handleSystemEvent(const SDL_SysWMmsg& message, InputRules& rules);
    RawInput pointerAt(RawKind kind, std::uint32_t timeMs, std::int32_t windowX,
                       std::int32_t windowY, std::int32_t desktopX, std::int32_t desktopY) const;
    RawInput pointerInWindow(RawKind kind, std::uint32_t timeMs, std::int32_t windowX,
                             std::int32_t windowY) const;
    RawInput pointerNow(RawKind kind, std::uint32_t timeMs) const;
    void takeCorePointerEvents();
#if defined(SDL_VIDEO_DRIVER_X11)
    // Where SDL's window is an X window (sdl_x11.cpp).
    void describeX11Window();
    RawInput xPointerNow(RawKind kind, std::uint32_t timeMs) const;
    void xMoveWindow(std::int32_t x, std::int32_t y);
    void waitOnX(std::int32_t timeoutMs);
    void xPumped();
    void movedTo(RawInput at, unsigned int buttonState, InputRules& rules);
#endif
    void followPress(const InputRules& rules);

    // Sound (sdl_beep.cpp). SDL_Quit, but for the audio while the beep's thread holds it.
    void quitSdl();

    void applyIcon();

    PresentTiming timing_;

    SDL_Window* window_ = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* xDisplay_ = nullptr; // the window's X connection, where it has one
    Window xWindow_ = 0;
    // Since the last wait the connection was read to its end, when the next request was
    // readUpTo_.
    bool drained_ = false;
    unsigned long readUpTo_ = 0;
#endif
    // The pointer comes from the X events themselves, which carry its desktop and window
    // position of their own moment; else from SDL's events.
    bool pointerFromX_ = false;
    SDL_Cursor* cursor_ = nullptr;
    std::int32_t width_ = 0, height_ = 0;
    // The surface last shown, which holds the picture; null once a resize may free it.
    SDL_Surface* shownSurface_ = nullptr;
    // The window lost its picture: the next show sends every row.
    bool pictureLost_ = true;
    // Not mapped yet: on X11 the window shows at the first present.
    bool hidden_ = false;
    // Events are pumped once after each sleep or wait (pumpInput).
    bool mayPump_ = true;
    MoveRequests moves_;
    const ImageData* icon_ = nullptr;

    bool captured_ = false; // the pointer kept for a press
    std::int32_t wheel_ = 0;

    std::unique_ptr<BeepPlayer> beep_; // made at the first beep
};
