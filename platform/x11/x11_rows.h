#pragma once

#include "platform/core/colour.h"

#include <cstddef>
#include <cstdint>

// The pixel of 0xAARRGGBB in a visual of the given masks, and back (alpha comes back 0xFF).
unsigned long visualPixel(Colour colour, unsigned long redMask, unsigned long greenMask,
                          unsigned long blueMask);
Colour colourOfPixel(unsigned long pixel, unsigned long redMask, unsigned long greenMask,
                     unsigned long blueMask);
