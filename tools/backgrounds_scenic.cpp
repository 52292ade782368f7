/*
 * Paints three scenes layer by layer, back to front, in integer maths. A scene first gives the
 * whole canvas a base at full coverage, then blends glows, shapes and noise over it, and
 * toImageDithered turns the result into opaque 8-bit colours. Shapes are measured in 1/256 pixel
 * and noise in 1/256 of a cell, so x * 256 / 170 means cells 170 pixels wide. The seeds are
 * constants, so repeated runs draw the same picture.
 */
#include "backgrounds.h"

#include "fixed_math.h"
#include "pictures.h"
#include "shapes.h"

namespace {

constexpr std::int32_t W = BackgroundWidth, H = BackgroundHeight;

void fillRows(Canvas& canvas, std::initializer_list<ColourStop> stops) {
    for (std::int32_t y = 0; y < canvas.height; ++y) {
        // With a height of 480, row 240 takes the colour at 128; the last row gets 255, just short
        // of the final stop.
        const Tint c = gradientAt(stops, y * 256 / canvas.height);
        for (std::int32_t x = 0; x < canvas.width; ++x) blendOver(canvas.at(x, y), c, 256);
    }
}

// A soft round glow: colour at full strength in the middle, fading to nothing at radius.
void addGlow(Canvas& canvas, Vec centre, std::int64_t radius, const Tint& colour) {
    // The extra pixel makes up for both divisions rounding down, so the square still holds the
    // whole circle.
    const std::int64_t r = radius / SubPixel + 1;
    const std::int32_t x0 = std::int32_t(centre.x / SubPixel - r);
    const std::int32_t y0 = std::int32_t(centre.y / SubPixel - r);
    for (std::int32_t y = y0; y <= y0 + 2 * r; ++y) {
        if (y < 0 || y >= canvas.height) continue;
        for (std::int32_t x = x0; x <= x0 + 2 * r; ++x) {
            if (x < 0 || x >= canvas.width) continue;
            const std::int64_t d = distanceTo(pixelCentre(x, y), centre);
            // Leaving here keeps t within 1..256, and a radius of 0 never reaches the division.
            if (d >= radius) continue;
            const std::int64_t t = 256 - d * 256 / radius;
            // Squaring bends the fade: halfway out t is 128 and the coverage 64, a quarter instead
            // of a half.
            blendOver(canvas.at(x, y), colour, t * t / 256);
        }
    }
}

// A small disc with a soft edge, drawn only near its centre.
void addDot(Canvas& canvas, Vec centre, std::int64_t radius, const Tint& colour) {
    const std::int32_t cx = std::int32_t(centre.x / SubPixel),
                       cy = std::int32_t(centre.y / SubPixel);
    const std::int32_t r = std::int32_t(radius / SubPixel) + 2;
    for (std::int32_t y = cy - r; y <= cy + r; ++y) {
        // Canvas::at does no bounds check, so a dot near the border has to be clipped here.
        if (y < 0 || y >= canvas.height) continue;
        for (std::int32_t x = cx - r; x <= cx + r; ++x) {
            if (x < 0 || x >= canvas.width) continue;
            const std::int64_t cov = coverageAt(circleDistance(pixelCentre(x, y), centre, radius));
            if (cov > 0) blendOver(canvas.at(x, y), colour, cov);
        }
    }
}

// A ridge line: y of the skyline at column x, in 1/256 pixel.
std::int64_t ridge(std::int32_t x, std::int64_t base, std::int64_t amplitude, std::int64_t scale,
                   std::uint32_t seed) {
    const std::int64_t broad = valueNoise(std::int64_t(x) * 256 / scale, 0, seed) - 32768;
    // Cells a quarter as wide give the small bumps; scale must be at least 4, or the divisor
    // becomes 0.
    const std::int64_t fine = valueNoise(std::int64_t(x) * 256 / (scale / 4), 7, seed + 1) - 32768;
    // The noise swings about 32768 either way, so the skyline stays within 6/5 of amplitude around
    // base: about 26 pixels for an amplitude of 22.
    return base * SubPixel + (broad * amplitude + fine * amplitude / 5) * SubPixel / 32768;
}

void addHills(Canvas& canvas, std::int64_t base, std::int64_t amplitude, std::int64_t scale,
              std::uint32_t seed, const Tint& top, const Tint& bottom) {
    for (std::int32_t x = 0; x < canvas.width; ++x) {
        const std::int64_t edge = ridge(x, base, amplitude, scale, seed);
        for (std::int32_t y = 0; y < canvas.height; ++y) {
            // The distance is negative below the skyline, so the ground is covered and the sky is
            // left alone.
            const std::int64_t cov = coverageAt(edge - pixelCentre(x, y).y);
            if (cov == 0) continue;
            // The tint runs from top to bottom over the 80 pixels under the skyline, following its
            // shape.
            const std::int64_t t = clampInt((y * SubPixel - edge) / 80, 0, 256);
            blendOver(canvas.at(x, y), mixTint(top, bottom, t), cov);
        }
    }
}

// Stars everywhere but behind the moon, whose dark side hides them.
void addStars(Canvas& canvas, Vec moon, std::int64_t moonRadius) {
    Rng rng(20240611);
    for (int i = 0; i < 340; ++i) {
        // All of a star's random draws come before the moon test, so moving the moon hides
        // different stars without reshuffling the others.
        const std::int64_t x = rng.range(0, W * 256 - 1), y = rng.range(0, 400 * 256);
        const std::int64_t r = rng.range(0, 255);
        // The square keeps most stars dim: r = 128 gives 101, well under the middle of the 50..255
        // range.
        const std::int64_t bright = 50 + r * r * 205 / (255 * 255);
        const std::int64_t radius = 110 + bright * 170 / 255;
        const Colour hue = rng.range(0, 3) == 0 ? 0xFFE8C8 : 0xD8E4FF;
        // A star's radius is at most 280/256 pixel, so the margin of 3 pixels keeps its dot off
        // the disc.
        if (distanceTo({x, y}, moon) < moonRadius + 3 * SubPixel) continue;
        // Fainter near the horizon glow.
        const std::int64_t fade = clampInt(256 - (y / 256 - 250) * 2, 90, 256);
        Tint c = withAlpha(opaque(hue), std::int32_t(bright * fade / 256));
        addDot(canvas, {x, y}, radius, c);
        // Brightness passes 235 from r = 243 up, so about one star in twenty gets a halo.
        if (bright > 235) addGlow(canvas, {x, y}, 7 * SubPixel, withAlpha(opaque(hue), 70));
    }
}

void addMoon(Canvas& canvas, Vec centre, std::int64_t radius) {
    addGlow(canvas, centre, radius * 4, withAlpha(opaque(0x8C90C8), 60));
    // The crescent is the disc minus a slightly smaller circle shifted up and right, which leaves
    // the lower left lit.
    const Vec bite{centre.x + radius * 45 / 100, centre.y - radius * 25 / 100};
    // The box of 40 pixels around the centre must hold the disc and its soft edge; a larger radius
    // needs a larger box.
    const Mask moon = rasterize(
        W, H, std::int32_t(centre.x / SubPixel - 40), std::int32_t(centre.y / SubPixel - 40),
        std::int32_t(centre.x / SubPixel + 40), std::int32_t(centre.y / SubPixel + 40), [&](Vec p) {
            const std::int64_t outer = circleDistance(p, centre, radius);
            const std::int64_t inner = -circleDistance(p, bite, radius * 88 / 100);
            return outer > inner ? outer : inner;
        });
    paintMaskWith(canvas, moon, [&](std::int32_t x, std::int32_t y) {
        // Brightness grows with distance from the bite: t is about 20 along the inner edge and
        // about 183 at the far rim.
        const std::int64_t t = clampInt(
            (distanceTo(pixelCentre(x, y), bite) - radius * 80 / 100) * 256 / radius, 0, 256);
        return mixTint(opaque(0xE8DDB0), opaque(0xFFF6DA), t);
    });
}

} // namespace

