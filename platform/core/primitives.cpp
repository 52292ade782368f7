#include "platform/core/primitives.h"

#include "platform/core/font8x8.h"
#include "platform/core/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Int = std::int64_t;

// Bresenham's line stepping along the x axis from (ax, ay) to (bx, by) (ax <= bx,
// |by - ay| <= bx - ax), plotting only inside within. With steep set, x and y are swapped
// when plotting. The minor offset of step t is t * dy / dx rounded half up; it is computed
// directly for the first visible step, so a line reaching far outside costs only its
// visible steps.
void walkLine(ImageData& image, Int ax, Int ay, Int bx, Int by, bool steep, Colour colour,
              const PixelRect& within) {
    const Int majorLo = steep ? within.y0 : within.x0, majorHi = steep ? within.y1 : within.x1;
    const Int minorLo = steep ? within.x0 : within.y0, minorHi = steep ? within.x1 : within.y1;
    const Int major = bx - ax;
    const Int minor = std::abs(by - ay);
    const Int minorStep = by >= ay ? 1 : -1;
    const Int t0 = std::max<Int>(0, majorLo - ax);
    const Int t1 = std::min<Int>(major, majorHi - ax);
    if (t0 > t1) return;

    Int offset = 0;
    Int error = 0; // 2 * t * minor + major, modulo 2 * major
    if (major > 0) {
        // t0 * minor < 2^64; split it so that the doubled product cannot overflow.
        const std::uint64_t product = std::uint64_t(t0) * std::uint64_t(minor);
        const Int rest = Int(product % std::uint64_t(major)) * 2 + major;
        offset = Int(product / std::uint64_t(major)) + rest / (2 * major);
        error = rest % (2 * major);
    }
    bool drawn = false;
    for (Int t = t0; t <= t1; ++t) {
        const Int v = ay + minorStep * offset;
        if (v >= minorLo && v <= minorHi) {
            const Int u = ax + t;
            if (steep) {
                image.at(std::int32_t(v), std::int32_t(u)) = colour;
            } else {
                image.at(std::int32_t(u), std::int32_t(v)) = colour;
            }
            drawn = true;
        }
        error += 2 * minor;
        if (error >= 2 * major) {
            error -= 2 * major;
            ++offset;
        }
    }
    if (drawn) markChanged(image);
}

// Half-width of row k (0 <= k <= r) of the midpoint circle's disc. Walked octant by octant,
// the midpoint circle puts pixel (i, k) inside exactly when i^2 + k^2 - max(i, k) < r^2;
// solving that per row lets us visit only the rows inside the target.
Int discHalfWidth(Int r, Int k) {
    const Int limit = r * r;
    const auto inside = [&](Int i) { return i * i + k * k - std::max(i, k) < limit; };
    Int i = Int(std::sqrt(double(limit - k * k + k)));
    i = std::clamp<Int>(i, 0, r);
    while (i < r && inside(i + 1)) ++i;
    while (i > 0 && !inside(i)) --i;
    return i;
}

void drawGlyph(ImageData& image, Int x, Int y, unsigned char code, Colour colour,
               const PixelRect& within) {
    PixelRect cell{x, y, x + 7, y + 7};
    if (!clipTo(within, cell)) return;
    const std::uint8_t* glyph = Font8x8[code];
    for (Int row = cell.y0; row <= cell.y1; ++row) {
        const unsigned bits = glyph[row - y];
        if (bits == 0) continue;
        Colour* p = image.row(std::int32_t(row));
        for (Int col = cell.x0; col <= cell.x1; ++col) {
            if (bits & (0x80u >> (col - x))) p[col] = colour;
        }
    }
}

// The alpha rows of image, worked out again only when its pixels changed.
const std::vector<ImageData::AlphaRow>& alphaRows(const ImageData& image) {
    if (image.alphaRowsVersion == image.version &&
        image.alphaRows.size() == std::size_t(image.height))
        return image.alphaRows;
    image.alphaRows.resize(std::size_t(image.height));
    for (std::int32_t y = 0; y < image.height; ++y) {
        const Colour* p = image.row(y);
        std::int32_t first = 0, last = image.width - 1;
        while (first <= last && p[first] >> 24 == 0) ++first;
        while (last >= first && p[last] >> 24 == 0) --last;
        image.alphaRows[std::size_t(y)] = {first, last};
    }
    image.alphaRowsVersion = image.version;
    return image.alphaRows;
}

} // namespace

std::int32_t toPixel(double v) {
    if (std::isnan(v)) return 0;
    constexpr double Max = std::numeric_limits<std::int32_t>::max();
    constexpr double Min = std::numeric_limits<std::int32_t>::min();
    const double rounded = roundHalfAway(v);
    if (rounded >= Max) return std::numeric_limits<std::int32_t>::max();
    if (rounded <= Min) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(rounded);
}

