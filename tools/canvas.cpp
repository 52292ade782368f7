/*
 * Widens 8-bit colours to 16 bits, blends them with rounded integer maths and narrows them again
 * at the end. Tints stay straight until blendOver multiplies them by their alpha into the
 * premultiplied pixels; readTint divides it out again. The mask functions return new masks and
 * leave their arguments alone, so they can be chained before paintMask hands the coverage to
 * blendOver. toImage keeps transparency, while toImageDithered expects a canvas that is already
 * opaque.
 */
#include "canvas.h"

#include "fixed_math.h"

#include <algorithm>

Tint tint(Colour argb) {
    // 255 * 257 is exactly 65535, so full 8-bit channels become Full with no rounding.
    return {std::int32_t(redOf(argb)) * 257, std::int32_t(greenOf(argb)) * 257,
            std::int32_t(blueOf(argb)) * 257, std::int32_t(alphaOf(argb)) * 257};
}

Tint opaque(Colour rgb) {
    return tint(rgb | 0xFF000000u);
}

Tint withAlpha(Tint t, std::int32_t alpha8) {
    // Replaces the alpha instead of scaling it; alpha8 must lie in 0..255.
    t.a = alpha8 * 257;
    return t;
}

Tint mixTint(Tint a, Tint b, std::int64_t t) {
    return {std::int32_t(mix256(a.r, b.r, t)), std::int32_t(mix256(a.g, b.g, t)),
            std::int32_t(mix256(a.b, b.b, t)), std::int32_t(mix256(a.a, b.a, t))};
}

Tint shade(Tint t, std::int64_t k) {
    // Brightening can overshoot, so the result is capped: 60000 at k = 330 would be 77344 and
    // becomes 65535.
    auto s = [k](std::int32_t v) { return std::int32_t(clampInt(divRound(v * k, 256), 0, Full)); };
    return {s(t.r), s(t.g), s(t.b), t.a};
}

void blendOver(Px& d, const Tint& s, std::int64_t coverage) {
    // Alpha and coverage combine into one weight: half alpha, 32896, at coverage 128 gives 16448.
    const std::int64_t a = divRound(std::int64_t(s.a) * clampInt(coverage, 0, 256), 256);
    if (a == 0) return;
    const std::int64_t keep = Full - a;
    auto over = [&](std::int32_t& dc, std::int32_t sc) {
        // The destination already carries its alpha, so it is only scaled by what the source lets
        // through. The products can pass 32 bits, hence the 64-bit operands.
        dc = std::int32_t(divRound(std::int64_t(sc) * a, Full) + divRound(dc * keep, Full));
    };
    over(d.r, s.r);
    over(d.g, s.g);
    over(d.b, s.b);
    // An opaque pixel stays opaque, because a + keep is Full.
    d.a = std::int32_t(a + divRound(d.a * keep, Full));
}

Tint readTint(const Px& p) {
    // An empty pixel has no colour to recover, and dividing by its alpha would be a division by
    // zero.
    if (p.a == 0) return {0, 0, 0, 0};
    auto un = [&](std::int32_t c) {
        return std::int32_t(clampInt(divRound(std::int64_t(c) * Full, p.a), 0, Full));
    };
    return {un(p.r), un(p.g), un(p.b), p.a};
}

// The loop follows the mask's size, so the mask must not be larger than the canvas.
void paintMask(Canvas& canvas, const Mask& mask, const Tint& colour) {
    paintMaskWith(canvas, mask, [&](std::int32_t, std::int32_t) { return colour; });
}

namespace {

// One horizontal and one vertical box pass, with edges treated as empty.
Mask boxPass(const Mask& in, std::int32_t r) {
    // Dividing by the full window even at the border is what makes the outside count as empty:
    // with r = 2, a fully covered row gives 768 / 5 = 154 at x = 0.
    const std::int64_t n = 2 * r + 1;
    Mask across(in.width, in.height);
    for (std::int32_t y = 0; y < in.height; ++y) {
        for (std::int32_t x = 0; x < in.width; ++x) {
            std::int64_t sum = 0;
            for (std::int32_t k = std::max(0, x - r); k <= std::min(in.width - 1, x + r); ++k) {
                sum += in.at(k, y);
            }
            across.at(x, y) = std::int32_t(divRound(sum, n));
        }
    }
    // The vertical pass reads the finished horizontal one and writes elsewhere, so no sum picks up
    // a value already blurred in its own direction.
    Mask out(in.width, in.height);
    for (std::int32_t y = 0; y < in.height; ++y) {
        for (std::int32_t x = 0; x < in.width; ++x) {
            std::int64_t sum = 0;
            for (std::int32_t k = std::max(0, y - r); k <= std::min(in.height - 1, y + r); ++k) {
                sum += across.at(x, k);
            }
            out.at(x, y) = std::int32_t(divRound(sum, n));
        }
    }
    return out;
}

} // namespace

