#pragma once

// The window's pointer on Wayland, where a client that sets none gets whatever the pointer
// showed before: the arrow of the user's cursor theme, else a plain arrow of ours.

#include "platform/core/colour.h"
#include "platform/core/xcursor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The theme whose arrow to show at an output scale: its name (nullptr for the default
// theme) and its size in device pixels.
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

// The folders that hold cursor themes, as libXcursor looks for them: XCURSOR_PATH's, else the
// usual ones; "~" at the start of one is HOME.
std::vector<std::string> cursorFolders(const std::function<const char*(const char*)>& variable);

// The arrow of a theme (nullptr: "default") at a size: its left_ptr, else its default, each
// looked for in the theme and then in those it inherits. False where there is neither.
bool loadThemeArrow(const char* theme, std::int32_t size, const std::vector<std::string>& folders,
                    CursorImage& image);
