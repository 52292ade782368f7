#pragma once

// The window's pointer on Wayland, where a client that sets none gets whatever the
// pointer showed before: the plain arrow, drawn by us (a theme's would cost its library
// and every cursor of the theme in memory).

#include "platform/core/colour.h"

#include <cstdint>

inline constexpr std::int32_t ArrowWidth = 12, ArrowHeight = 19; // its tip, the hot spot, at (0, 0)

// The arrow at scale s into to, ArrowWidth * s x ArrowHeight * s premultiplied ARGB pixels:
// a black outline, white inside, transparent around.
void drawArrow(Colour* to, std::int32_t s);