Mask blurMask(const Mask& mask, std::int32_t radius) {
    if (radius <= 0) return mask;
    Mask m = mask;
    // Every pass spreads by radius, so the blur reaches up to 3 * radius pixels, and a shape needs
    // that much room.
    for (int pass = 0; pass < 3; ++pass) m = boxPass(m, radius);
    return m;
}

Mask shiftMask(const Mask& mask, std::int32_t dx, std::int32_t dy) {
    Mask out(mask.width, mask.height);
    for (std::int32_t y = 0; y < mask.height; ++y) {
        // Looks backwards from the target, so positive offsets move right and down. What leaves
        // the mask is lost, and the gap stays 0.
        const std::int32_t sy = y - dy;
        if (sy < 0 || sy >= mask.height) continue;
        for (std::int32_t x = 0; x < mask.width; ++x) {
            const std::int32_t sx = x - dx;
            if (sx >= 0 && sx < mask.width) out.at(x, y) = mask.at(sx, sy);
        }
    }
    return out;
}

Mask cutMask(const Mask& a, const Mask& b) {
    Mask out(a.width, a.height);
    for (std::size_t i = 0; i < out.cov.size(); ++i) {
        // Soft edges multiply: 256 cut by 64 leaves 192. Both masks must have the same size, as
        // they share one index.
        out.cov[i] = std::int32_t(divRound(std::int64_t(a.cov[i]) * (256 - b.cov[i]), 256));
    }
    return out;
}

Mask joinMask(const Mask& a, const Mask& b) {
    Mask out(a.width, a.height);
    for (std::size_t i = 0; i < out.cov.size(); ++i) {
        const std::int64_t x = a.cov[i], y = b.cov[i];
        // Taking off the product keeps the sum within 256: two halves of 128 join to 192.
        out.cov[i] = std::int32_t(x + y - divRound(x * y, 256));
    }
    return out;
}

Mask scaleMask(const Mask& mask, std::int64_t k) {
    Mask out = mask;
    // The clamp lets k above 256 harden a soft edge: at k = 512, 100 becomes 200 and 200 stops at
    // 256.
    for (auto& c : out.cov) c = std::int32_t(clampInt(divRound(c * k, 256), 0, 256));
    return out;
}

ImageData toImage(const Canvas& canvas) {
    ImageData image;
    image.width = canvas.width;
    image.height = canvas.height;
    image.pixels.resize(canvas.pixels.size());
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
        const Tint t = readTint(canvas.pixels[i]);
        const std::int64_t a = divRound(std::int64_t(t.a) * 255, Full);
        // Tested after rounding, so an alpha of 128 or less out of 65535 counts as fully
        // transparent and the pixel keeps what resize gave it.
        if (a == 0) continue;
        auto c8 = [](std::int32_t v) { return divRound(std::int64_t(v) * 255, Full); };
        image.pixels[i] = makeColour(std::uint32_t(a), std::uint32_t(c8(t.r)),
                                     std::uint32_t(c8(t.g)), std::uint32_t(c8(t.b)));
    }
    return image;
}

namespace {

constexpr std::uint8_t Bayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

} // namespace

ImageData toImageDithered(const Canvas& canvas) {
    ImageData image;
    image.width = canvas.width;
    image.height = canvas.height;
    image.pixels.resize(canvas.pixels.size());
    for (std::int32_t y = 0; y < canvas.height; ++y) {
        for (std::int32_t x = 0; x < canvas.width; ++x) {
            const Px& p = canvas.at(x, y);
            // Threshold in 1/64 of an 8-bit step, centred on the half step.
            const std::int64_t threshold =
                (std::int64_t(Bayer8[y & 7][x & 7]) * 2 + 1) * Full / 128;
            // The threshold stays below one step, so 0 stays 0 and Full stays 255. A value a
            // quarter of the way between two levels rounds up in 16 of the 64 cells.
            auto c8 = [&](std::int32_t v) {
                return std::uint32_t(clampInt((std::int64_t(v) * 255 + threshold) / Full, 0, 255));
            };
            // The premultiplied channels are used as they are, so a pixel that is not opaque would
            // come out as if laid over black.
            image.at(x, y) = makeColour(255, c8(p.r), c8(p.g), c8(p.b));
        }
    }
    return image;
}
