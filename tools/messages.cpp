/*
 * Draws the end-of-game pictures, each a headline above a smaller hint, on a transparent ground.
 * addMessages takes each entry of Styles through drawMessage, which has layLine place both lines
 * and then turns stroke distances into masks. The masks are painted from back to front: a soft
 * shadow, a dark outline, then the coloured letters, so each layer leaves only the rim of the one
 * below in view.
 */
#include "canvas.h"
#include "lettering.h"
#include "pictures.h"
#include "shapes.h"

#include <algorithm>

namespace {

// One line of lettering: the top of its capitals, their outer height and the width of the
// dark outline around them, all in 1/256 pixel.
struct LineStyle {
    std::int64_t capTop, capHeight, outline;
};

struct MessageStyle {
    const char* file;
    const char* text;
    PictureSize size;
    std::int32_t left; // where the picture stands in the window
    Colour fillTop, fillBottom, outline;
    LineStyle headline, hint;
};

// The words are centred on the window's middle, wherever each picture stands.
constexpr std::int32_t WindowMiddle = WindowWidth / 2;

// Under every headline, what to do next, in smaller capitals.
constexpr const char* Hint = "PRESS ANY KEY";

// The headline spans 3 to 18 pixels and the hint 23 to 31. With their outlines they reach 20 and
// 21.75, so 1.75 pixels stay between them; the larger pair below leaves 2.
constexpr LineStyle Headline35 = {3 * SubPixel, 15 * SubPixel, 2 * SubPixel};
constexpr LineStyle Hint35 = {23 * SubPixel, 8 * SubPixel, 5 * SubPixel / 4};
constexpr LineStyle Headline40 = {3 * SubPixel, 18 * SubPixel, 2 * SubPixel};
constexpr LineStyle Hint40 = {26 * SubPixel + SubPixel / 2, 9 * SubPixel, 3 * SubPixel / 2};

constexpr MessageStyle Styles[] = {
    {"message/win.bmp", "YOU WIN!", WinPictureSize, WinPictureX, 0xFFF4B0, 0xF2A200, 0x2A1800,
     Headline35, Hint35},
    {"message/lost.bmp", "YOU LOST", LostPictureSize, LostPictureX, 0xE2EEFF, 0x4F86E8, 0x0A1430,
     Headline40, Hint40},
    {"message/draw.bmp", "DRAW", DrawPictureSize, DrawPictureX, 0xFFFFFF, 0xAEB8C6, 0x1A1E26,
     Headline40, Hint40},
};

constexpr std::int64_t StrokeShare = 210; // of 1000 of the cap height

struct Line {
    Lettering text;
    std::int64_t outline;
};

// Subtracting the picture's left edge turns the window's middle into a picture coordinate, and the
// half pixel moves it to a pixel's centre: middle 200 and left 50 give 150 * 256 + 128 = 38528.
Line layLine(const MessageStyle& s, const char* text, const LineStyle& style) {
    return {layText(text, (WindowMiddle - s.left) * SubPixel + SubPixel / 2, style.capTop,
                    style.capHeight, StrokeShare),
            style.outline};
}

ImageData drawMessage(const MessageStyle& s) {
    const Line lines[] = {layLine(s, s.text, s.headline), layLine(s, Hint, s.hint)};
    std::int64_t left = lines[0].text.left, right = lines[0].text.right;
    for (const Line& line : lines) {
        left = std::min(left, line.text.left);
        right = std::max(right, line.text.right);
    }
    // Six pixels of margin hold the widest outline, 2 pixels, even after the division has dropped
    // a fraction.
    const std::int32_t x0 = std::int32_t(left / SubPixel) - 6;
    const std::int32_t x1 = std::int32_t(right / SubPixel) + 6;
    auto outlineDistance = [&](Vec p) {
        // The smallest distance over both lines joins them into one shape, so outlines or shadows
        // that meet are not blended twice.
        std::int64_t best = SubPixel * 100000;
        for (const Line& line : lines) {
            best =
                std::min(best, strokeDistance(p, line.text) - line.text.halfWidth - line.outline);
        }
        return best;
    };
    const Mask outline =
        rasterize(s.size.width, s.size.height, x0, 0, x1, s.size.height, outlineDistance);
    const Mask shadow = blurMask(shiftMask(outline, 1, 1), 1);

    Canvas canvas(s.size.width, s.size.height);
    paintMask(canvas, shadow, withAlpha(opaque(0x000000), 150));
    paintMask(canvas, outline, opaque(s.outline));
    for (const Line& line : lines) {
        const Lettering& text = line.text;
        // Each line has its own mask because its gradient runs over its own height.
        const Mask fill =
            rasterize(s.size.width, s.size.height, x0, 0, x1, s.size.height,
                      [&](Vec p) { return strokeDistance(p, text) - text.halfWidth; });
        // The gradient is drawn in a little at both ends, and the clamp below holds the end
        // colours there. With top 968 and bottom 4408, a y of 2688 gives t = 1720 * 256 / 3440 =
        // 128, just past the bright band.
        const std::int64_t top = text.top + text.halfWidth / 2,
                           bottom = text.bottom - text.halfWidth / 2;
        paintMaskWith(canvas, fill, [&](std::int32_t, std::int32_t y) {
            const std::int64_t t =
                clampInt((pixelCentre(0, y).y - top) * 256 / (bottom - top), 0, 256);
            // A brighter band across the upper half, as on polished metal.
            const std::int64_t sheen = t < 110 ? 60 : 0;
            return mixTint(mixTint(opaque(s.fillTop), opaque(s.fillBottom), t), opaque(0xFFFFFF),
                           sheen);
        });
    }
    return toImage(canvas);
}

} // namespace

void addMessages(PictureList& out) {
    for (const MessageStyle& s : Styles) out.push_back({s.file, bmp32(drawMessage(s))});
}
