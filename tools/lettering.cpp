/*
 * Turns text into thick strokes and measures how far a point lies from them. glyphFor supplies
 * centre lines in design units, with curves cut into chords by arc; layText scales them, splits
 * the polylines into single segments and centres the row. A caller then subtracts halfWidth from
 * the result of strokeDistance to find the edge of the ink. Lengths stay integers in 1/256 pixel
 * once layText has scaled them.
 */
#include "lettering.h"

namespace {

// A glyph: polylines in design units, plus its width between the outermost centre lines.
struct Glyph {
    std::int64_t width = 0;
    std::vector<std::vector<Vec>> lines;
    std::vector<Vec> dots;
};

// Points along an ellipse from turn t0 to t1 (1/65536 turns), both ends included.
std::vector<Vec> arc(Vec c, std::int64_t rx, std::int64_t ry, std::int64_t t0, std::int64_t t1) {
    // Gives 25 points. Multiplying by i before dividing makes the last one land exactly on t1, and
    // t1 may be smaller than t0 to run the curve backwards.
    std::vector<Vec> points;
    const std::int64_t steps = 24;
    for (std::int64_t i = 0; i <= steps; ++i) {
        points.push_back(onEllipse(c, rx, ry, t0 + (t1 - t0) * i / steps));
    }
    return points;
}

// The last point of a and the first of b become neighbours, so layText draws a straight segment
// between them.
std::vector<Vec> join(std::vector<Vec> a, const std::vector<Vec>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr std::int64_t Turn = 65536;

// x runs from 0 to the width. A character without a case falls through to the blank glyph and
// leaves only a gap, so a new text may need new cases here.
Glyph glyphFor(char c) {
    switch (c) {
    case 'A':
        return {720, {{{0, 1000}, {360, 0}, {720, 1000}}, {{118, 670}, {602, 670}}}, {}};
    case 'D':
        return {640,
                {join({{0, 0}, {0, 1000}, {250, 1000}},
                      join(arc({250, 500}, 390, 500, Turn / 4, -Turn / 4), {{250, 0}, {0, 0}}))},
                {}};
    case 'E':
        return {540, {{{540, 0}, {0, 0}, {0, 1000}, {540, 1000}}, {{0, 500}, {460, 500}}}, {}};
    case 'I':
        return {0, {{{0, 0}, {0, 1000}}}, {}};
    case 'K':
        return {600, {{{0, 0}, {0, 1000}}, {{600, 0}, {0, 600}}, {{230, 370}, {600, 1000}}}, {}};
    case 'L':
        return {520, {{{0, 0}, {0, 1000}, {520, 1000}}}, {}};
    case 'N':
        return {680, {{{0, 1000}, {0, 0}, {680, 1000}, {680, 0}}}, {}};
    case 'O':
        return {760, {arc({380, 500}, 380, 500, 0, Turn)}, {}};
    case 'P':
        return {560,
                {join(join({{0, 1000}, {0, 0}, {280, 0}},
                           arc({280, 270}, 280, 270, -Turn / 4, Turn / 4)),
                      {{0, 540}})},
                {}};
    case 'R':
        return {600,
                {join(join({{0, 1000}, {0, 0}, {300, 0}},
                           arc({300, 260}, 270, 260, -Turn / 4, Turn / 4)),
                      {{0, 520}}),
                 {{270, 520}, {600, 1000}}},
                {}};
    case 'S':
        // The upper arc runs backwards and the lower one forwards, which bends the two halves in
        // opposite directions.
        return {600,
                {join(arc({300, 250}, 280, 250, -Turn * 7 / 100, -Turn * 3 / 4),
                      arc({300, 750}, 300, 250, -Turn / 4, Turn * 43 / 100))},
                {}};
    case 'T':
        return {640, {{{0, 0}, {640, 0}}, {{320, 0}, {320, 1000}}}, {}};
    case 'U':
        return {
            640, {join(join({{0, 0}}, arc({320, 680}, 320, 320, Turn / 2, 0)), {{640, 0}})}, {}};
    case 'W':
        return {1000, {{{0, 0}, {240, 1000}, {500, 240}, {760, 1000}, {1000, 0}}}, {}};
    case 'Y':
        return {640, {{{0, 0}, {320, 500}, {640, 0}}, {{320, 500}, {320, 1000}}}, {}};
    case '!':
        return {0, {{{0, 0}, {0, 640}}}, {{0, 1000}}};
    default:
        return {260, {}, {}}; // space
    }
}

} // namespace

Lettering layText(std::string_view text, std::int64_t centreX, std::int64_t top,
                  std::int64_t capHeight, std::int64_t strokeShare) {
    // The stroke is strokeShare/1000 of the outer cap height; the centre lines span the
    // rest, so the design unit follows from both.
    Lettering out;
    // With capHeight 3840 and strokeShare 210 this is 403, leaving a span of 3034.
    out.halfWidth = capHeight * strokeShare / 2000;
    const std::int64_t span = capHeight - 2 * out.halfWidth; // sub-pixels for 1000 units
    // Glyph widths run between centre lines, so the gap holds a full stroke width plus the visible
    // space, 15 percent of the span.
    const std::int64_t gap = out.halfWidth * 2 + span * 150 / 1000;
    std::vector<Stroke> strokes;
    std::int64_t pen = 0;
    for (char c : text) {
        const Glyph g = glyphFor(c);
        auto place = [&](Vec v) {
            // Adding halfWidth puts the outer edge of the top strokes, not their centre line, at
            // top. x still counts from a pen that started at 0.
            return Vec{pen + v.x * span / 1000, top + out.halfWidth + v.y * span / 1000};
        };
        for (const auto& line : g.lines) {
            for (std::size_t i = 1; i < line.size(); ++i) {
                strokes.push_back({place(line[i - 1]), place(line[i]), 0});
            }
        }
        for (const Vec& d : g.dots) {
            // A stroke of zero length comes out as a round dot; the extra makes it a little
            // thicker than the other strokes.
            strokes.push_back({place(d), place(d), out.halfWidth / 6});
        }
        pen += g.width * span / 1000 + gap;
    }
    // Takes off the gap behind the last glyph and adds the half stroke that sticks out on either
    // side.
    const std::int64_t inkWidth = pen - gap + 2 * out.halfWidth;
    // The strokes can be moved into place only now, since the total width is known only after the
    // last character. The added halfWidth puts the first centre line inside the left edge.
    const std::int64_t shift = centreX - inkWidth / 2 + out.halfWidth;
    for (Stroke& s : strokes) {
        s.a.x += shift;
        s.b.x += shift;
    }
    out.strokes = strokes;
    out.left = centreX - inkWidth / 2;
    out.right = out.left + inkWidth;
    out.top = top;
    out.bottom = top + capHeight;
    return out;
}

std::int64_t strokeDistance(Vec p, const Lettering& text) {
    // Larger than a distance in these pictures; it is also the result for lettering without
    // strokes.
    std::int64_t best = SubPixel * 100000;
    for (const Stroke& s : text.strokes) {
        const std::int64_t d = segmentDistance(p, s.a, s.b) - s.extra;
        if (d < best) best = d;
    }
    return best;
}
