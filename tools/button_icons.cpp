#include "canvas.h"
#include "pictures.h"
#include "shapes.h"

// The toggle buttons add their icon onto a face that runs from light grey to near black,
// so every icon is a white symbol in an opaque black outline: it reads on both ends, and
// an opaque pixel covers the face whatever its shade.

namespace {

constexpr std::int32_t W = ButtonIconSize.width, H = ButtonIconSize.height;
constexpr Vec Centre{W * SubPixel / 2, H* SubPixel / 2};
constexpr std::int64_t Outline = 5 * SubPixel / 4;

template <class Sdf> ImageData drawSymbol(Sdf sdf) {
    const Mask outline = rasterize(W, H, [&](Vec p) { return sdf(p) - Outline; });
    const Mask fill = rasterize(W, H, sdf);
    Canvas canvas(W, H);
    paintMask(canvas, outline, opaque(0x000000));
    paintMaskWith(canvas, fill, [&](std::int32_t, std::int32_t y) {
        // A faint shade toward the bottom gives the symbol some body.
        return mixTint(opaque(0xFFFFFF), opaque(0xD0D6DE), y * 256 / H);
    });
    return toImage(canvas);
}

// A gear of 8 teeth around a hole.
std::int64_t gearDistance(Vec p) {
    constexpr std::int64_t Body = 6 * SubPixel + SubPixel / 4;
    constexpr std::int64_t Tip = 9 * SubPixel;
    constexpr std::int64_t Hole = 2 * SubPixel + SubPixel * 3 / 4;
    std::int64_t d = circleDistance(p, Centre, Body);
    const Polygon tooth{{{Centre.x - 19 * SubPixel / 10, Centre.y - Body + SubPixel},
                         {Centre.x - 6 * SubPixel / 5, Centre.y - Tip},
                         {Centre.x + 6 * SubPixel / 5, Centre.y - Tip},
                         {Centre.x + 19 * SubPixel / 10, Centre.y - Body + SubPixel}}};
    for (std::int64_t i = 0; i < 8; ++i) {
        const std::int64_t t = polygonDistance(p, rotated(tooth, Centre, i * 65536 / 8 + 4096));
        if (t < d) d = t;
    }
    const std::int64_t hole = -circleDistance(p, Centre, Hole);
    return d > hole ? d : hole;
}

constexpr std::int64_t RingOuter = 7 * SubPixel + SubPixel / 2;
constexpr std::int64_t RingInner = 4 * SubPixel + SubPixel * 3 / 4;

std::int64_t ringDistance(Vec p) {
    const std::int64_t outer = circleDistance(p, Centre, RingOuter);
    const std::int64_t inner = -circleDistance(p, Centre, RingInner);
    return outer > inner ? outer : inner;
}

// The same ring with a dot in its middle: the "on" twin of the plain ring.
std::int64_t ringWithDotDistance(Vec p) {
    const std::int64_t ring = ringDistance(p);
    const std::int64_t dot = circleDistance(p, Centre, 2 * SubPixel + SubPixel / 2);
    return ring < dot ? ring : dot;
}

} // namespace

void addButtonIcons(PictureList& out) {
    out.push_back({"another/gr.bmp", bmp32(drawSymbol(gearDistance))});
    out.push_back({"another/sy.bmp", bmp32(drawSymbol(ringDistance))});
    out.push_back({"another/sn.bmp", bmp32(drawSymbol(ringWithDotDistance))});
}
