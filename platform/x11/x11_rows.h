#pragma once

#include "platform/core/colour.h"

#include <cstddef>
#include <cstdint>

// A 64-bit fingerprint of a row of pixels, for telling which rows of a picture changed
// without keeping the picture. Four lanes take every fourth word (two pixels); each step
// and the final mix are one-to-one in the word and in the lane, so a change within one
// lane always changes the fingerprint; changes spread over lanes go unseen only with a
// chance of about 2^-64.
std::uint64_t rowFingerprint(const Colour* row, std::size_t count);

// The pixel of 0xAARRGGBB in a visual of the given masks, and back (alpha comes back 0xFF).
unsigned long visualPixel(Colour colour, unsigned long redMask, unsigned long greenMask,
                          unsigned long blueMask);
Colour colourOfPixel(unsigned long pixel, unsigned long redMask, unsigned long greenMask,
                     unsigned long blueMask);
