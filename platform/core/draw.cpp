#include "platform/core/draw.h"

#include "platform/core/font8x8.h"
#include "platform/core/pages.h"
#include "platform/core/work_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VORN_AVX2 1
#endif

namespace {

// Positions are int32 after rounding, but their sums and differences are not.
using Int = std::int64_t;

struct Point {
    Int x;
    Int y;
};

Point endPoint(double x1, double y1, double x2, double y2, bool relative) {
    if (relative) {
        x2 += x1;
        y2 += y1;
    }
    return {toPixel(x2), toPixel(y2)};
}

// Clips the inclusive rectangle (x0, y0)-(x1, y1), corners in any order; false when
// nothing of it lies on the image.
bool clipRect(const ImageData& image, Int& x0, Int& y0, Int& x1, Int& y1) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max<Int>(x0, 0);
    y0 = std::max<Int>(y0, 0);
    x1 = std::min<Int>(x1, image.width - 1);
    y1 = std::min<Int>(y1, image.height - 1);
    return x0 <= x1 && y0 <= y1;
}

void fillRect(ImageData& image, Int x0, Int y0, Int x1, Int y1, Colour colour) {
    if (!clipRect(image, x0, y0, x1, y1)) return;
    for (Int y = y0; y <= y1; ++y) {
        Colour* p = image.row(std::int32_t(y));
        std::fill(p + x0, p + x1 + 1, colour);
    }
    markChanged(image);
}

