#pragma once

// Signed distances to simple shapes, in 1/256 pixel (negative inside), and the masks
// made from them. A pixel's coverage comes from the distance at its centre, which gives
// smooth edges with 256 levels.

#include "canvas.h"
#include "fixed_math.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

struct Vec {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// A point given in pixels, 1/256 pixel units after construction.
constexpr Vec at(std::int64_t xPx, std::int64_t yPx) {
    return {xPx * SubPixel, yPx * SubPixel};
}
// Centre of pixel (x, y).
constexpr Vec pixelCentre(std::int64_t x, std::int64_t y) {
    return {x * SubPixel + SubPixel / 2, y * SubPixel + SubPixel / 2};
}

std::int64_t length(Vec v);
std::int64_t distanceTo(Vec p, Vec q);
std::int64_t segmentDistance(Vec p, Vec a, Vec b);
std::int64_t circleDistance(Vec p, Vec centre, std::int64_t radius);
// An axis-aligned ellipse: distance along the ray from the centre, good near the rim.
std::int64_t ellipseDistance(Vec p, Vec centre, std::int64_t rx, std::int64_t ry);

struct Polygon {
    std::vector<Vec> points;
};

bool insidePolygon(Vec p, const Polygon& poly);
std::int64_t polygonDistance(Vec p, const Polygon& poly);
// Point on an ellipse around centre at an angle in 1/65536 turns (0 right, 1/4 down).
Vec onEllipse(Vec centre, std::int64_t rx, std::int64_t ry, std::int64_t turn);
// The polygon turned by turn around centre.
Polygon rotated(const Polygon& poly, Vec centre, std::int64_t turn);

// Coverage of a pixel whose centre lies at signed distance d from the edge.
constexpr std::int32_t coverageAt(std::int64_t d) {
    return std::int32_t(clampInt(SubPixel / 2 - d, 0, SubPixel));
}

// A mask from a signed distance function, evaluated at pixel centres inside the given box
// (pixels outside it stay uncovered).
template <class Sdf>
Mask rasterize(std::int32_t w, std::int32_t h, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1, Sdf sdf) {
    Mask mask(w, h);
    x0 = std::int32_t(clampInt(x0, 0, w));
    y0 = std::int32_t(clampInt(y0, 0, h));
    x1 = std::int32_t(clampInt(x1, 0, w));
    y1 = std::int32_t(clampInt(y1, 0, h));
    for (std::int32_t y = y0; y < y1; ++y) {
        for (std::int32_t x = x0; x < x1; ++x) mask.at(x, y) = coverageAt(sdf(pixelCentre(x, y)));
    }
    return mask;
}

template <class Sdf> Mask rasterize(std::int32_t w, std::int32_t h, Sdf sdf) {
    return rasterize(w, h, 0, 0, w, h, sdf);
}

// A box from (x0, y0) to (x1, y1) with corners rounded by radius.
std::int64_t roundedBoxDistance(Vec p, Vec topLeft, Vec bottomRight, std::int64_t radius);
