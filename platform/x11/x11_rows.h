#pragma once

#include "platform/core/colour.h"

#include <cstddef>
#include <cstdint>

// A 64-bit fingerprint of a row of pixels, for telling which rows of a picture changed
// without keeping the picture. Four lanes take every fourth word (two pixels); each step
// and the final mix are one-to-one in the word and in the lane, so a change confined to one
// word always changes the fingerprint; a change of several words goes unseen only when the
// fingerprints collide, by chance about 2^-64 a row. That is the price of not keeping a
// copy of the shown picture.
std::uint64_t rowFingerprint(const Colour* row, std::size_t count);

// The pixel of 0xAARRGGBB in a visual of the given masks, and back (alpha comes back 0xFF).
unsigned long visualPixel(Colour colour, unsigned long redMask, unsigned long greenMask,
                          unsigned long blueMask);
Colour colourOfPixel(unsigned long pixel, unsigned long redMask, unsigned long greenMask,
                     unsigned long blueMask);