// Bresenham's line stepping along the x axis from a to b (a.x <= b.x, |dy| <= dx). With
// steep set, x and y are swapped when plotting. The minor offset of step t is t * dy / dx
// rounded half up; it is computed directly for the first visible step, so a line reaching
// far outside the target costs only its visible steps.
void walkLine(ImageData& image, Point a, Point b, bool steep, Colour colour) {
    const Int majorLimit = steep ? image.height : image.width;
    const Int minorLimit = steep ? image.width : image.height;
    const Int major = b.x - a.x;
    const Int minor = std::abs(b.y - a.y);
    const Int minorStep = b.y >= a.y ? 1 : -1;
    const Int t0 = std::max<Int>(0, -a.x);
    const Int t1 = std::min<Int>(major, majorLimit - 1 - a.x);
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
        const Int v = a.y + minorStep * offset;
        if (v >= 0 && v < minorLimit) {
            const Int u = a.x + t;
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

void plotLine(ImageData& image, Point a, Point b, Colour colour) {
    const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    if (steep) {
        std::swap(a.x, a.y);
        std::swap(b.x, b.y);
    }
    // Always walking from the lower end makes a reversed line the same pixels.
    if (a.x > b.x) std::swap(a, b);
    walkLine(image, a, b, steep, colour);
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

void drawGlyph(ImageData& image, Int x, Int y, unsigned char code, Colour colour) {
    Int col0 = x, row0 = y, col1 = x + 7, row1 = y + 7;
    if (!clipRect(image, col0, row0, col1, row1)) return;
    const std::uint8_t* glyph = Font8x8[code];
    for (Int row = row0; row <= row1; ++row) {
        const unsigned bits = glyph[row - y];
        if (bits == 0) continue;
        Colour* p = image.row(std::int32_t(row));
        for (Int col = col0; col <= col1; ++col) {
            if (bits & (0x80u >> (col - x))) p[col] = colour;
        }
    }
}

// PutAlpha on each byte: d + a * (s - d) / 256, the division rounding down. Since 256 * d is
// a whole multiple of 256, that is (d * (256 - a) + s * a) / 256, which is never negative and
// fits 16 bits, so red with blue and alpha with green are blended two at a time.
Colour blendAlpha(Colour s, Colour d) {
    const Colour a = s >> 24;
    const Colour keep = 256 - a;
    const Colour rb = ((d & 0x00FF00FF) * keep + (s & 0x00FF00FF) * a) >> 8 & 0x00FF00FF;
    const Colour ag = ((d >> 8 & 0x00FF00FF) * keep + (s >> 8 & 0x00FF00FF) * a) & 0xFF00FF00;
    return rb | ag;
}

// Two bytes 16 bits apart, each at most 511: those above 255 become 255.
Colour saturatePair(Colour pair) {
    const Colour over = pair & 0x01000100;
    return (pair | (over - (over >> 8))) & 0x00FF00FF;
}

// PutAdd on each byte: d + s * factor / 256 rounded down, kept within 0 to 255.
Colour blendAdd(Colour s, Colour d, Int factor) {
    if (factor >= 0 && factor <= 256) { // two bytes at a time; no lane can carry into the next
        const Colour f = Colour(factor);
        const Colour rb = (d & 0x00FF00FF) + (((s & 0x00FF00FF) * f) >> 8 & 0x00FF00FF);
        const Colour ag = (d >> 8 & 0x00FF00FF) + (((s >> 8 & 0x00FF00FF) * f) >> 8 & 0x00FF00FF);
        return saturatePair(rb) | saturatePair(ag) << 8;
    }
    Colour out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Int sum = Int(d >> shift & 0xFF) + (Int(s >> shift & 0xFF) * factor >> 8);
        out |= Colour(std::clamp<Int>(sum, 0, 255)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Two pixels' bytes as 16-bit lanes: (d * (256 - a) + s * a) / 256 never exceeds 65280, so
// 16-bit multiplies give the same bytes as blendAlpha.
__m128i blendAlphaLanes(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(s, a)), 8);
}
#endif

#if defined(VORN_AVX2)
// blendAlpha on eight pixels, for processors that have AVX2. Each pixel is two 16-bit lanes,
// blue with red and green with alpha, each byte moved to the low half of its lane. A lane
// computes 256 * d + a * (s - d): the product alone may not fit 16 bits, but the sum is
// d * (256 - a) + s * a, at most 65280, so the lanes' wrapping arithmetic gives it exactly
// and its high byte is the result. Byte shuffles, not shifts, move the bytes, since the
// processors that split 256-bit work in two run shifts on one unit and shuffles on two.
__attribute__((target("avx2"))) std::size_t alphaRowAvx2(Colour* d, const Colour* s,
                                                         std::size_t count) {
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i highBytes = _mm256_set1_epi16(std::int16_t(0xFF00));
    const __m256i alphaBytes = _mm256_set1_epi32(std::int32_t(0xFF000000));
    // Into the low bytes of both lanes: the pixel's alpha; its green and alpha. Into the high
    // bytes: its blue and red. -1 gives a zero byte.
    const __m256i alphaTwice =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i highDown =
        _mm256_setr_epi8(1, -1, 3, -1, 5, -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1, 1, -1, 3, -1, 5,
                         -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1);
    const __m256i lowUp =
        _mm256_setr_epi8(-1, 0, -1, 2, -1, 4, -1, 6, -1, 8, -1, 10, -1, 12, -1, 14, -1, 0, -1, 2,
                         -1, 4, -1, 6, -1, 8, -1, 10, -1, 12, -1, 14);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_testz_si256(sp, alphaBytes)) continue; // alpha 0 everywhere
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        const __m256i a = _mm256_shuffle_epi8(sp, alphaTwice);
        const __m256i blueRed =
            _mm256_add_epi16(_mm256_shuffle_epi8(dp, lowUp),
                             _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(sp, lowBytes),
                                                                 _mm256_and_si256(dp, lowBytes)),
                                                a));
        const __m256i greenAlpha =
            _mm256_add_epi16(_mm256_and_si256(dp, highBytes),
                             _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_shuffle_epi8(sp, highDown),
                                                                 _mm256_shuffle_epi8(dp, highDown)),
                                                a));
        const __m256i out = _mm256_or_si256(_mm256_shuffle_epi8(blueRed, highDown),
                                            _mm256_and_si256(greenAlpha, highBytes));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
    }
    return i;
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif

void alphaRow(Colour* d, const Colour* s, std::size_t count) {
    std::size_t i = 0;
#if defined(VORN_AVX2)
    if (HasAvx2) i = alphaRowAvx2(d, s, count);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xFFFF) continue;
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i low =
            blendAlphaLanes(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
        const __m128i high =
            blendAlphaLanes(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        if (s[i] >> 24 == 0) continue; // alpha 0 leaves d as it is
        d[i] = blendAlpha(s[i], d[i]);
    }
}

void addRow(Colour* d, const Colour* s, std::size_t count, Int factor) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if (factor >= 0 && factor <= 256) { // s * factor fits 16 bits
        const __m128i zero = _mm_setzero_si128();
        const __m128i f = _mm_set1_epi16(std::int16_t(factor));
        const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
        const __m128i mask = _mm_set1_epi32(std::int32_t(MaskColour & 0xFFFFFF));
        for (; i + 4 <= count; i += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), f), 8);
            const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), f), 8);
            const __m128i sum = _mm_adds_epu8(dp, _mm_packus_epi16(low, high));
            const __m128i skip = _mm_cmpeq_epi32(_mm_and_si128(sp, rgb), mask);
            const __m128i out = _mm_or_si128(_mm_and_si128(skip, dp), _mm_andnot_si128(skip, sum));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
    }
#endif
    for (; i < count; ++i) {
        if ((s[i] & 0xFFFFFF) == (MaskColour & 0xFFFFFF)) continue;
        d[i] = blendAdd(s[i], d[i], factor);
    }
}

void putRow(Colour* d, const Colour* s, std::size_t count, PutMode mode, Int factor) {
    switch (mode) {
    case PutOpaque:
        copyPixels(d, s, count);
        break;
    case PutAlpha:
        alphaRow(d, s, count);
        break;
    case PutAdd:
        addRow(d, s, count, factor);
        break;
    }
}

} // namespace

void copyPixels(Colour* to, const Colour* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) __builtin_memcpy(to + i, from + i, 8 * sizeof(Colour));
    for (; i < count; ++i) to[i] = from[i];
}

std::int32_t toPixel(double v) {
    if (std::isnan(v)) return 0;
    constexpr double Max = std::numeric_limits<std::int32_t>::max();
    constexpr double Min = std::numeric_limits<std::int32_t>::min();
    const double rounded = std::round(v); // halves away from zero
    if (rounded >= Max) return std::numeric_limits<std::int32_t>::max();
    if (rounded <= Min) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(rounded);
}

