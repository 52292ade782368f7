#include "platform/core/put_modes.h"

#include "platform/core/image.h"
#include "platform/core/put_modes_wide.h"

#include <algorithm>

namespace {

// Two bytes 16 bits apart, each at most 511: those above 255 become 255.
Colour saturatePair(Colour pair) {
    const Colour over = pair & 0x01000100;
    return (pair | (over - (over >> 8))) & 0x00FF00FF;
}

bool isMasked(Colour s) {
    return (s & 0xFFFFFF) == (MaskColour & 0xFFFFFF);
}

} // namespace

Colour blendAdd(Colour s, Colour d, std::int64_t factor) {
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

void putRow(Colour* d, const Colour* s, std::size_t count, PutMode mode, std::int64_t factor) {
    switch (mode) {
    case PutOpaque:
        copyPixels(d, s, count);
        break;
    case PutAlpha:
        // The wide form does what it can; the plain rule takes the rest.
        for (std::size_t i = alphaRowWide(d, s, count); i < count; ++i) {
            if (s[i] >> 24 == 0) continue; // alpha 0 leaves d as it is
            d[i] = blendAlpha(s[i], d[i]);
        }
        break;
    case PutAdd:
        for (std::size_t i = addRowWide(d, s, count, factor); i < count; ++i) {
            if (!isMasked(s[i])) d[i] = blendAdd(s[i], d[i], factor);
        }
        break;
    }
}