ImageData drawNightSky() {
    Canvas canvas(W, H);
    fillRows(canvas, {{0, 0x04061A}, {110, 0x0A1234}, {200, 0x1B1E4E}, {256, 0x3A2B62}});
    addGlow(canvas, {320 * SubPixel, 560 * SubPixel}, 330 * SubPixel,
            withAlpha(opaque(0x5B3C7A), 110));
    const Vec moon{566 * SubPixel, 66 * SubPixel};
    // Stars go in before the moon and the hills, so the hills cover those that fall below the
    // skyline. The radius must match the one given to addMoon.
    addStars(canvas, moon, 24 * SubPixel);
    addMoon(canvas, moon, 24 * SubPixel);
    // The lighter, farther ridge comes first so that the darker one overlaps it. ridge also uses
    // seed + 1, so neighbouring seeds would share noise.
    addHills(canvas, 412, 22, 260, 31, opaque(0x1D1A40), opaque(0x15142E));
    addHills(canvas, 446, 16, 180, 57, opaque(0x0C0C1E), opaque(0x08080F));
    return toImageDithered(canvas);
}

namespace {

constexpr std::int32_t PlankHeight = 60;

// Wood grain along x: thin darker lines that wander with the noise.
Tint woodPixel(std::int32_t x, std::int32_t y, std::uint32_t seed, std::int64_t tone) {
    // The warp in 1/256 pixel: a broad wander and a fine ripple.
    const std::int64_t broad =
        valueNoise(std::int64_t(x) * 256 / 170, std::int64_t(y) * 256 / 26, seed);
    const std::int64_t fine =
        valueNoise(std::int64_t(x) * 256 / 36, std::int64_t(y) * 256 / 9, seed + 9);
    // The broad part moves a line by up to 22 pixels and the fine part by up to 3.
    const std::int64_t warp = (broad - 32768) * 22 * 256 / 32768 + (fine - 32768) * 3 * 256 / 32768;
    const std::int64_t g = (std::int64_t(y) * 256 + warp) / 7;
    // Dividing by 7 makes the pattern repeat every 7 pixels. A negative warp near y = 0 can make g
    // negative, and the mask still yields 0..255 where % would not.
    const std::int64_t phase = g & 255;
    const std::int64_t tri = phase < 128 ? phase * 2 : (255 - phase) * 2; // 0..254
    // Only the peak of the triangle draws a line: tri 150 gives 0, 200 gives 128 and 250 the full
    // 256.
    const std::int64_t line = clampInt((tri - 150) * 256 / 100, 0, 256);
    const std::int64_t mottle =
        (valueNoise(std::int64_t(x) * 256 / 90, std::int64_t(y) * 256 / 60, seed + 3) - 32768) *
        20 / 32768;
    Tint c = mixTint(opaque(0x8E5D37), opaque(0x5C381E), line * 170 / 256);
    // The mottle shifts the tone by up to 20 either way, in patches of 90 by 60 pixels.
    return shade(c, tone + mottle);
}

Tint plankPixel(std::int32_t x, std::int32_t y) {
    const std::int32_t plank = y / PlankHeight, inY = y % PlankHeight;
    // Each plank has an end joint somewhere along it; the two pieces have their own grain.
    const std::int32_t joint = std::int32_t(hashPoint(plank, 0, 77) % 440) + 100;
    const bool second = x >= joint;
    // Seeds lie 13 apart while woodPixel adds 3 and 9, so no two pieces share a noise pattern.
    const std::uint32_t seed = std::uint32_t(plank * 2 + (second ? 1 : 0)) * 13 + 5;
    const std::int64_t tone = 236 + std::int64_t(hashPoint(plank, second, 91) % 40);
    Tint c = woodPixel(x, y, seed, tone);
    // Grooves between the planks and at the joint, with a lit top edge below each groove.
    if (inY < 2)
        c = mixTint(c, opaque(0x24150A), 220);
    else if (inY == 2)
        c = shade(c, 300);
    else if (inY == PlankHeight - 1)
        c = shade(c, 170);
    // The joint is two pixels wide, one on either piece, and is applied last so that it also marks
    // the groove rows.
    const std::int32_t dx = x - joint;
    if (dx == 0 || dx == -1)
        c = mixTint(c, opaque(0x24150A), 200);
    else if (dx == 1)
        c = shade(c, 290);
    return c;
}

} // namespace

