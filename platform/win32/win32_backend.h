#pragma once

// The Win32 backend's own state; nothing outside platform/win32 includes this.

#include "platform/backend.h"
#include "platform/core/scale.h"

#include "platform/win32/lean_windows.h"

#include <cstdint>
#include <vector>

class Win32Backend final : public Backend {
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
    void* nativeHandle() override { return window_; }

    // Window messages (win32_input.cpp); public for the window procedure. False leaves
    // the message to the system.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  private:
    void paint(HDC dc) const;
    // The monitor's DPI changed to dpi; suggested is where the system would put us.
    void dpiChanged(std::int32_t dpi, const RECT& suggested);
    // The steps of handleMessage (win32_input.cpp).
    void mouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void activationMessage(bool active);
    void paintMessage();
    void pointerMessage(RawKind kind, LPARAM lParam, std::int32_t code = 0);
    void buttonMessage(bool down, std::int32_t code, LPARAM lParam);
    void keyMessage(bool down, WPARAM wParam, LPARAM lParam);
    void releaseButtons();
    void add(const RawInput& raw) { pending_.push_back(raw); }

    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    // The window's size in device pixels, at scale_ times the picture's.
    std::int32_t width_ = 0, height_ = 0;
    std::int32_t pictureWidth_ = 0, pictureHeight_ = 0;
    DeviceScale scale_;
    // The last picture shown in device pixels, for repainting what the system lost.
    std::vector<Colour> picture_;
    // Raw input taken from messages, handed to the rules at the next pump; messages can
    // arrive while no pump runs (activation during creation).
    std::vector<RawInput> pending_;
    std::int32_t buttonsHeld_ = 0; // our button codes, or-ed: the capture kept for them
    std::int32_t wheel_ = 0;
    bool trackingLeave_ = false;
    bool timerRaised_ = false;
};