namespace {

void runLine(ImageData& image, const DrawCommand& c) {
    const Point a{toPixel(c.x1), toPixel(c.y1)};
    plotLine(image, a, endPoint(c.x1, c.y1, c.x2, c.y2, c.relative), c.colour);
}

void runBox(ImageData& image, const DrawCommand& c) {
    Point a{toPixel(c.x1), toPixel(c.y1)};
    Point b = endPoint(c.x1, c.y1, c.x2, c.y2, c.relative);
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    fillRect(image, a.x, a.y, b.x, a.y, c.colour);
    fillRect(image, a.x, b.y, b.x, b.y, c.colour);
    fillRect(image, a.x, a.y, a.x, b.y, c.colour);
    fillRect(image, b.x, a.y, b.x, b.y, c.colour);
}

void runCircle(ImageData& image, const DrawCommand& c) {
    const Int radius = toPixel(c.x2);
    if (radius <= 0) return;
    const Int x = toPixel(c.x1);
    const Int y = toPixel(c.y1);
    const Int row0 = std::max<Int>(y - radius, 0);
    const Int row1 = std::min<Int>(y + radius, image.height - 1);
    bool drawn = false;
    for (Int row = row0; row <= row1; ++row) {
        const Int half = discHalfWidth(radius, std::abs(row - y));
        const Int col0 = std::max<Int>(x - half, 0);
        const Int col1 = std::min<Int>(x + half, image.width - 1);
        if (col0 > col1) continue;
        Colour* p = image.row(std::int32_t(row));
        std::fill(p + col0, p + col1 + 1, c.colour);
        drawn = true;
    }
    if (drawn) markChanged(image);
}

void runText(ImageData& image, const DrawCommand& c, const char* text) {
    const Int top = toPixel(c.y1);
    Int left = toPixel(c.x1);
    bool drawn = false;
    for (std::uint32_t i = 0; i < c.textLength && left < image.width; ++i, left += 8) {
        if (left + 7 < 0) continue;
        drawGlyph(image, left, top, static_cast<unsigned char>(text[c.textStart + i]), c.colour);
        drawn = true;
    }
    if (drawn) markChanged(image);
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

// Puts the part of c's picture that falls inside within, a rectangle of image.
void runPut(ImageData& image, const DrawCommand& c, const PixelRect& within) {
    const ImageData* source = c.source;
    const Int left = toPixel(c.x1);
    const Int top = toPixel(c.y1);
    Int x0 = std::max(left, within.x0), y0 = std::max(top, within.y0);
    Int x1 = std::min(left + source->width - 1, within.x1);
    Int y1 = std::min(top + source->height - 1, within.y1);
    if (x0 > x1 || y0 > y1 || !clipRect(image, x0, y0, x1, y1)) return;

    const std::size_t count = std::size_t(x1 - x0 + 1);
    const Colour* from = source->row(std::int32_t(y0 - top)) + (x0 - left);
    std::size_t stride = std::size_t(source->width);
    // Putting an image onto itself reads from a copy of the part that is put, so that no
    // pixel is read after it was written.
    std::vector<Colour> copy;
    if (source == &image) {
        copy.resize(count * std::size_t(y1 - y0 + 1));
        for (std::size_t r = 0; r < copy.size() / count; ++r) {
            std::memcpy(copy.data() + r * count, from + r * stride, count * sizeof(Colour));
        }
        from = copy.data();
        stride = count;
    }
    if (c.mode == PutAlpha) {
        // Only the part of each row between its first and last visible pixel, grown to whole
        // groups of eight within the part put where it can be: a pixel of alpha 0 leaves the
        // page as it is, and the wide blend then has no slow tail.
        const auto& rows = alphaRows(*source);
        const Int lo = x0 - left, hi = x1 - left;
        for (Int row = y0; row <= y1; ++row, from += stride) {
            const ImageData::AlphaRow r = rows[std::size_t(row - top)];
            Int first = std::max<Int>(r.first, lo);
            Int last = std::min<Int>(r.last, hi);
            if (first > last) continue;
            const Int grown = (last - first + 8) & ~Int(7);
            last = std::min(hi, first + grown - 1);
            first = std::max(lo, last - grown + 1);
            alphaRow(image.row(std::int32_t(row)) + left + first, from + (first - (x0 - left)),
                     std::size_t(last - first + 1));
        }
    } else {
        for (Int row = y0; row <= y1; ++row, from += stride)
            putRow(image.row(std::int32_t(row)) + x0, from, count, c.mode, c.factor);
    }
    markChanged(image);
}

// Work-page drawing goes into the page's record; drawing into an image runs at once, after
// any record that still reads that image.
void draw(Image target, const DrawCommand& command, const char* text = nullptr) {
    if (target == nullptr || target == &workPageStorage()) {
        recordOnWorkPage(command, text);
        return;
    }
    beforeImageChange(*target);
    runDrawCommand(*target, command, text);
}

DrawCommand shape(DrawCommand::Kind kind, double x1, double y1, double x2, double y2, Colour colour,
                  bool relative) {
    DrawCommand c;
    c.kind = kind;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.colour = colour;
    c.relative = relative;
    return c;
}

} // namespace

bool overwrittenArea(const ImageData& image, const DrawCommand& c, PixelRect& area) {
    if (c.kind == DrawCommand::Clear) {
        area = {0, 0, Int(image.width) - 1, Int(image.height) - 1};
    } else if (c.kind == DrawCommand::Fill) {
        const Point b = endPoint(c.x1, c.y1, c.x2, c.y2, c.relative);
        area = {toPixel(c.x1), toPixel(c.y1), b.x, b.y};
    } else if (c.kind == DrawCommand::Put && c.mode == PutOpaque && c.source != &image) {
        const Int left = toPixel(c.x1), top = toPixel(c.y1);
        area = {left, top, left + c.source->width - 1, top + c.source->height - 1};
    } else {
        return false;
    }
    return clipRect(image, area.x0, area.y0, area.x1, area.y1);
}

void runOverwritePart(ImageData& image, const DrawCommand& c, const PixelRect& part) {
    if (c.kind == DrawCommand::Put) {
        runPut(image, c, part);
        return;
    }
    fillRect(image, part.x0, part.y0, part.x1, part.y1,
             c.kind == DrawCommand::Clear ? PageClearColour : c.colour);
}

void runDrawCommand(ImageData& image, const DrawCommand& c, const char* text) {
    switch (c.kind) {
    case DrawCommand::Clear:
        std::fill(image.pixels.begin(), image.pixels.end(), PageClearColour);
        markChanged(image);
        break;
    case DrawCommand::Line:
        runLine(image, c);
        break;
    case DrawCommand::Box:
        runBox(image, c);
        break;
    case DrawCommand::Fill: {
        const Point b = endPoint(c.x1, c.y1, c.x2, c.y2, c.relative);
        fillRect(image, toPixel(c.x1), toPixel(c.y1), b.x, b.y, c.colour);
        break;
    }
    case DrawCommand::Pixel:
        fillRect(image, toPixel(c.x1), toPixel(c.y1), toPixel(c.x1), toPixel(c.y1), c.colour);
        break;
    case DrawCommand::Circle:
        runCircle(image, c);
        break;
    case DrawCommand::Text:
        runText(image, c, text);
        break;
    case DrawCommand::Put:
        runPut(image, c, {0, 0, Int(image.width) - 1, Int(image.height) - 1});
        break;
    }
}

void drawLine(Image target, double x1, double y1, double x2, double y2, Colour colour,
              bool relative) {
    draw(target, shape(DrawCommand::Line, x1, y1, x2, y2, colour, relative));
}

void drawBox(Image target, double x1, double y1, double x2, double y2, Colour colour,
             bool relative) {
    draw(target, shape(DrawCommand::Box, x1, y1, x2, y2, colour, relative));
}

void fillBox(Image target, double x1, double y1, double x2, double y2, Colour colour,
             bool relative) {
    draw(target, shape(DrawCommand::Fill, x1, y1, x2, y2, colour, relative));
}

void setPixel(Image target, double x, double y, Colour colour) {
    draw(target, shape(DrawCommand::Pixel, x, y, 0, 0, colour, false));
}

void fillCircle(Image target, double cx, double cy, double r, Colour colour) {
    draw(target, shape(DrawCommand::Circle, cx, cy, r, 0, colour, false));
}

void drawText(Image target, double x, double y, const char* text, Colour colour) {
    if (text == nullptr) return;
    DrawCommand c = shape(DrawCommand::Text, x, y, 0, 0, colour, false);
    c.textLength = std::uint32_t(std::strlen(text));
    draw(target, c, text);
}

void putImage(Image target, double x, double y, Image source, PutMode mode, std::int32_t factor) {
    if (source == nullptr || source->width <= 0 || source->height <= 0) return;
    if (mode != PutOpaque && mode != PutAlpha && mode != PutAdd) return;
    // Reading the work page itself needs everything drawn on it so far.
    if (source == &workPageStorage()) flushWorkPage();
    DrawCommand c = shape(DrawCommand::Put, x, y, 0, 0, 0, false);
    c.mode = mode;
    c.factor = factor;
    c.source = source;
    c.sourceVersion = source->version;
    draw(target, c);
}
