#pragma once

#include "platform/core/image.h"
#include "platform/core/put_modes.h"

#include <cstddef>
#include <cstdint>

// The drawing primitives on one image, at whole-pixel positions, drawing only inside within,
// a part of the image as clipRect gives it: a pixel inside comes out as drawing on the whole
// image gives it. Each marks the image changed when it wrote a pixel. Positions are 64-bit:
// they come from 32-bit values, but their sums and differences need not fit 32 bits.

// The rounding rule for positions, safe for any double (NaN gives 0, huge values saturate).
std::int32_t toPixel(double v);

// An inclusive rectangle of pixels; empty when x0 > x1 or y0 > y1.
struct PixelRect {
    std::int64_t x0, y0, x1, y1;

    bool empty() const { return x0 > x1 || y0 > y1; }
    bool operator==(const PixelRect&) const = default;
};

inline constexpr PixelRect NoPixels{0, 0, -1, -1};

// The whole of image.
PixelRect wholeOf(const ImageData& image);
// Orders the corners of rect and clips it to image; false when nothing of it lies on it.
bool clipRect(const ImageData& image, PixelRect& rect);
// Orders the corners of rect and clips it to within (ordered); false when nothing is left.
bool clipTo(const PixelRect& within, PixelRect& rect);
// The smallest rectangle holding both (ordered, either may be empty).
PixelRect unite(const PixelRect& a, const PixelRect& b);

void fillRect(ImageData& image, PixelRect rect, Colour colour, const PixelRect& within);
// Bresenham's line, both end points included.
void plotLine(ImageData& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
              Colour colour, const PixelRect& within);
// The integer midpoint circle's disc, one run per row; nothing for a radius below 1.
void fillDisc(ImageData& image, std::int64_t cx, std::int64_t cy, std::int64_t radius,
              Colour colour, const PixelRect& within);
// length characters of the 8 x 8 font, the first cell's top-left at (x, y).
void drawGlyphs(ImageData& image, std::int64_t x, std::int64_t y, const char* text,
                std::size_t length, Colour colour, const PixelRect& within);
// The part of source, its top-left at (left, top), that falls inside within, by mode.
void putPart(ImageData& image, std::int64_t left, std::int64_t top, const ImageData& source,
             PutMode mode, std::int64_t factor, const PixelRect& within);
