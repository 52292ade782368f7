#pragma once

// The window's pointer on Wayland, where a client that sets none gets whatever the pointer
// showed before: the arrow of the user's cursor theme, else a plain arrow of ours.

#include "platform/core/colour.h"

#include <cstdint>

// The theme to ask libwayland-cursor for at an output scale: its name (nullptr for the
// default theme) and its size in device pixels.
struct CursorTheme {
    const char* name = nullptr;
    std::int32_t size = 24;
};

// From XCURSOR_THEME and XCURSOR_SIZE (either may be nullptr); a size that is not a whole
// number from 1 to 256 is the usual 24.
CursorTheme cursorTheme(const char* theme, const char* size, std::int32_t scale);

// The buffer scale of a theme's image at an output scale: the image's sides must be whole
// numbers of surface pixels, so an image that is not is shown at 1.
std::int32_t cursorBufferScale(std::int32_t width, std::int32_t height, std::int32_t scale);

inline constexpr std::int32_t ArrowWidth = 12, ArrowHeight = 19; // its tip, the hot spot, at (0, 0)

// Our arrow at scale s into to, ArrowWidth * s x ArrowHeight * s premultiplied ARGB pixels:
// a black outline, white inside, transparent around.
void drawArrow(Colour* to, std::int32_t s);