ImageData drawWood() {
    Canvas canvas(W, H);
    for (std::int32_t y = 0; y < H; ++y) {
        for (std::int32_t x = 0; x < W; ++x) blendOver(canvas.at(x, y), plankPixel(x, y), 256);
    }
    // A gentle vignette keeps the eye on the board.
    for (std::int32_t y = 0; y < H; ++y) {
        for (std::int32_t x = 0; x < W; ++x) {
            // Stretching dy by 4/3 makes the vignette an ellipse, wider than it is high.
            const std::int64_t dx = x - W / 2, dy = (y - H / 2) * 4 / 3;
            // r2 is 256 at a distance of 400 pixels. At dx = dy = 320 it is 327, which gives a
            // coverage of 103 * 140 / 256 = 56.
            const std::int64_t r2 = (dx * dx + dy * dy) * 256 / (400 * 400);
            blendOver(canvas.at(x, y), opaque(0x140B05),
                      clampInt((r2 - 120) / 2, 0, 256) * 140 / 256);
        }
    }
    return toImageDithered(canvas);
}

ImageData drawDawn() {
    Canvas canvas(W, H);
    // The stops at 222 and 223 are one step apart to draw a hard horizon. They scale with the
    // height while the sun and water rows are fixed pixels, so change them together.
    fillRows(canvas, {{0, 0x262655},
                      {70, 0x5A3F7E},
                      {150, 0xC0668A},
                      {205, 0xF0956E},
                      {222, 0xF9C07A},
                      {223, 0x6E4A78},
                      {256, 0x2C2248}});
    const Vec sun{84 * SubPixel, 412 * SubPixel};
    addGlow(canvas, sun, 260 * SubPixel, withAlpha(opaque(0xFFD9A0), 120));
    // Long thin clouds, lit from below.
    for (std::int32_t y = 60; y < 360; ++y) {
        // Cells 150 wide and 11 high stretch the noise into streaks; the second, larger noise
        // gathers them into patches.
        for (std::int32_t x = 0; x < W; ++x) {
            const std::int64_t n =
                valueNoise(std::int64_t(x) * 256 / 150, std::int64_t(y) * 256 / 11, 404);
            const std::int64_t band =
                valueNoise(std::int64_t(x) * 256 / 400, std::int64_t(y) * 256 / 70, 405);
            // Cloud appears only where the two noises together pass 80000: a sum of 92000 gives
            // 100, and 110720 the full 256.
            const std::int64_t density = clampInt((n + band - 80000) / 120, 0, 256);
            if (density == 0) continue;
            blendOver(canvas.at(x, y), withAlpha(opaque(0xFFC2A8), 110), density);
        }
    }
    // The sun half risen, and its light on the water.
    const Mask disc = rasterize(W, H, 40, 360, 130, 417,
                                [&](Vec p) { return circleDistance(p, sun, 30 * SubPixel); });
    // The disc would reach row 442, but its box ends at 417, which cuts it at the horizon. Painted
    // after the clouds, it hides those behind it.
    paintMask(canvas, disc, opaque(0xFFE7B0));
    for (std::int32_t y = 418; y < H; ++y) {
        // The light widens downwards by 3 pixels every 2 rows: 26 at row 418, 86 at row 458.
        const std::int64_t spread = 26 + (y - 418) * 3 / 2;
        for (std::int32_t x = 0; x < W; ++x) {
            const std::int64_t dx = std::abs(x - 84);
            // The sideways fade reaches 0 at twice the spread, so this skip saves noise calls
            // without changing the picture.
            if (dx > spread * 2) continue;
            const std::int64_t ripple =
                valueNoise(std::int64_t(x) * 256 / 26, std::int64_t(y) * 256 / 3, 77);
            // Ripple and sideways fade multiply: a ripple of 46240 gives 128, and at dx = spread
            // the fade is 128, so k is 64.
            const std::int64_t k = clampInt((ripple - 36000) / 80, 0, 256) *
                                   clampInt(256 - dx * 128 / spread, 0, 256) / 256;
            blendOver(canvas.at(x, y), withAlpha(opaque(0xFFC98C), 170), k);
        }
    }
    return toImageDithered(canvas);
}
