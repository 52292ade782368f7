#include "canvas.h"
#include "pictures.h"
#include "shapes.h"

namespace {

struct FieldStyle {
    const char* file;
    Colour face;
    Colour hole;
    std::int64_t bevelLight; // shade of the lit bevels, out of 256
    std::int64_t bevelDark;  // shade of the bevels in shadow
};

// The hole colour is shared: the translucent pieces show it, so they look the same on
// every field.
constexpr Colour HoleColour = 0x1B1D21;

constexpr FieldStyle Styles[] = {
    {"field/1-silver.bmp", 0xB4BCC6, HoleColour, 330, 150},
    {"field/2-amber.bmp", 0xDDA22E, HoleColour, 320, 150},
    {"field/3-jade.bmp", 0x2F8C6A, HoleColour, 360, 140},
    {"field/4-ivory.bmp", 0xE6E0D2, HoleColour, 300, 160},
};

constexpr std::int64_t HoleRadius = 21 * SubPixel + SubPixel / 2;
constexpr std::int64_t RimWidth = 5 * SubPixel / 2;
constexpr std::int64_t FrameLine = 1 * SubPixel;
constexpr std::int64_t FrameBevel = 3 * SubPixel;

// The face with its frame: a dark outer line, then a rounded edge lit on the top and left.
Tint faceAt(const FieldStyle& s, Vec p) {
    const Tint face = opaque(s.face);
    const std::int64_t left = p.x, top = p.y;
    const std::int64_t right = FieldWidth * SubPixel - p.x, bottom = FieldHeight * SubPixel - p.y;
    std::int64_t edge = left;
    bool lit = true;
    if (top < edge) edge = top;
    if (right < edge) edge = right, lit = false;
    if (bottom < edge) edge = bottom, lit = false;
    const Tint bevel = shade(face, lit ? s.bevelLight : s.bevelDark);
    const std::int64_t depth = clampInt((edge - FrameLine) * 256 / FrameBevel, 0, 256);
    const Tint c = mixTint(face, bevel, smooth256(256 - depth));
    return mixTint(c, shade(face, 80), coverageAt(edge - FrameLine));
}

// The nearest hole centre to p.
Vec nearestHole(Vec p) {
    auto nearest = [](std::int64_t v, std::int64_t first, std::int64_t count) {
        const std::int64_t i = divRound(v - first, HoleStep * SubPixel);
        return first + clampInt(i, 0, count - 1) * HoleStep * SubPixel;
    };
    return {nearest(p.x, HoleLeft * SubPixel + SubPixel / 2, Columns),
            nearest(p.y, HoleTop * SubPixel + SubPixel / 2, Rows)};
}

Tint fieldPixel(const FieldStyle& s, Vec p) {
    const Vec c = nearestHole(p);
    const std::int64_t dx = p.x - c.x, dy = p.y - c.y;
    const std::int64_t d = length({dx, dy});
    // How much the surface here faces the light from the top left, -256..256.
    const std::int64_t facing = d == 0 ? 0 : (dx + dy) * 181 / d;
    Tint colour = faceAt(s, p);
    // The chamfer down into the hole: lit on the far (lower right) side.
    const std::int64_t onRim = coverageAt(d - HoleRadius - RimWidth);
    if (onRim > 0) {
        const std::int64_t depth = clampInt((HoleRadius + RimWidth - d) * 256 / RimWidth, 0, 256);
        const Tint rim = shade(colour, 256 + facing * 90 / 256 - 20);
        colour = mixTint(colour, rim, onRim * smooth256(depth) / 256);
    }
    const std::int64_t inHole = coverageAt(d - HoleRadius);
    if (inHole > 0) {
        // The wall just inside the rim is in shade, most on the upper left.
        const std::int64_t wall =
            clampInt((d - (HoleRadius - 4 * SubPixel)) * 64 / SubPixel, 0, 256);
        const Tint hole = opaque(s.hole);
        const Tint shadow = shade(hole, 150 + facing * 60 / 256);
        colour = mixTint(colour, mixTint(hole, shadow, smooth256(wall)), inHole);
    }
    return colour;
}

ImageData drawField(const FieldStyle& s) {
    Canvas canvas(FieldWidth, FieldHeight);
    for (std::int32_t y = 0; y < FieldHeight; ++y) {
        for (std::int32_t x = 0; x < FieldWidth; ++x) {
            blendOver(canvas.at(x, y), fieldPixel(s, pixelCentre(x, y)), 256);
        }
    }
    return toImageDithered(canvas);
}

} // namespace

void addFields(PictureList& out) {
    for (const FieldStyle& s : Styles) out.push_back({s.file, bmp24(drawField(s))});
}
