#pragma once

// Bold rounded capitals drawn as thick strokes along centre lines, for the result
// pictures. Glyphs are designed on a grid where the centre lines span 0 to 1000 from
// the top of a capital to its baseline.

#include "shapes.h"

#include <string_view>
#include <vector>

struct Stroke {
    Vec a;
    Vec b;
    std::int64_t extra = 0; // added to the stroke's half width (the dot of "!")
};

struct Lettering {
    std::vector<Stroke> strokes;                           // in 1/256 pixel
    std::int64_t halfWidth = 0;                            // half the stroke width, 1/256 pixel
    std::int64_t left = 0, right = 0, top = 0, bottom = 0; // outer extent, 1/256 pixel
};

// Lays out text (capitals, space and "!") with the top of the capitals at top and the
// ink centred on centreX, all in 1/256 pixel. capHeight is the outer height of a capital.
Lettering layText(std::string_view text, std::int64_t centreX, std::int64_t top,
                  std::int64_t capHeight, std::int64_t strokeShare);

// Distance from p to the nearest stroke's centre line, less its extra width.
std::int64_t strokeDistance(Vec p, const Lettering& text);
