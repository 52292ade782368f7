#pragma once

// A deep drawing surface for the picture tool: premultiplied 16-bit channels, so that
// layers and soft edges blend without visible steps, and coverage masks that say how
// much of each pixel a shape covers.

#include "platform/core/image.h"

#include <cstdint>
#include <vector>

inline constexpr std::int32_t Full = 65535;

// A straight (not premultiplied) colour with 16-bit channels.
struct Tint {
    std::int32_t r = 0, g = 0, b = 0, a = Full;
};

Tint tint(Colour argb);
// The same colour with alpha 255.
Tint opaque(Colour rgb);
Tint withAlpha(Tint t, std::int32_t alpha8);
// t out of 256 of the way from a to b, alpha included.
Tint mixTint(Tint a, Tint b, std::int64_t t);
// Each channel scaled by k/256 (lighter above 256); alpha kept.
Tint shade(Tint t, std::int64_t k);

struct Px {
    std::int32_t r = 0, g = 0, b = 0, a = 0; // premultiplied
};

struct Canvas {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Px> pixels;

    Canvas(std::int32_t w, std::int32_t h) : width(w), height(h), pixels(std::size_t(w) * h) {}
    Px& at(std::int32_t x, std::int32_t y) { return pixels[std::size_t(y) * width + x]; }
    const Px& at(std::int32_t x, std::int32_t y) const {
        return pixels[std::size_t(y) * width + x];
    }
};

// Source over destination, the source reduced to coverage out of 256.
void blendOver(Px& d, const Tint& s, std::int64_t coverage);
// Straight colour of a pixel.
Tint readTint(const Px& p);

// How much of each pixel a shape covers, 0 to 256.
struct Mask {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int32_t> cov;

    Mask(std::int32_t w, std::int32_t h) : width(w), height(h), cov(std::size_t(w) * h) {}
    std::int32_t& at(std::int32_t x, std::int32_t y) { return cov[std::size_t(y) * width + x]; }
    std::int32_t at(std::int32_t x, std::int32_t y) const {
        return cov[std::size_t(y) * width + x];
    }
};

void paintMask(Canvas& canvas, const Mask& mask, const Tint& colour);
// Per-pixel colour: tintAt(x, y) gives the colour of pixel (x, y).
template <class TintAt> void paintMaskWith(Canvas& canvas, const Mask& mask, TintAt tintAt) {
    for (std::int32_t y = 0; y < mask.height; ++y) {
        for (std::int32_t x = 0; x < mask.width; ++x) {
            const std::int32_t c = mask.at(x, y);
            if (c > 0) blendOver(canvas.at(x, y), tintAt(x, y), c);
        }
    }
}

// Box blur of the given radius, three passes (close to a Gaussian).
Mask blurMask(const Mask& mask, std::int32_t radius);
Mask shiftMask(const Mask& mask, std::int32_t dx, std::int32_t dy);
// Inside a and outside b.
Mask cutMask(const Mask& a, const Mask& b);
// Inside a or b.
Mask joinMask(const Mask& a, const Mask& b);
// Every value scaled by k/256.
Mask scaleMask(const Mask& mask, std::int64_t k);

// Straight 8-bit colours, rounded; for pictures with transparency.
ImageData toImage(const Canvas& canvas);
// Opaque 8-bit colours, ordered dithering so that soft gradients show no bands.
ImageData toImageDithered(const Canvas& canvas);
