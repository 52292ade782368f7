/*
 * Draws the program's icon at each size and hands the encoded files to the picture list. Three
 * layouts are set by hand and the larger ones are scaled from the last of them. drawIcon turns a
 * layout into an image by painting masks back to front, so each layer covers part of the one
 * before. Every image goes out as BMP and PNG, and those up to 96 pixels are also gathered into
 * one ICO.
 */
#include "canvas.h"
#include "icon_files.h"
#include "pictures.h"
#include "shapes.h"

#include <iterator>
#include <string>

// The program's icon: a corner of the board with a red and a blue piece in its lower holes.

namespace {

struct IconLayout {
    std::int32_t size;
    // In 1/256 pixel of this size.
    std::int64_t corner, outline, holeRadius, discRadius;
    Vec holes[4]; // upper left, upper right, lower left, lower right
};

constexpr std::int64_t S = SubPixel;

// Opposite hole centres add up to the size, as 13.5 + 34.5 = 48, which keeps the holes centred.
// scaledLayout takes its proportions from the entry at index 2, so the 48-pixel layout must stay
// there.
constexpr IconLayout SmallLayouts[] = {
    {16,
     3 * S,
     S,
     3 * S,
     5 * S / 2,
     {{9 * S / 2, 9 * S / 2},
      {23 * S / 2, 9 * S / 2},
      {9 * S / 2, 23 * S / 2},
      {23 * S / 2, 23 * S / 2}}},
    {32,
     6 * S,
     3 * S / 2,
     6 * S + S / 4,
     11 * S / 2,
     {{9 * S, 9 * S}, {23 * S, 9 * S}, {9 * S, 23 * S}, {23 * S, 23 * S}}},
    {48,
     8 * S,
     2 * S,
     19 * S / 2,
     33 * S / 4,
     {{27 * S / 2, 27 * S / 2},
      {69 * S / 2, 27 * S / 2},
      {27 * S / 2, 69 * S / 2},
      {69 * S / 2, 69 * S / 2}}},
};

// The larger icons (menus and software centres ask for 64 to 256, a doubled window for 96)
// keep the proportions of the 48-pixel one, each drawn at its own size.
IconLayout scaledLayout(std::int32_t size) {
    const IconLayout& b = SmallLayouts[2];
    // Half the divisor is added to round to the nearest unit: an outline of 512 at size 64 gives
    // (32768 + 24) / 48 = 683.
    const auto scale = [&](std::int64_t v) { return (v * size + b.size / 2) / b.size; };
    IconLayout l{size, scale(b.corner), scale(b.outline), scale(b.holeRadius), scale(b.discRadius),
                 {}};
    for (int i = 0; i < 4; ++i) l.holes[i] = {scale(b.holes[i].x), scale(b.holes[i].y)};
    return l;
}

constexpr std::int32_t LargeSizes[] = {64, 96, 128, 256};

Tint discTint(Colour light, Colour dark, const Vec& centre, std::int64_t radius, std::int32_t x,
              std::int32_t y) {
    const Vec p = pixelCentre(x, y);
    // Only the height counts: t is 0 at the disc's top, 128 at its centre and 256 at its bottom.
    // The clamp is for edge pixels whose centre lies just outside the disc.
    const std::int64_t t = clampInt((p.y - centre.y + radius) * 128 / radius, 0, 256);
    return mixTint(opaque(light), opaque(dark), t);
}

void paintDisc(Canvas& canvas, const IconLayout& l, Vec centre, Colour light, Colour dark) {
    const std::int32_t n = l.size;
    const Mask disc =
        rasterize(n, n, [&](Vec p) { return circleDistance(p, centre, l.discRadius); });
    paintMaskWith(canvas, disc, [&](std::int32_t x, std::int32_t y) {
        return discTint(light, dark, centre, l.discRadius, x, y);
    });
    // The sheen: a soft white cap over the upper part of the disc.
    const Vec capCentre{centre.x, centre.y - l.discRadius * 3 / 10};
    const Mask cap = rasterize(n, n, [&](Vec p) {
        const std::int64_t e =
            ellipseDistance(p, capCentre, l.discRadius * 7 / 10, l.discRadius * 5 / 10);
        const std::int64_t inDisc = circleDistance(p, centre, l.discRadius - S / 2);
        // The larger of two distances keeps only the points inside both shapes, so the cap stays
        // half a pixel within the disc's edge.
        return e > inDisc ? e : inDisc;
    });
    paintMaskWith(canvas, cap, [&](std::int32_t, std::int32_t y) {
        // The alpha falls from 170 at the disc's top to 20 at its centre. The cap reaches a fifth
        // of the radius below the centre, where t would be 307 and the alpha -9 without the clamp.
        const std::int64_t t = clampInt(
            (pixelCentre(0, y).y - (centre.y - l.discRadius)) * 256 / l.discRadius, 0, 256);
        return withAlpha(opaque(0xFFFFFF), std::int32_t(170 - t * 150 / 256));
    });
}

ImageData drawIcon(const IconLayout& l) {
    const std::int32_t n = l.size;
    const std::int64_t side = std::int64_t(n) * S;
    Canvas canvas(n, n);
    const Mask frame = rasterize(n, n, [&](Vec p) {
        return roundedBoxDistance(p, {0, 0}, {side, side}, l.corner);
    });
    // Adding to the distance shrinks the shape, so a border of the frame stays visible around the
    // face.
    const Mask face = rasterize(n, n, [&](Vec p) {
        return roundedBoxDistance(p, {0, 0}, {side, side}, l.corner) + l.outline;
    });
    paintMask(canvas, frame, opaque(0x2A3038));
    paintMaskWith(canvas, face, [&](std::int32_t, std::int32_t y) {
        return mixTint(opaque(0xD2D8E0), opaque(0x96A0AC), y * 256 / n);
    });
    for (const Vec& h : l.holes) {
        // Painted before the hole, which hides all of it but a light crescent at the lower right,
        // about 0.8 pixel at its widest.
        const Mask rim = rasterize(n, n, [&](Vec p) {
            return circleDistance(p, {h.x + S / 3, h.y + S / 3}, l.holeRadius + S / 3);
        });
        paintMask(canvas, rim, opaque(0xE8EDF2));
        const Mask hole =
            rasterize(n, n, [&](Vec p) { return circleDistance(p, h, l.holeRadius); });
        paintMask(canvas, hole, opaque(0x1B1D21));
    }
    paintDisc(canvas, l, l.holes[2], 0xF23A3A, 0xA80E0E);
    paintDisc(canvas, l, l.holes[3], 0x4470F4, 0x1430A8);
    return toImage(canvas);
}

} // namespace

void addProgramIcons(PictureList& out) {
    std::vector<IconLayout> layouts(std::begin(SmallLayouts), std::end(SmallLayouts));
    for (std::int32_t size : LargeSizes) layouts.push_back(scaledLayout(size));
    std::vector<ImageData> windowsSizes;
    for (const IconLayout& l : layouts) {
        const ImageData image = drawIcon(l);
        const std::string size = std::to_string(l.size);
        out.push_back({"icon/vorn" + size + ".bmp", bmp32(image)});
        out.push_back({"icon/vorn" + size + ".png", encodePng(image)});
        // Windows takes 64 at 200% and 96 at 300% (per-monitor DPI aware), drawn, not stretched.
        if (l.size <= 96) windowsSizes.push_back(image);
    }
    out.push_back({"icon/vorn.ico", encodeIco(windowsSizes)});
}
