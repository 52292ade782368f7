#pragma once

// A small button with an icon over a vertical alpha gradient that flips between off (0)
// and on (1) on every mouse-button release over it.

#include "platform/platform.h"

#include <cstdint>

// An icon offset given as this value centres the icon on that axis.
inline constexpr std::int32_t CentreOffset = -333333;

struct ToggleButton {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t iconX = 0;
    std::int32_t iconY = 0;
    std::int32_t iconWidth = 0;
    std::int32_t iconHeight = 0;
    Colour colour = 0;
    std::uint8_t hideBackdrop = 0;
    Colour backdropColour = 0x00F0F0F0;
    Image faceImage = nullptr; // owned
    Image icon = nullptr;      // not owned
    std::int32_t pointerX = 0;
    std::int32_t pointerY = 0;
    std::int32_t state = 0;
    std::uint8_t splitRed = 0;
    std::uint8_t splitGreen = 0;
    std::uint8_t splitBlue = 0;
    std::uint8_t alphaBase = 255;

    void create(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Image icon,
                Colour colour, std::int32_t iconX, std::int32_t iconY, std::uint8_t hideBackdrop);
    void renderOffLook();
    void renderOnLook();
    void renderFace();
    // Puts the button on the work page.
    void drawButton();
    // 1 when this event toggled the button, else 0.
    std::int32_t handleButtonEvent(const InputEvent& event);
    std::int32_t getState() const { return state; }

    // Offsets stay as they are, so an icon of another size sits at the old offsets.
    void setIcon(Image newIcon, std::int32_t destroyOld);
    void setBackdropColour(Colour newColour);
    void setColour(Colour newColour);
    void setPosition(std::int32_t newX, std::int32_t newY);
    // Ignored when either side is 0.
    void setSize(std::int32_t newWidth, std::int32_t newHeight);
    // Releases the face; the icon belongs to the caller.
    void destroyButton();
};
