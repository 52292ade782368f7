/*
 * Integer geometry for antialiased drawing: a shape's distance function turns a point into a
 * distance, which coverageAt in the header makes into a pixel's coverage. The functions build on
 * each other, with length under every distance, segmentDistance under polygonDistance, and
 * insidePolygon supplying its sign. Nothing is kept between calls, so they may be called in any
 * order.
 */
#include "shapes.h"

std::int64_t length(Vec v) {
    // The sum of squares is formed in signed 64 bits, so both components must stay below 2^31 in
    // size.
    return std::int64_t(isqrt(std::uint64_t(v.x * v.x + v.y * v.y)));
}

std::int64_t distanceTo(Vec p, Vec q) {
    return length({p.x - q.x, p.y - q.y});
}

std::int64_t segmentDistance(Vec p, Vec a, Vec b) {
    const Vec ab{b.x - a.x, b.y - a.y};
    const Vec ap{p.x - a.x, p.y - a.y};
    const std::int64_t den = ab.x * ab.x + ab.y * ab.y;
    const std::int64_t dot = ap.x * ab.x + ap.y * ab.y;
    // Coinciding ends give den 0 and must leave here, before the division by den.
    if (den == 0 || dot <= 0) return length(ap);
    if (dot >= den) return distanceTo(p, b);
    // The foot of the perpendicular, with t in 1/65536 of the segment; splitting the
    // division keeps the products inside 64 bits.
    const std::int64_t t = dot / den * 65536 + (dot % den) * 65536 / den;
    // With a (0, 0), b (512, 0) and p (128, 256), den is 262144, dot 65536 and t 16384, so the
    // foot is (128, 0) and the distance 256.
    const Vec foot{a.x + divRound(ab.x * t, 65536), a.y + divRound(ab.y * t, 65536)};
    return distanceTo(p, foot);
}

std::int64_t circleDistance(Vec p, Vec centre, std::int64_t radius) {
    return distanceTo(p, centre) - radius;
}

std::int64_t ellipseDistance(Vec p, Vec centre, std::int64_t rx, std::int64_t ry) {
    const std::int64_t dx = p.x - centre.x, dy = p.y - centre.y;
    const std::int64_t d = length({dx, dy});
    // The centre has no direction to divide by; the nearest rim point lies along the shorter
    // radius.
    if (d == 0) return -(rx < ry ? rx : ry);
    // Radius of the ellipse in the direction of p: rx*ry / sqrt((ry*cos)^2 + (rx*sin)^2).
    const std::int64_t cx = dx * 4096 / d, cy = dy * 4096 / d;
    // cx and cy are the cosine and sine in 1/4096. For rx 512, ry 256 and p 1024 to the right, k
    // is 256, the rim 512 and the result 512.
    const std::int64_t k = length({ry * cx / 4096, rx * cy / 4096});
    const std::int64_t rim = k == 0 ? 0 : rx * ry / k;
    return d - rim;
}

bool insidePolygon(Vec p, const Polygon& poly) {
    bool inside = false;
    const std::size_t n = poly.points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec a = poly.points[j], b = poly.points[i];
        // Counting just one end as level with p skips horizontal edges and counts a corner shared
        // by two edges once.
        if ((a.y > p.y) == (b.y > p.y)) continue;
        const std::int64_t cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // True when the edge crosses p's row to the right of p, found without a division; an odd
        // number of crossings means inside.
        if ((cross > 0) == (b.y > a.y)) inside = !inside;
    }
    return inside;
}

std::int64_t polygonDistance(Vec p, const Polygon& poly) {
    const std::size_t n = poly.points.size();
    // A million pixels away, so an empty polygon covers nothing.
    if (n == 0) return SubPixel * 1000000;
    std::int64_t best = -1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const std::int64_t d = segmentDistance(p, poly.points[j], poly.points[i]);
        if (best < 0 || d < best) best = d;
    }
    return insidePolygon(p, poly) ? -best : best;
}

Vec onEllipse(Vec centre, std::int64_t rx, std::int64_t ry, std::int64_t turn) {
    return {centre.x + divRound(rx * fixedCos(turn), 65536),
            centre.y + divRound(ry * fixedSin(turn), 65536)};
}

Polygon rotated(const Polygon& poly, Vec centre, std::int64_t turn) {
    const std::int64_t c = fixedCos(turn), s = fixedSin(turn);
    Polygon out;
    for (const Vec& v : poly.points) {
        // Offsets come from the unturned corner, so each result is rounded once; turning an
        // already turned polygon adds rounding again.
        const std::int64_t dx = v.x - centre.x, dy = v.y - centre.y;
        out.points.push_back({centre.x + divRound(dx * c - dy * s, 65536),
                              centre.y + divRound(dx * s + dy * c, 65536)});
    }
    return out;
}

std::int64_t roundedBoxDistance(Vec p, Vec topLeft, Vec bottomRight, std::int64_t radius) {
    const std::int64_t cx = (topLeft.x + bottomRight.x) / 2, cy = (topLeft.y + bottomRight.y) / 2;
    // Folds p into one quadrant, relative to the corner circle's centre. For a box from 0 to 2560
    // with radius 512, p (2560, 1280) gives qx 512 and qy -768, hence 0, on the edge.
    const std::int64_t qx = std::abs(p.x - cx) - ((bottomRight.x - topLeft.x) / 2 - radius);
    const std::int64_t qy = std::abs(p.y - cy) - ((bottomRight.y - topLeft.y) / 2 - radius);
    const std::int64_t outside = length({qx > 0 ? qx : 0, qy > 0 ? qy : 0});
    const std::int64_t inside = qx > qy ? qx : qy;
    return outside + (inside < 0 ? inside : 0) - radius;
}