PixelRect wholeOf(const ImageData& image) {
    return {0, 0, Int(image.width) - 1, Int(image.height) - 1};
}

bool clipRect(const ImageData& image, PixelRect& r) {
    return clipTo(wholeOf(image), r);
}

bool clipTo(const PixelRect& within, PixelRect& r) {
    if (r.x0 > r.x1) std::swap(r.x0, r.x1);
    if (r.y0 > r.y1) std::swap(r.y0, r.y1);
    r.x0 = std::max(r.x0, within.x0);
    r.y0 = std::max(r.y0, within.y0);
    r.x1 = std::min(r.x1, within.x1);
    r.y1 = std::min(r.y1, within.y1);
    return !r.empty();
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void fillRect(ImageData& image, PixelRect r, Colour colour, const PixelRect& within) {
    if (!clipTo(within, r)) return;
    for (Int y = r.y0; y <= r.y1; ++y) {
        Colour* p = image.row(std::int32_t(y));
        std::fill(p + r.x0, p + r.x1 + 1, colour);
    }
    markChanged(image);
}

void plotLine(ImageData& image, Int x1, Int y1, Int x2, Int y2, Colour colour,
              const PixelRect& within) {
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    // Always walking from the lower end makes a reversed line the same pixels.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    walkLine(image, x1, y1, x2, y2, steep, colour, within);
}

void fillDisc(ImageData& image, Int x, Int y, Int radius, Colour colour, const PixelRect& within) {
    if (radius <= 0) return;
    const Int row0 = std::max<Int>(y - radius, within.y0);
    const Int row1 = std::min<Int>(y + radius, within.y1);
    bool drawn = false;
    for (Int row = row0; row <= row1; ++row) {
        const Int half = discHalfWidth(radius, std::abs(row - y));
        const Int col0 = std::max<Int>(x - half, within.x0);
        const Int col1 = std::min<Int>(x + half, within.x1);
        if (col0 > col1) continue;
        Colour* p = image.row(std::int32_t(row));
        std::fill(p + col0, p + col1 + 1, colour);
        drawn = true;
    }
    if (drawn) markChanged(image);
}

void drawGlyphs(ImageData& image, Int x, Int y, const char* text, std::size_t length, Colour colour,
                const PixelRect& within) {
    bool drawn = false;
    for (std::size_t i = 0; i < length && x <= within.x1; ++i, x += 8) {
        if (x + 7 < within.x0) continue;
        drawGlyph(image, x, y, static_cast<unsigned char>(text[i]), colour, within);
        drawn = true;
    }
    if (drawn) markChanged(image);
}

void putPart(ImageData& image, Int left, Int top, const ImageData& source, PutMode mode, Int factor,
             const PixelRect& within) {
    PixelRect r{std::max(left, within.x0), std::max(top, within.y0),
                std::min(left + source.width - 1, within.x1),
                std::min(top + source.height - 1, within.y1)};
    if (r.x0 > r.x1 || r.y0 > r.y1 || !clipRect(image, r)) return;

    const std::size_t count = std::size_t(r.x1 - r.x0 + 1);
    const Colour* from = source.row(std::int32_t(r.y0 - top)) + (r.x0 - left);
    std::size_t stride = std::size_t(source.width);
    // Putting an image onto itself reads from a copy of the part that is put, so that no
    // pixel is read after it was written.
    std::vector<Colour> copy;
    if (&source == &image) {
        copy.resize(count * std::size_t(r.y1 - r.y0 + 1));
        for (std::size_t row = 0; row < copy.size() / count; ++row) {
            std::memcpy(copy.data() + row * count, from + row * stride, count * sizeof(Colour));
        }
        from = copy.data();
        stride = count;
    }
    if (mode == PutAlpha) {
        // Only the part of each row between its first and last visible pixel, grown to whole
        // groups of eight within the part put where it can be: a pixel of alpha 0 leaves the
        // page as it is, and the wide blend then has no slow tail.
        const auto& rows = alphaRows(source);
        const Int lo = r.x0 - left, hi = r.x1 - left;
        for (Int row = r.y0; row <= r.y1; ++row, from += stride) {
            const ImageData::AlphaRow visible = rows[std::size_t(row - top)];
            Int first = std::max<Int>(visible.first, lo);
            Int last = std::min<Int>(visible.last, hi);
            if (first > last) continue;
            const Int grown = (last - first + 8) & ~Int(7);
            last = std::min(hi, first + grown - 1);
            first = std::max(lo, last - grown + 1);
            putRow(image.row(std::int32_t(row)) + left + first, from + (first - lo),
                   std::size_t(last - first + 1), PutAlpha, factor);
        }
    } else {
        for (Int row = r.y0; row <= r.y1; ++row, from += stride)
            putRow(image.row(std::int32_t(row)) + r.x0, from, count, mode, factor);
    }
    markChanged(image);
}
