#pragma once

#include "platform/core/colour.h"
#include "platform/core/image.h"
#include "platform/core/put_modes_wide.h"

#include <algorithm>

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

// Two bytes 16 bits apart, each at most 511: those above 255 become 255.
inline Colour saturatePair(Colour pair) {
    const Colour over = pair & 0x01000100;
    return (pair | (over - (over >> 8))) & 0x00FF00FF;
}

// PutAdd on each byte: d + s * factor / 256 rounded down, kept within 0 to 255. Source pixels
// of the mask colour's red, green and blue are skipped by the row, not here.
inline Colour blendAdd(Colour s, Colour d, std::int64_t factor) {
    if (factor >= 0 && factor <= 256) { // two bytes at a time; no lane can carry into the next
        const Colour f = Colour(factor);
        const Colour rb = (d & 0x00FF00FF) + (((s & 0x00FF00FF) * f) >> 8 & 0x00FF00FF);
        const Colour ag = (d >> 8 & 0x00FF00FF) + (((s >> 8 & 0x00FF00FF) * f) >> 8 & 0x00FF00FF);
        return saturatePair(rb) | saturatePair(ag) << 8;
    }
    Colour out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::int64_t sum =
            std::int64_t(d >> shift & 0xFF) + (std::int64_t(s >> shift & 0xFF) * factor >> 8);
        out |= Colour(std::clamp<std::int64_t>(sum, 0, 255)) << shift;
    }
    return out;
}

// One row of count pixels of s laid over d. The wide forms do what they can; the plain rule
// takes the rest.
inline void putRow(Colour* d, const Colour* s, std::size_t count, PutMode mode,
                   std::int64_t factor) {
    switch (mode) {
    case PutOpaque:
        copyPixels(d, s, count);
        break;
    case PutAlpha:
        for (std::size_t i = alphaRowWide(d, s, count); i < count; ++i) {
            if (s[i] >> 24 == 0) continue; // alpha 0 leaves d as it is
            d[i] = blendAlpha(s[i], d[i]);
        }
        break;
    case PutAdd:
        for (std::size_t i = addRowWide(d, s, count, factor); i < count; ++i) {
            if ((s[i] & 0xFFFFFF) != (MaskColour & 0xFFFFFF)) d[i] = blendAdd(s[i], d[i], factor);
        }
        break;
    }
}
