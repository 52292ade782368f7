#include "canvas.h"
#include "lettering.h"
#include "pictures.h"
#include "shapes.h"

namespace {

struct MessageStyle {
    const char* file;
    const char* text;
    std::int32_t width, height;
    std::int32_t left; // where the picture stands in the window
    Colour fillTop, fillBottom, outline;
};

// The words are centred on the window's middle, wherever each picture stands.
constexpr std::int32_t WindowMiddle = WindowWidth / 2;

constexpr MessageStyle Styles[] = {
    {"message/win.bmp", "YOU WIN!", 321, 35, WinPictureX, 0xFFF4B0, 0xF2A200, 0x2A1800},
    {"message/lost.bmp", "YOU LOST", 251, 40, LostPictureX, 0xE2EEFF, 0x4F86E8, 0x0A1430},
    {"message/draw.bmp", "DRAW", 229, 40, DrawPictureX, 0xFFFFFF, 0xAEB8C6, 0x1A1E26},
};

constexpr std::int64_t CapHeight = 26 * SubPixel;
constexpr std::int64_t CapTop = 4 * SubPixel;
constexpr std::int64_t StrokeShare = 210; // of 1000 of the cap height
constexpr std::int64_t Outline = 5 * SubPixel / 2;

ImageData drawMessage(const MessageStyle& s) {
    const Lettering text = layText(s.text, (WindowMiddle - s.left) * SubPixel + SubPixel / 2,
                                   CapTop, CapHeight, StrokeShare);
    const std::int32_t x0 = std::int32_t(text.left / SubPixel) - 6;
    const std::int32_t x1 = std::int32_t(text.right / SubPixel) + 6;
    // One distance field serves the fill, the outline and the shadow.
    Mask outline = rasterize(s.width, s.height, x0, 0, x1, s.height, [&](Vec p) {
        return strokeDistance(p, text) - text.halfWidth - Outline;
    });
    Mask fill = rasterize(s.width, s.height, x0, 0, x1, s.height,
                          [&](Vec p) { return strokeDistance(p, text) - text.halfWidth; });
    const Mask shadow = blurMask(shiftMask(outline, 1, 2), 1);

    Canvas canvas(s.width, s.height);
    paintMask(canvas, shadow, withAlpha(opaque(0x000000), 150));
    paintMask(canvas, outline, opaque(s.outline));
    const std::int64_t top = text.top + text.halfWidth / 2,
                       bottom = text.bottom - text.halfWidth / 2;
    paintMaskWith(canvas, fill, [&](std::int32_t, std::int32_t y) {
        const std::int64_t t = clampInt((pixelCentre(0, y).y - top) * 256 / (bottom - top), 0, 256);
        // A brighter band across the upper half, as on polished metal.
        const std::int64_t sheen = t < 110 ? 60 : 0;
        return mixTint(mixTint(opaque(s.fillTop), opaque(s.fillBottom), t), opaque(0xFFFFFF),
                       sheen);
    });
    return toImage(canvas);
}

} // namespace

void addMessages(PictureList& out) {
    for (const MessageStyle& s : Styles) out.push_back({s.file, bmp32(drawMessage(s))});
}
