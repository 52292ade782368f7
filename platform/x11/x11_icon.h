#pragma once

#include "platform/core/image.h"

#include <vector>

// A picture as the window manager reads _NET_WM_ICON: width, height, then each pixel as
// 0xAARRGGBB, rows top first. Xlib hands 32-bit properties over as longs, so each value
// takes a whole long, also where a long has 64 bits. Empty for a picture without pixels.
std::vector<unsigned long> netWmIcon(const ImageData& icon);
