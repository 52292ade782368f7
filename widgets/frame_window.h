#pragma once

// The window's own chrome: a borderless window with a drawn title bar (drag band,
// minimize and close buttons) and a 4-pixel border on the other three sides.

#include "layout/window_layout.h"
#include "platform/platform.h"
#include "platform/program_icon.h"

#include "platform/winapi.h"

#include <cstdint>

// What hitTest finds under the stored pointer.
inline constexpr std::int32_t HitNone = 0;
inline constexpr std::int32_t HitTitle = 100;
inline constexpr std::int32_t HitClose = 101;
inline constexpr std::int32_t HitMinimize = 102;

struct FrameWindow {
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    const char* title = nullptr; // not owned; the caller keeps the text alive
    std::int32_t titleLength = 0;
    Colour frameColour = 0x00E0E0E0;
    Colour barColour = 0;
    Colour titleTextColour = 0;
    Colour titleBackdropColour = 0;
    Colour minimizeGlyphColour = 0x00FF0000;
    Colour closeGlyphColour = 0x00FF0000;
    Colour hoverColour = 0x00FFFFFF;
    Colour buttonBoxColour = 0;
    Image titleImage = nullptr;
    Image bottomStripImage = nullptr;
    Image sideStripImage = nullptr;
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    std::int32_t windowPosX = 0;
    std::int32_t windowPosY = 0;
    std::uint8_t dragging = 0;
    std::uint8_t hideTitleBackdrop = 0;
    std::uint8_t hideTitleText = 0;
    std::uint8_t hideMinimize = 0;
    std::uint8_t hideClose = 0;
    std::uint8_t hoverMinimize = 0;
    std::uint8_t hoverClose = 0;
    std::uint8_t splitRed = 0;
    std::uint8_t splitGreen = 0;
    std::uint8_t splitBlue = 0;
    std::uint8_t alphaBase = 255;
    HICON iconHandle = nullptr;
    HWND windowHandle = nullptr;

    // Fills the record and opens the window.
    void create(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                const char* title, Colour barColour, Colour titleTextColour);
    void openWindow();
    void renderTitleBar();
    void splitColour(Colour colour);

    void setSize(std::int32_t newWidth, std::int32_t newHeight);
    void setBarColour(Colour colour);
    void setTitleTextColour(Colour colour);
    void setTitleBackdropColour(Colour colour);
    void setFrameColour(Colour colour);
    void setHoverColour(Colour colour);
    void setButtonBoxColour(Colour colour);
    void setCloseGlyphColour(Colour colour);
    void setMinimizeGlyphColour(Colour colour);
    void setHideClose(std::uint8_t hide);
    void setHideMinimize(std::uint8_t hide);
    void setHideTitleText(std::uint8_t hide);
    void setHideTitleBackdrop(std::uint8_t hide);
    void setTitle(const char* newTitle);

    // Releases the images and the icon; the window stays open.
    void destroyFrame();

    // Paints the chrome onto the work page.
    void drawFrame();
    std::int32_t hitTest() const;
    // The drag band of the title bar: where hitTest gives HitTitle.
    PixelRect dragBand() const;
    void handleFrameEvent(const InputEvent& event);
};
