#pragma once

#include <cstdint>

// Glyphs of our 8 x 8 code page 437 font: 8 rows per character, top row first,
// bit 7 of a row is the leftmost pixel.
extern const std::uint8_t Font8x8[256][8];
