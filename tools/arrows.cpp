/*
 * Draws the left and right arrows in a normal and a lit look and adds them to the picture list as
 * BMPs. All four come from one polygon pointing right, which arrowShape enlarges and, for the
 * left, mirrors. drawArrow then rounds it through its distance and paints glow or shadow, outline
 * and fill, in that order.
 */
#include "canvas.h"
#include "pictures.h"
#include "shapes.h"

namespace {

constexpr std::int32_t NormalWidth = ArrowSize.width, NormalHeight = ArrowSize.height;
constexpr std::int32_t LitWidth = HoverArrowSize.width, LitHeight = HoverArrowSize.height;
constexpr std::int64_t Corner = 2 * SubPixel + SubPixel / 2;
constexpr std::int64_t Outline = 2 * SubPixel;
// The middle of the arrow; the lit arrow grows around it.
constexpr Vec Middle{25 * SubPixel, 22 * SubPixel};

// A fat arrow pointing right, before its corners are rounded.
Polygon rightArrow() {
    return {{at(9, 17), at(25, 17), at(25, 6), at(42, 22), at(25, 38), at(25, 27), at(9, 27)}};
}

// Growth is in 1/256, so 272 is 1.0625 times the size. The mirror comes after it and uses the
// normal width for both looks, so the normal and the lit left arrow share one centre.
Polygon arrowShape(bool left, std::int64_t grow) {
    Polygon p = rightArrow();
    for (Vec& v : p.points) {
        v.x = Middle.x + (v.x - Middle.x) * grow / 256;
        v.y = Middle.y + (v.y - Middle.y) * grow / 256;
        if (left) v.x = NormalWidth * SubPixel - v.x;
    }
    return p;
}

struct ArrowLook {
    Colour fillTop, fillBottom, outline;
    std::int64_t grow;
    bool glow;
};

ImageData drawArrow(std::int32_t w, std::int32_t h, bool left, const ArrowLook& look) {
    const Polygon shape = arrowShape(left, look.grow);
    // Taking this off the distance pushes the edge outwards and rounds the corners. It grows with
    // the arrow, from 640 to 680 when lit, while the outline keeps its two pixels.
    const std::int64_t round = Corner * look.grow / 256;
    const Mask fill = rasterize(w, h, [&](Vec p) { return polygonDistance(p, shape) - round; });
    const Mask outline =
        rasterize(w, h, [&](Vec p) { return polygonDistance(p, shape) - round - Outline; });
    Canvas canvas(w, h);
    if (look.glow) {
        const Mask halo = blurMask(outline, 2);
        paintMask(canvas, halo, withAlpha(opaque(0xFFD24A), 255));
        paintMask(canvas, halo, withAlpha(opaque(0xFFF0B0), 160));
    } else {
        paintMask(canvas, blurMask(shiftMask(outline, 1, 2), 1), withAlpha(opaque(0x000000), 120));
    }
    paintMask(canvas, outline, opaque(look.outline));
    const std::int64_t top = 6 * SubPixel, bottom = 38 * SubPixel;
    paintMaskWith(canvas, fill, [&](std::int32_t, std::int32_t y) {
        // The polygon spans 6 to 38, but rounding carries the fill beyond both ends, hence the
        // clamp. The step at 118 lies at 6 + 32 * 118 / 256 = 20.75 pixels, so the gloss ends in a
        // hard edge just above the middle.
        const std::int64_t t = clampInt((pixelCentre(0, y).y - top) * 256 / (bottom - top), 0, 256);
        const Tint base = mixTint(opaque(look.fillTop), opaque(look.fillBottom), t);
        return t < 118 ? mixTint(base, opaque(0xFFFFFF), 70) : base;
    });
    return toImage(canvas);
}

constexpr ArrowLook Normal{0xF4F7FA, 0xA9B6C6, 0x161C26, 256, false};
// Lit up: warmer and a little larger, with a glow around it.
constexpr ArrowLook Lit{0xFFFDF0, 0xFFB428, 0x2A1A04, 272, true};

} // namespace

// The left arrows are drawn from a mirrored shape, not flipped as pictures, so the shadow falls to
// the same side on both.
void addArrows(PictureList& out) {
    out.push_back({"arrow/strl.bmp", bmp32(drawArrow(NormalWidth, NormalHeight, true, Normal))});
    out.push_back({"arrow/strr.bmp", bmp32(drawArrow(NormalWidth, NormalHeight, false, Normal))});
    out.push_back({"arrow/strl1.bmp", bmp32(drawArrow(LitWidth, LitHeight, true, Lit))});
    out.push_back({"arrow/strr1.bmp", bmp32(drawArrow(LitWidth, LitHeight, false, Lit))});
}
