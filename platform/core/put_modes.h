#pragma once

#include "platform/core/colour.h"

#include <cstddef>
#include <cstdint>

// The three ways putImage lays a source pixel s over a destination pixel d, byte by byte.
enum PutMode : std::int32_t { PutOpaque, PutAlpha, PutAdd };

// PutAlpha on each byte: d + a * (s - d) / 256, the division rounding down. Since 256 * d is
// a whole multiple of 256, that is (d * (256 - a) + s * a) / 256, which is never negative and
// fits 16 bits, so red with blue and alpha with green are blended two at a time.
inline Colour blendAlpha(Colour s, Colour d) {
    const Colour a = s >> 24;
    const Colour keep = 256 - a;
    const Colour rb = ((d & 0x00FF00FF) * keep + (s & 0x00FF00FF) * a) >> 8 & 0x00FF00FF;
    const Colour ag = ((d >> 8 & 0x00FF00FF) * keep + (s >> 8 & 0x00FF00FF) * a) & 0xFF00FF00;
    return rb | ag;
}

// PutAdd on each byte: d + s * factor / 256 rounded down, kept within 0 to 255. Source pixels
// of the mask colour's red, green and blue are skipped by the row, not here.
Colour blendAdd(Colour s, Colour d, std::int64_t factor);

// One row of count pixels of s laid over d.
void putRow(Colour* d, const Colour* s, std::size_t count, PutMode mode, std::int64_t factor);
