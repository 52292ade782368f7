/*
 * Adds the five background pictures and paints two of them here, a slate gradient and hexagonal
 * tiles. Both work out a colour for each pixel, light it by the distance from the board's centre,
 * and dither the result so that the slow, dark gradients do not show bands. gradientAt is the
 * colour ramp behind the slate.
 */
#include "backgrounds.h"

#include "fixed_math.h"
#include "pictures.h"
#include "shapes.h"

// The stops must be in rising order, with at least one of them. A t before the first or after the
// last gets that stop's colour; t = 70 between stops at 0 and 140 mixes them half and half.
Tint gradientAt(std::initializer_list<ColourStop> stops, std::int64_t t) {
    const ColourStop* prev = stops.begin();
    for (const ColourStop& s : stops) {
        if (t <= s.at) {
            // True at the first stop, where prev is the stop itself and the division below would
            // be by zero.
            if (s.at == prev->at) return opaque(s.colour);
            return mixTint(opaque(prev->colour), opaque(s.colour),
                           (t - prev->at) * 256 / (s.at - prev->at));
        }
        prev = &s;
    }
    return opaque(prev->colour);
}

namespace {

constexpr std::int32_t W = BackgroundWidth, H = BackgroundHeight;

// Where the board stands on a background.
constexpr std::int64_t BoardCentreX = FieldX - BackgroundX + FieldWidth / 2;
constexpr std::int64_t BoardCentreY = FieldY - BackgroundY + FieldHeight / 2;

// Deep slate, lighter behind the board, darker in the corners.
ImageData drawCalm() {
    Canvas canvas(W, H);
    for (std::int32_t y = 0; y < H; ++y) {
        const Tint base =
            gradientAt({{0, 0x161B26}, {140, 0x243042}, {256, 0x2C3A4E}}, y * 256 / H);
        for (std::int32_t x = 0; x < W; ++x) {
            // Stretching dy makes the light an ellipse, 380 pixels to the side but only 304 up and
            // down.
            const std::int64_t dx = x - BoardCentreX, dy = (y - BoardCentreY) * 5 / 4;
            // The squared distance, scaled to reach 256 at the ellipse's rim, which spares a
            // square root. The glow falls from 256 at the centre to 64 at r2 = 128 and 0 at the
            // rim; the corners darken from 300 on.
            const std::int64_t r2 = (dx * dx + dy * dy) * 256 / (380 * 380);
            const std::int64_t glow = r2 >= 256 ? 0 : (256 - r2) * (256 - r2) / 256;
            Tint c = mixTint(base, opaque(0x46607C), glow * 150 / 256);
            const std::int64_t corner = clampInt((r2 - 300) / 3, 0, 256);
            c = mixTint(c, opaque(0x0E121A), corner * 150 / 256);
            blendOver(canvas.at(x, y), c, 256);
        }
    }
    return toImageDithered(canvas);
}

// Hexagonal tiles with thin grout and softly bevelled edges, lit from the top left.
constexpr std::int64_t HexStep = 36 * SubPixel;          // between centres in a row
constexpr std::int64_t HexRow = HexStep * 56756 / 65536; // sqrt(3) / 2 of it

Vec hexCentre(std::int64_t i, std::int64_t j) {
    return {i * HexStep + ((j & 1) ? HexStep / 2 : 0), j * HexRow};
}

Tint hexPixel(std::int32_t x, std::int32_t y) {
    const Vec p = pixelCentre(x, y);
    const std::int64_t j0 = p.y / HexRow;
    Vec near1{}, near2{};
    std::int64_t d1 = -1, d2 = -1, i1 = 0, j1 = 0;
    // The rows and columns around the pixel's own are enough to hold its two nearest centres. Row
    // -1 occurs at the top, and j & 1 still counts it as odd.
    for (std::int64_t j = j0 - 1; j <= j0 + 2; ++j) {
        const std::int64_t i0 = (p.x - hexCentre(0, j).x) / HexStep;
        for (std::int64_t i = i0 - 1; i <= i0 + 2; ++i) {
            const Vec c = hexCentre(i, j);
            const std::int64_t d = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
            if (d1 < 0 || d < d1) {
                // The old nearest becomes the second nearest, so the pair stays right whatever
                // order the centres come in. -1 means none found yet.
                d2 = d1, near2 = near1;
                d1 = d, near1 = c, i1 = i, j1 = j;
            } else if (d2 < 0 || d < d2) {
                d2 = d, near2 = c;
            }
        }
    }
    // Distance to the edge shared with the nearest neighbour, and that edge's direction.
    const Vec n{near2.x - near1.x, near2.y - near1.y};
    const std::int64_t gap = length(n);
    // Exact, as the shared edge is halfway between the centres: with a gap of 36 pixels it gives
    // 18 at a tile's centre and 0 on the edge.
    const std::int64_t edge = (d2 - d1) / (2 * gap);
    const std::int64_t facing = -(n.x + n.y) * 181 / gap; // toward the top left: lit

    const Tint base = mixTint(opaque(0x1B3D46), opaque(0x245059), y * 256 / BackgroundHeight);
    // Hashed from the tile and not the pixel, so a whole tile shares one tone, at most 268 where
    // 256 leaves the colour alone.
    const std::int64_t tone =
        244 + std::int64_t(hashPoint(std::int32_t(i1), std::int32_t(j1), 5) % 25);
    Tint c = shade(base, tone);
    // 0 from 3 pixels inside the edge, full from 1 pixel outward, where the grout takes over.
    const std::int64_t bevel = clampInt((3 * SubPixel - edge) * 256 / (2 * SubPixel), 0, 256);
    c = shade(c, 256 + facing * smooth256(bevel) / 256 * 60 / 256);
    return mixTint(c, opaque(0x0D2228), coverageAt(edge - SubPixel) * 220 / 256);
}

ImageData drawHexTiles() {
    Canvas canvas(W, H);
    for (std::int32_t y = 0; y < H; ++y) {
        for (std::int32_t x = 0; x < W; ++x) {
            Tint c = hexPixel(x, y);
            const std::int64_t dx = x - BoardCentreX, dy = (y - BoardCentreY) * 5 / 4;
            const std::int64_t r2 = (dx * dx + dy * dy) * 256 / (420 * 420);
            c = mixTint(c, opaque(0x08161A), clampInt((r2 - 140) / 2, 0, 256) * 150 / 256);
            blendOver(canvas.at(x, y), c, 256);
        }
    }
    return toImageDithered(canvas);
}

} // namespace

void addBackgrounds(PictureList& out) {
    out.push_back({"bg/1-calm.bmp", bmp24(drawCalm())});
    out.push_back({"bg/2-tiles.bmp", bmp24(drawHexTiles())});
    out.push_back({"bg/3-night.bmp", bmp24(drawNightSky())});
    out.push_back({"bg/4-wood.bmp", bmp24(drawWood())});
    out.push_back({"bg/5-dawn.bmp", bmp24(drawDawn())});
}
