/*
 * Checks the software drawing calls pixel by pixel: each test draws on a small in-memory picture
 * and compares the result with hand-listed pixels or with a slow, plain model of the same rule.
 * The models for lines, discs, put modes and glyphs work without clipping, and the expected pixels
 * are cut to the picture afterwards, so clipping faults show as differences. Most pictures are
 * local values, but the tests for a missing target use the shared pages, which have to be opened
 * and a work page selected before anything is drawn. The version counter is checked too: it has to
 * change with a drawing and stay put when nothing is drawn.
 */
#include "picture_check.h"
#include "platform/core/draw.h"
#include "platform/core/font8x8.h"
#include "platform/core/pages.h"
#include "platform/core/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Colour Ground = 0xFF102030;
// Half-transparent on purpose: the shape tests expect this exact value back, so lines, boxes,
// discs and text have to store the colour, alpha included, and not blend it.
constexpr Colour Ink = 0x80C0FFEE;

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// Builds the picture directly, without createImage, so there is no handle to destroy. The version
// keeps its initial value, which the empty-source test expects to be 0.
ImageData makeImage(int width, int height, Colour fill) {
    ImageData image;
    image.width = width;
    image.height = height;
    // Both sides are widened before the multiplication, so the product is not worked out in int.
    image.pixels.assign(std::size_t(width) * std::size_t(height), fill);
    return image;
}

// Every pixel different, so that "kept what it held" means something.
ImageData makeNumbered(int width, int height, Colour base) {
    ImageData image = makeImage(width, height, 0);
    // The values differ as long as the width is at most 256, because each row starts 256 higher.
    // Pixel (3, 2) gets base + 515. For the small sizes used here the sum stays in the low bytes,
    // so the alpha byte of the base is kept.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.at(x, y) = base + Colour(y * 256 + x);
    return image;
}

// With the ground colour this gives the pixels that were touched; with the ink colour it gives the
// ones that were missed. A pixel drawn in exactly the ground colour counts as untouched.
PixelSet pixelsNot(const ImageData& image, Colour ground) {
    PixelSet set;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != ground) set.insert({x, y});
    return set;
}

// Only the listed pixels hold ink; every other pixel kept the ground.
void expectExactly(const ImageData& image, const PixelSet& inked) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The assertion leaves only this helper at the first wrong pixel; the calling test
            // goes on with its next case.
            const Colour want = inked.count({x, y}) ? Ink : Ground;
            ASSERT_EQ(image.at(x, y), want) << "pixel " << x << ", " << y;
        }
    }
}

// Cuts an unclipped expectation down to the picture. Without it, the pixels a model puts at
// negative or too large coordinates could not be compared with what was drawn.
PixelSet inside(const PixelSet& set, int width, int height) {
    PixelSet out;
    for (auto [x, y] : set)
        if (x >= 0 && y >= 0 && x < width && y < height) out.insert({x, y});
    return out;
}

// ---- toPixel ----

TEST(DrawToPixel, RoundsHalvesAwayFromZeroAndSaturates) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const double inf = std::numeric_limits<double>::infinity();
    // The halves 1.5 and 2.5 give 2 and 3, which rules out rounding to even. 2147483646.5 is the
    // last half below the limit and rounds up to exactly Max, while -2147483648.4 rounds to Min
    // without passing it. NaN of either sign gives 0.
    const struct {
        double in;
        std::int32_t out;
    } cases[] = {
        {0.0, 0},
        {0.5, 1},
        {-0.5, -1},
        {2.4, 2},
        {-2.6, -3},
        {1.5, 2},
        {2.5, 3},
        {-1.5, -2},
        {-0.4, 0},
        {7.0, 7},
        {1e300, Max},
        {-1e300, Min},
        {inf, Max},
        {-inf, Min},
        {2147483646.5, Max},
        {-2147483648.4, Min},
        {3e9, Max},
        {-3e9, Min},
        {std::nan(""), 0},
        {-std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(toPixel(c.in), c.out) << "input " << c.in;
}

// ---- drawLine ----

// Bresenham's line: on each step along the longer axis exactly one pixel, the one nearest
// the ideal line, and nothing beyond the end points.
void expectLineShape(const ImageData& image, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                     std::int64_t y2) {
    // An exact diagonal counts as not steep, so x is its major axis. The arithmetic is in 64 bits
    // because the ends may lie at both limits of a 32-bit integer, and their difference would not
    // fit in one.
    const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
    const std::int64_t major1 = steep ? y1 : x1, major2 = steep ? y2 : x2;
    const std::int64_t minor1 = steep ? x1 : y1, minor2 = steep ? x2 : y2;
    const std::int64_t lo = std::min(major1, major2), hi = std::max(major1, major2);
    const auto ideal = [&](std::int64_t major) {
        // The major axis is the longer one, so equal ends there mean that the line is a single
        // point. Returning early avoids dividing by zero.
        if (hi == lo) return double(minor1);
        return double(minor1) +
               double(major - major1) * double(minor2 - minor1) / double(major2 - major1);
    };
    std::map<int, std::vector<int>> byMajor;
    // Groups the drawn pixels by step along the major axis. Two pixels on one step, or a step
    // beyond the ends, then show up directly.
    for (auto [x, y] : pixelsNot(image, Ground)) byMajor[steep ? y : x].push_back(steep ? x : y);
    for (const auto& [major, minors] : byMajor) {
        ASSERT_GE(major, lo);
        ASSERT_LE(major, hi);
        ASSERT_EQ(minors.size(), 1u) << "at " << major;
        // The limit includes 0.5, so at an exact tie either neighbour is accepted.
        EXPECT_LE(std::abs(minors[0] - ideal(major)), 0.5) << "at " << major;
    }
    const std::int64_t majorLimit = steep ? image.height : image.width;
    const int minorLimit = steep ? image.width : image.height;
    // Only steps inside the picture are visited, so even a line billions of pixels long costs at
    // most one pass over a side.
    for (std::int64_t m = std::max<std::int64_t>(lo, 0); m <= std::min(hi, majorLimit - 1); ++m) {
        const double want = ideal(m);
        // Steps close to the border are left out because rounding decides whether their pixel is
        // inside. With a limit of 12, a wanted 10.5 may become 10 or 11, both inside, but 11.5
        // could become 12 and be clipped.
        if (want >= 0.5 && want <= minorLimit - 1.5) {
            EXPECT_TRUE(byMajor.count(int(m))) << m;
        }
    }
}

TEST(DrawLine, ExactPixelsOfShallowSteepAndReversedLines) {
    // For (1,1) to (8,3) the line rises 2 over 7 steps: at x = 2 it is at 1.29 and gives row 1, at
    // x = 3 it is at 1.57 and gives row 2. The reversed cases list the same pixels as their
    // forward ones.
    const struct {
        int x1, y1, x2, y2;
        PixelSet pixels;
    } cases[] = {
        {1, 1, 8, 3, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}}},
        {8, 3, 1, 1, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}}},
        {1, 3, 8, 1, {{1, 3}, {2, 3}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 1}, {8, 1}}},
        {2, 0, 4, 7, {{2, 0}, {2, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 7}}},
        {4, 7, 2, 0, {{2, 0}, {2, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 7}}},
        {3, 2, 3, 5, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {6, 4, 2, 4, {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}},
        {1, 5, 4, 2, {{1, 5}, {2, 4}, {3, 3}, {4, 2}}},
        {5, 5, 5, 5, {{5, 5}}},
    };
    for (const auto& c : cases) {
        ImageData image = makeImage(12, 9, Ground);
        drawLine(&image, c.x1, c.y1, c.x2, c.y2, Ink);
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        expectExactly(image, c.pixels);
    }
}

TEST(DrawLine, AnyDirectionIsNearestPixelPerStepWithBothEnds) {
    // The fixed seed makes a failing line come up again on the next run with the same library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coord(0, 19);
    for (int i = 0; i < 300; ++i) {
        const int x1 = coord(random), y1 = coord(random), x2 = coord(random), y2 = coord(random);
        ImageData image = makeImage(20, 20, Ground);
        drawLine(&image, x1, y1, x2, y2, Ink);
        SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " to " << x2 << "," << y2);
        // The shape check skips steps near the border, so both ends are tested here on their own.
        EXPECT_EQ(image.at(x1, y1), Ink);
        EXPECT_EQ(image.at(x2, y2), Ink);
        expectLineShape(image, x1, y1, x2, y2);
        ImageData reversed = makeImage(20, 20, Ground);
        drawLine(&reversed, x2, y2, x1, y1, Ink);
        // Ties must not depend on the direction. From (0,0) to (2,1) the middle step lies at 0.5,
        // where the shape check accepts both rows, but drawing from either end has to choose the
        // same one.
        EXPECT_TRUE(samePicture(reversed.pixels, image.pixels, 20, 20, "reversed line"));
    }
}

TEST(DrawLine, RelativeEndIsAnOffset) {
    ImageData relative = makeImage(12, 9, Ground);
    // The offset (7, -4) from (2, 6) ends at (9, 2), which is the end of the absolute line below.
    drawLine(&relative, 2, 6, 7, -4, Ink, true);
    ImageData absolute = makeImage(12, 9, Ground);
    drawLine(&absolute, 2, 6, 9, 2, Ink);
    EXPECT_TRUE(samePicture(relative.pixels, absolute.pixels, 12, 9, "relative line"));
    // Makes sure that a line was drawn at all; two blank pictures would also have matched.
    EXPECT_EQ(relative.at(9, 2), Ink);
}

TEST(DrawLine, ClipsAndStaysCheapFarOutside) {
    const struct {
        double x1, y1, x2, y2;
        // The expected ends are written as whole numbers, already saturated: -1e300 and 1e300
        // become the smallest and largest int. No time is measured here, but a line walked pixel
        // by pixel over billions of steps would make the test very slow.
        std::int64_t ex1, ey1, ex2, ey2; // the same line in pixels, for the shape check
    } cases[] = {
        {-5, 2, 30, 2, -5, 2, 30, 2},
        {-3, -3, 20, 20, -3, -3, 20, 20},
        {4, -7, 4, 40, 4, -7, 4, 40},
        {-1e9, 5, 1e9, 5, -1000000000, 5, 1000000000, 5},
        {3, -1e9, 3, 1e9, 3, -1000000000, 3, 1000000000},
        {-1e9, -1e9, 1e9, 1e9, -1000000000, -1000000000, 1000000000, 1000000000},
        {-1e9, 1e9, 1e9, -1e9, -1000000000, 1000000000, 1000000000, -1000000000},
        {-1e300, 1, 1e300, 1, std::numeric_limits<int>::min(), 1, std::numeric_limits<int>::max(),
         1},
    };
    for (const auto& c : cases) {
        ImageData image = makeImage(16, 12, Ground);
        drawLine(&image, c.x1, c.y1, c.x2, c.y2, Ink);
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        expectLineShape(image, c.ex1, c.ey1, c.ex2, c.ey2);
        // The shape check alone could pass a blank picture where all steps lie near a border, so
        // at least one pixel is required.
        EXPECT_FALSE(pixelsNot(image, Ground).empty());
    }
    // Both lines miss the picture. The second one is the trap: its rows 0 to 11 all exist, but its
    // columns start at 20 in a picture 16 wide.
    ImageData image = makeImage(16, 12, Ground);
    drawLine(&image, -1e9, -1e9, -1e9 + 5, 1e9, Ink);
    drawLine(&image, 20, 0, 40, 11, Ink);
    EXPECT_TRUE(pixelsNot(image, Ground).empty());
}

// ---- boxes and pixels ----

TEST(DrawBox, OutlineAndFillInEitherCornerOrder) {
    // Both corners belong to the box, so columns 2 to 6 are five pixels. A relative second corner
    // is an offset that may be negative: (6,4) with (-4,-3) reaches (2,1). Fractions are rounded
    // per corner, so 1.5 and 5.5 become 2 and 6.
    const struct {
        double x1, y1, x2, y2;
        bool relative;
        int left, top, right, bottom; // the box the rule gives
    } cases[] = {
        {2, 1, 6, 4, false, 2, 1, 6, 4},         {6, 4, 2, 1, false, 2, 1, 6, 4},
        {6, 1, 2, 4, false, 2, 1, 6, 4},         {2, 4, 6, 1, false, 2, 1, 6, 4},
        {3, 3, 3, 3, false, 3, 3, 3, 3},         {1, 2, 8, 2, false, 1, 2, 8, 2},
        {2, 1, 4, 3, true, 2, 1, 6, 4},          {6, 4, -4, -3, true, 2, 1, 6, 4},
        {-2, -3, 4, 3, false, -2, -3, 4, 3},     {5, 4, 14, 12, false, 5, 4, 14, 12},
        {-5, -5, 20, 20, false, -5, -5, 20, 20}, {-5, -5, -1, 3, false, -5, -5, -1, 3},
        {10, 0, 12, 3, false, 10, 0, 12, 3},     {1.5, 0.4, 5.5, 2.6, false, 2, 0, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        // Both sets are built from the unclipped box. This matters for the outline: the box from
        // -5 to 20 has its whole border outside the 10 by 7 picture, so drawBox has to leave the
        // picture blank and not draw a frame along the picture's edge.
        PixelSet whole, outline;
        for (int y = c.top; y <= c.bottom; ++y) {
            for (int x = c.left; x <= c.right; ++x) {
                whole.insert({x, y});
                if (x == c.left || x == c.right || y == c.top || y == c.bottom)
                    outline.insert({x, y});
            }
        }
        ImageData filled = makeImage(10, 7, Ground);
        fillBox(&filled, c.x1, c.y1, c.x2, c.y2, Ink, c.relative);
        expectExactly(filled, inside(whole, 10, 7));
        ImageData boxed = makeImage(10, 7, Ground);
        drawBox(&boxed, c.x1, c.y1, c.x2, c.y2, Ink, c.relative);
        expectExactly(boxed, inside(outline, 10, 7));
    }
}

TEST(DrawBox, SetPixelRoundsAndClips) {
    ImageData image = makeImage(5, 4, Ground);
    // 2.5 and 1.4 round to (3, 1). The next three calls land just outside: column -1, column 5 of
    // 5, and row 4 of 4. In the last one NaN becomes 0 and -0.2 rounds to 0, so it sets (0, 0).
    setPixel(&image, 2.5, 1.4, Ink);
    setPixel(&image, -0.6, 0, Ink);
    setPixel(&image, 4.6, 0, Ink);
    setPixel(&image, 0, 3.5, Ink);
    setPixel(&image, std::nan(""), -0.2, Ink);
    expectExactly(image, {{3, 1}, {0, 0}});
}

// ---- fillCircle ----

// The midpoint circle walked the classic way, one octant at a time, giving the half-width
// of each row offset of the filled disc.
std::map<int, int> midpointHalfWidths(int r) {
    std::map<int, int> half;
    // For radius 2 the walk visits (0,2) and (1,2), which gives half-widths of 2, 2 and 1 for the
    // row offsets 0, 1 and 2: rows of 3, 5, 5, 5 and 3 pixels.
    int x = 0, y = r, d = 1 - r;
    while (x <= y) {
        // Each point also stands for its mirror image across the diagonal, so it gives the width
        // of two rows. The walk can stay on the same y for several steps, and the largest x is the
        // one that counts.
        half[y] = std::max(half.count(y) ? half[y] : -1, x);
        half[x] = std::max(half.count(x) ? half[x] : -1, y);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    return half;
}

// The half-widths cover only offsets from 0 up, so each row is mirrored above the centre. Row 0 is
// entered twice, which a set ignores.
PixelSet referenceDisc(int cx, int cy, int r) {
    PixelSet set;
    for (auto [dy, half] : midpointHalfWidths(r)) {
        for (int dx = -half; dx <= half; ++dx) {
            set.insert({cx + dx, cy + dy});
            set.insert({cx + dx, cy - dy});
        }
    }
    return set;
}

TEST(DrawCircle, NothingForRadiusZeroOrLess) {
    // The radius is rounded before it is tested, so 0.49 counts as 0, as does NaN.
    for (double r : {0.0, -1.0, -0.4, 0.49, -1e9, std::nan("")}) {
        ImageData image = makeImage(9, 9, Ground);
        fillCircle(&image, 4, 4, r, Ink);
        EXPECT_TRUE(pixelsNot(image, Ground).empty()) << "radius " << r;
    }
}

TEST(DrawCircle, RadiusOneIsAPlus) {
    ImageData image = makeImage(7, 7, Ground);
    // The radius 0.5 rounds to 1 and the row 2.6 to 3, so the plus is centred on (3, 3).
    fillCircle(&image, 3, 2.6, 0.5, Ink);
    expectExactly(image, {{3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}});
}

TEST(DrawCircle, MatchesMidpointDiscWithOneRunPerRow) {
    for (int r : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 19, 20, 23, 31, 40, 64}) {
        SCOPED_TRACE(testing::Message() << "radius " << r);
        // This leaves a blank border one pixel wide round the disc, where a run that is too long
        // would show. Since 2 * c equals side - 1, the mirrored positions used below stay inside
        // the picture.
        const int c = r + 1, side = 2 * r + 3;
        ImageData image = makeImage(side, side, Ground);
        fillCircle(&image, c, c, r, Ink);
        expectExactly(image, referenceDisc(c, c, r));
        const auto ink = [&](int x, int y) { return image.at(x, y) == Ink; };
        int rows = 0;
        for (int y = 0; y < side; ++y) {
            int runs = 0;
            for (int x = 0; x < side; ++x) {
                // A run starts at an inked pixel with no ink on its left, so counting the starts
                // counts the runs.
                if (ink(x, y) && (x == 0 || !ink(x - 1, y))) ++runs;
                // Symmetric about the centre; a disc, neither past the radius nor hollow.
                const double distance = std::hypot(x - c, y - c);
                ASSERT_EQ(ink(x, y), ink(2 * c - x, y)) << x << "," << y;
                ASSERT_EQ(ink(x, y), ink(x, 2 * c - y)) << x << "," << y;
                // Pixels within half a pixel of the radius are left to the midpoint reference;
                // outside that band the answer is clear from the distance alone.
                if (distance > r + 0.5) {
                    ASSERT_FALSE(ink(x, y)) << x << "," << y;
                }
                if (distance <= r - 0.5) {
                    ASSERT_TRUE(ink(x, y)) << x << "," << y;
                }
            }
            ASSERT_LE(runs, 1) << "row " << y;
            rows += runs;
        }
        // No row has more than one run, so this total means that exactly 2 * r + 1 rows carry ink,
        // each without a gap.
        EXPECT_EQ(rows, 2 * r + 1);
        EXPECT_TRUE(ink(0 + 1, c) && ink(side - 2, c));
    }
}

TEST(DrawCircle, ClipsToTheTarget) {
    // The first four discs are cut by an edge or a corner of the 12 by 8 picture. The last two lie
    // wholly outside it and must leave no pixel.
    const struct {
        int cx, cy, r;
    } cases[] = {{0, 0, 5}, {11, 3, 4}, {5, -3, 6}, {6, 10, 5}, {-10, 4, 3}, {30, 30, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " r " << c.r);
        ImageData image = makeImage(12, 8, Ground);
        fillCircle(&image, c.cx, c.cy, c.r, Ink);
        expectExactly(image, inside(referenceDisc(c.cx, c.cy, c.r), 12, 8));
    }
}

TEST(DrawCircle, HugeDiscsCoverTheTarget) {
    // Centre and radius saturate separately. In the last case both become 2147483647, so the left
    // edge lands exactly on column 0, and centre plus radius no longer fits in 32 bits.
    const struct {
        double cx, cy, r;
    } cases[] = {{5, 4, 1e9}, {-1e9, 2, 1.5e9}, {5, 4, 1e300}, {3e9, 4, 1e300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " r " << c.r);
        ImageData image = makeImage(12, 8, Ground);
        fillCircle(&image, c.cx, c.cy, c.r, Ink);
        EXPECT_EQ(pixelsNot(image, Ink), PixelSet{});
    }
    // Neither disc may touch the picture. In the second call the centre saturates to -2147483648
    // and the radius to 2147483647, which add up to -1: one column short of the picture.
    ImageData image = makeImage(12, 8, Ground);
    fillCircle(&image, 1e9, 1e9, 5, Ink);
    fillCircle(&image, -1e300, 2, 1e300, Ink); // its right edge ends at x = -1
    EXPECT_EQ(pixelsNot(image, Ground), PixelSet{});
}

TEST(DrawCircle, SheenCircleTouchesTheTopEdge) {
    // Radius 15 about (20, 15): rows 0 to 30, columns 5 to 35.
    ImageData image = makeImage(40, 40, Ground);
    fillCircle(&image, 20, 15, 15, Ink);
    // The starting values are impossible bounds, so a blank picture fails the checks below.
    int top = 99, bottom = -1, left = 99, right = -1;
    for (auto [x, y] : pixelsNot(image, Ground)) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
    }
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 30);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 35);
    EXPECT_EQ(image.at(20, 0), Ink);
}

// ---- putImage ----

// The put modes as the rules state them, byte by byte in plain arithmetic.
Colour referencePut(PutMode mode, std::int32_t factor, Colour s, Colour d) {
    // The alpha byte goes through the same sum as the colour bytes. PutAlpha ignores the factor,
    // and PutAdd skips the mask colour whatever its alpha is. Dividing by 256 means that full
    // alpha falls just short: 255 over 0 gives 254.
    if (mode == PutOpaque) return s;
    if (mode == PutAdd && (s & 0xFFFFFF) == 0xFF00FF) return d;
    const double a = alphaOf(s);
    Colour out = 0;
    for (int shift : {0, 8, 16, 24}) {
        const double sb = (s >> shift) & 0xFF;
        const double db = (d >> shift) & 0xFF;
        // Floor rounds towards minus infinity, whereas integer division in C++ drops the fraction
        // towards zero: -63.5 has to become -64, not -63. The products are small enough for a
        // double to hold them exactly.
        const double v = mode == PutAlpha ? db + std::floor(a * (sb - db) / 256)
                                          : db + std::floor(sb * factor / 256);
        out |= Colour(std::clamp(v, 0.0, 255.0)) << shift;
    }
    return out;
}

TEST(PutModes, TableOfPixels) {
    // For PutAdd a factor of 256 keeps a source byte as it is, while 255 turns 0xFF into 0xFE.
    // With 128, the byte 0x80 adds 0x40, so 0x01 becomes 0x41. The factor 1 << 30 is there for the
    // product, which has to end at 255 and not wrap.
    const struct {
        PutMode mode;
        std::int32_t factor;
        Colour source, destination, result;
    } cases[] = {
        {PutOpaque, 255, 0x12345678, 0xFFFFFFFF, 0x12345678},
        {PutOpaque, 255, 0x00000000, 0xFF808080, 0x00000000},
        {PutOpaque, 255, MaskColour, 0xFF000000, MaskColour},
        {PutAlpha, 255, 0xFFFF0000, 0xFF000000, 0xFFFE0000},
        {PutAlpha, 255, 0x00FFFFFF, 0x80402010, 0x80402010},
        {PutAlpha, 255, 0x00000000, 0xFFFFFFFF, 0xFFFFFFFF},
        {PutAlpha, 255, 0xFF000000, 0xFFFFFFFF, 0xFF000000}, // s < d gives s
        {PutAlpha, 255, 0xFF336699, 0xFF336699, 0xFF336699},
        {PutAlpha, 255, MaskColour, 0xFF000000, 0xFFFE00FE},
        {PutAlpha, 255, 0xFFFFFFFF, 0x00000000, 0xFEFEFEFE},
        // 128 * (128 - 255) / 256 = -63.5 rounds down to -64.
        {PutAlpha, 255, 0x80FF0000, 0xFF000000, 0xBF7F0000},
        // Even alpha 1 takes one off a brighter destination.
        {PutAlpha, 255, 0x01000000, 0xFF808080, 0xFE7F7F7F},
        {PutAlpha, 0, 0x40FFFFFF, 0x00000000, 0x103F3F3F},
        {PutAdd, 255, 0x00FF00FF, 0x11223344, 0x11223344},
        {PutAdd, 255, 0xFFFF00FF, 0x11223344, 0x11223344},
        {PutAdd, 255, 0x80FF00FF, 0x11223344, 0x11223344},
        {PutAdd, 255, 0x00000080, 0x000000C0, 0x000000FF},
        {PutAdd, 255, 0x00FF0000, 0x00000000, 0x00FE0000},
        {PutAdd, 255, 0x40000000, 0x10000000, 0x4F000000},
        {PutAdd, 255, 0xFFFF00FE, 0x00000000, 0xFEFE00FD},
        {PutAdd, 255, 0x00FFFFFF, 0x01010101, 0x01FFFFFF},
        {PutAdd, 128, 0x00808080, 0x00010203, 0x00414243},
        {PutAdd, 0, 0xFFFFFFFF, 0x12345678, 0x12345678},
        {PutAdd, 256, 0x01020304, 0x00000000, 0x01020304},
        // A negative factor subtracts, rounding down, and stops at 0.
        {PutAdd, -256, 0x10100101, 0x08200202, 0x00100101},
        {PutAdd, -128, 0x00000003, 0x00000005, 0x00000003},
        {PutAdd, 1 << 30, 0x00000001, 0x00000000, 0x000000FF},
    };
    constexpr Colour Around = 0xA5A5A5A5;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "mode " << c.mode << " s " << c.source
                                        << " d " << c.destination);
        ImageData source = makeImage(1, 1, c.source);
        // The target pixel sits in the middle of a ring, so a put that writes past its single
        // pixel on any side is noticed.
        ImageData target = makeImage(3, 3, Around);
        target.at(1, 1) = c.destination;
        putImage(&target, 1, 1, &source, c.mode, c.factor);
        EXPECT_EQ(target.at(1, 1), c.result);
        // Checks the model against the hand-written results as well, since the larger tests below
        // have only the model to compare with.
        EXPECT_EQ(referencePut(c.mode, c.factor, c.source, c.destination), c.result);
        // The centre was checked above; resetting it leaves only the ring for the next comparison.
        target.at(1, 1) = Around;
        EXPECT_EQ(pixelsNot(target, Around), PixelSet{});
    }
}

TEST(PutModes, FastPathsMatchThePlainRuleOnRandomPixels) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> any;
    // Alphas 0 and 255 and the mask colour come up often, so every fast path is taken.
    auto pick = [&]() {
        Colour c = any(random);
        // One pixel in six becomes fully transparent, one opaque and one takes the mask colour
        // with a random alpha. The other half stay as drawn.
        switch (any(random) % 6) {
        case 0:
            return c & 0x00FFFFFF;
        case 1:
            return c | 0xFF000000;
        case 2:
            return (c & 0xFF000000) | 0xFF00FF;
        default:
            return c;
        }
    };
    for (PutMode mode : {PutOpaque, PutAlpha, PutAdd}) {
        for (std::int32_t factor : {255, 128, 1, 0, 300, -64}) {
            ImageData source = makeImage(37, 23, 0);
            for (Colour& p : source.pixels) p = pick();
            ImageData target = makeImage(41, 29, 0);
            for (Colour& p : target.pixels) p = any(random);
            // The expected value depends on the old destination, which the put overwrites, so it
            // is copied first.
            const ImageData before = target;
            putImage(&target, 2, 3, &source, mode, factor);
            for (int y = 0; y < target.height; ++y) {
                for (int x = 0; x < target.width; ++x) {
                    // The source is 37 by 23 and put at (2, 3), so it covers columns 2 to 38 and
                    // rows 3 to 25.
                    const bool covered = x >= 2 && x < 39 && y >= 3 && y < 26;
                    const Colour want =
                        covered
                            ? referencePut(mode, factor, source.at(x - 2, y - 3), before.at(x, y))
                            : before.at(x, y);
                    ASSERT_EQ(target.at(x, y), want)
                        << "mode " << mode << " factor " << factor << " at " << x << "," << y;
                }
            }
        }
    }
}

// Every (source byte, destination byte) pair in each of the four bytes of a pixel: under
// every alpha for PutAlpha, under the factors of the two-at-a-time path for PutAdd. Rows of
// 257 take the wide path and its tail.
TEST(PutModes, EveryBytePairMatchesThePlainRule) {
    // The assertion inside leaves only this lambda. The calls are therefore wrapped in
    // ASSERT_NO_FATAL_FAILURE, which ends the test at the first wrong picture.
    const auto check = [](PutMode mode, std::int32_t factor, ImageData& source,
                          const ImageData& before) {
        ImageData target = before;
        putImage(&target, 0, 0, &source, mode, factor);
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x)
                ASSERT_EQ(target.at(x, y),
                          referencePut(mode, factor, source.at(x, y), before.at(x, y)))
                    << std::hex << "mode " << mode << " factor " << factor << " s "
                    << source.at(x, y) << " d " << before.at(x, y);
    };
    for (const int lane : {0, 1, 2, 3}) {
        // Moves a byte into the lane under test. Lane 0 is the lowest byte and lane 3 the alpha.
        const auto in = [lane](std::uint32_t byte) { return Colour(byte) << (8 * lane); };
        // PutAlpha: a row per alpha, a column per source byte, a picture per destination byte.
        for (std::uint32_t d = 0; d < 256; ++d) {
            ImageData source = makeImage(257, 256, 0);
            for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
                for (std::uint32_t b = 0; b < 256; ++b)
                    source.at(int(b), int(alpha)) = lane == 3 ? in(b) : in(b) | alpha << 24;
            ASSERT_NO_FATAL_FAILURE(
                check(PutAlpha, 255, source, makeImage(257, 256, in(d) | 0x00FF0000)));
        }
        // PutAdd: a row per destination byte, a column per source byte.
        ImageData source = makeImage(257, 256, 0);
        ImageData before = makeImage(257, 256, 0);
        for (std::uint32_t d = 0; d < 256; ++d)
            for (std::uint32_t b = 0; b < 257; ++b) {
                // Column 256 wraps round to source byte 0, which supplies the 257th pixel of the
                // row.
                source.at(int(b), int(d)) = in(b & 0xFF) | 0x00010000;
                before.at(int(b), int(d)) = in(d);
            }
        for (const std::int32_t factor : {255, 256, 128, 1, 0})
            ASSERT_NO_FATAL_FAILURE(check(PutAdd, factor, source, before));
    }
}

// PutAlpha keeps which part of each row is visible until the picture changes: every change
// must show in the next put, in any row and at either end of it.
TEST(PutModes, AlphaPutSeesEveryChangeOfItsSource) {
    // Only pixel (2, 1) is visible at first, and the put that follows lets the visible parts be
    // worked out before anything changes.
    Image source = createImage(6, 4, 0x00000000);
    setPixel(source, 2, 1, 0xFF0000FF);
    Image target = createImage(6, 4, 0xFF000000);
    putImage(target, 0, 0, source, PutAlpha, 255);
    EXPECT_EQ(target->at(2, 1), 0xFF0000FEu);
    // The changes reach rows that were fully transparent, and in row 1 both sides of the pixel
    // already visible there.
    const struct { std::int32_t x, y; } changes[] = {{0, 0}, {5, 1}, {0, 1}, {3, 3}, {5, 3}};
    for (const auto& c : changes) {
        setPixel(source, c.x, c.y, 0xFFFF0000);
        // The target goes back to opaque black before each put, so an earlier result cannot pass
        // for the new one.
        fillBox(target, 0, 0, 5, 3, 0xFF000000);
        putImage(target, 0, 0, source, PutAlpha, 255);
        EXPECT_EQ(target->at(c.x, c.y), 0xFFFE0000u) << c.x << "," << c.y;
        // Making the pixel transparent again and putting once more returns the source to its first
        // state, so the next change is again one that a kept row does not cover.
        setPixel(source, c.x, c.y, 0);
        fillBox(target, 0, 0, 5, 3, 0xFF000000);
        putImage(target, 0, 0, source, PutAlpha, 255);
        EXPECT_EQ(target->at(c.x, c.y), 0xFF000000u) << c.x << "," << c.y;
    }
    destroyImage(source);
    destroyImage(target);
}

TEST(PutClipping, OnEverySide) {
    // The target is 8 by 6. Positions such as (8,0), (0,6), (-4,0) and (0,-3) only touch an edge
    // from outside and draw nothing, while the 10 by 9 source at (-1,-1) overhangs on all four
    // sides.
    const struct {
        double x, y;
        int width, height;
    } cases[] = {
        {2, 1, 4, 3},           {-2, 1, 4, 3},           {6, 1, 4, 3},     {2, -2, 4, 3},
        {2, 4, 4, 3},           {-3, -2, 4, 3},          {6, 4, 4, 3},     {8, 0, 4, 3},
        {0, 6, 4, 3},           {-4, 0, 4, 3},           {0, -3, 4, 3},    {-10, -10, 4, 3},
        {-1, -1, 10, 9},        {-5, -5, 30, 30},        {1.5, 0.4, 4, 3}, {1e300, 0, 4, 3},
        {-1e300, -1e300, 4, 3}, {std::nan(""), 0, 4, 3},
    };
    for (PutMode mode : {PutOpaque, PutAlpha, PutAdd}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << c.x << "," << c.y
                                            << " size " << c.width << "x" << c.height);
            // Every source pixel is different, so clipping on the left or top that starts at the
            // wrong source column or row shows up.
            ImageData source = makeNumbered(c.width, c.height, 0x90400000);
            ImageData target = makeNumbered(8, 6, 0x30000000);
            const ImageData before = target;
            putImage(&target, c.x, c.y, &source, mode, 255);
            const int left = toPixel(c.x), top = toPixel(c.y);
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Needs 64 bits: -1e300 saturates to -2147483648, and subtracting that from a
                    // column gives more than an int can hold.
                    const std::int64_t sx = std::int64_t(x) - left, sy = std::int64_t(y) - top;
                    const bool covered = sx >= 0 && sy >= 0 && sx < c.width && sy < c.height;
                    const Colour want =
                        covered
                            ? referencePut(mode, 255, source.at(int(sx), int(sy)), before.at(x, y))
                            : before.at(x, y);
                    ASSERT_EQ(target.at(x, y), want) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

// PutAlpha blends only the visible part of each row, grown to whole groups of pixels; the
// growing must stay inside the part put, where visible pixels lie just past a clipped edge.
TEST(PutClipping, AlphaRowsOfEveryVisibleLengthAtEveryEdge) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::uint32_t> any;
    ImageData source = makeImage(37, 23, 0);
    for (int y = 0; y < source.height; ++y) {
        // The visible part differs from row to row: all of 0 to 36 in row 0, 5 to 33 in row 1. It
        // starts at 16 at the latest and ends at 24 at the earliest, so no row is empty.
        const int first = (y * 5) % 17, last = source.width - 1 - (y * 3) % 13;
        for (int x = 0; x < source.width; ++x) {
            const Colour c = any(random);
            // Outside the visible part the alpha is 0. Inside, setting its lowest bit makes sure
            // that it is at least 1.
            source.at(x, y) = x < first || x > last ? c & 0x00FFFFFF : c | 0x01000000;
        }
    }
    // The source is 37 wide and the target 41: -9 and -1 cut the left side, 0 and 2 fit, and the
    // rest cut the right side. Of the rows, -4 cuts the top and 9 the bottom.
    for (const int x : {-9, -1, 0, 2, 11, 23, 36}) {
        for (const int y : {-4, 0, 9}) {
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            ImageData target = makeImage(41, 29, 0);
            for (Colour& p : target.pixels) p = any(random);
            const ImageData before = target;
            putImage(&target, x, y, &source, PutAlpha, 255);
            for (int ty = 0; ty < target.height; ++ty) {
                for (int tx = 0; tx < target.width; ++tx) {
                    const int sx = tx - x, sy = ty - y;
                    const bool covered = sx >= 0 && sy >= 0 && sx < 37 && sy < 23;
                    const Colour want =
                        covered ? referencePut(PutAlpha, 255, source.at(sx, sy), before.at(tx, ty))
                                : before.at(tx, ty);
                    ASSERT_EQ(target.at(tx, ty), want) << "pixel " << tx << "," << ty;
                }
            }
        }
    }
}

TEST(PutClipping, OntoItself) {
    // The offsets go in different directions because no single copying order suits them all. With
    // (0, 1), a plain copy from the top down would read rows it had just written and repeat row 0
    // all the way down.
    const struct { int x, y; } offsets[] = {{1, 1}, {-1, -1}, {2, -1}, {-2, 1}, {0, 0}, {0, 1}};
    for (PutMode mode : {PutOpaque, PutAlpha, PutAdd}) {
        for (auto [dx, dy] : offsets) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " offset " << dx << "," << dy);
            ImageData image = makeNumbered(6, 5, 0x80402000);
            const ImageData before = image;
            putImage(&image, dx, dy, &image, mode, 255);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 6; ++x) {
                    const int sx = x - dx, sy = y - dy;
                    const bool covered = sx >= 0 && sy >= 0 && sx < 6 && sy < 5;
                    // The expected pixels come from the copy made before the put, as if the source
                    // had been a separate picture.
                    const Colour want =
                        covered ? referencePut(mode, 255, before.at(sx, sy), before.at(x, y))
                                : before.at(x, y);
                    ASSERT_EQ(image.at(x, y), want) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(PutClipping, NoSourceOrEmptySourceDrawsNothing) {
    ImageData target = makeImage(4, 4, Ground);
    ImageData empty;
    putImage(&target, 0, 0, nullptr, PutOpaque, 255);
    putImage(&target, 0, 0, &empty, PutOpaque, 255);
    putImage(&target, 0, 0, &empty, PutAdd, 255);
    EXPECT_EQ(pixelsNot(target, Ground), PixelSet{});
    // A put that draws nothing must not count as a change, so the version is still the initial
    // one.
    EXPECT_EQ(target.version, 0u);
}

// ---- drawText and the font ----

PixelSet glyphPixels(unsigned char code, int left, int top) {
    PixelSet set;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (Font8x8[code][row] & (0x80 >> col)) set.insert({left + col, top + row});
    return set;
}

TEST(TextDraw, XAtTenSixStaysInItsCell) {
    ImageData image = makeNumbered(30, 20, 0x11000000);
    const ImageData before = image;
    drawText(&image, 10, 6, "x", Ink);
    const PixelSet glyph = glyphPixels('x', 10, 6);
    // Without this, a blank glyph would let the test pass with nothing drawn.
    ASSERT_FALSE(glyph.empty());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool inCell = x >= 10 && x < 18 && y >= 6 && y < 14;
            // Pixels of the cell that the glyph leaves open keep the picture's own value: text has
            // no background.
            if (!inCell || !glyph.count({x, y})) {
                ASSERT_EQ(image.at(x, y), before.at(x, y)) << x << "," << y;
            } else {
                ASSERT_EQ(image.at(x, y), Ink) << x << "," << y;
            }
        }
    }
}

TEST(TextDraw, AdvancesEightAndClips) {
    const struct {
        double x, y;
        const char* text;
    } cases[] = {
        {1, 2, "AB"},       {-3, -2, "Wy"},   {20, 9, "Mg"},   {-9, 0, "Q|"}, {14.5, 3.4, "%"},
        {0, 0, "\xDB\xB1"}, {-1e9, 0, "far"}, {1e9, 0, "far"}, {0, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.x << "," << c.y);
        ImageData image = makeImage(24, 12, Ground);
        drawText(&image, c.x, c.y, c.text, Ink);
        PixelSet want;
        // The start is rounded once and then advances in whole cells, so 14.5 starts at column 15.
        std::int64_t left = toPixel(c.x);
        for (const char* p = c.text; *p; ++p, left += 8) {
            // Glyphs that cannot reach the 24 columns are skipped. The advance sits in the loop
            // header, so skipped characters still take up their 8 pixels.
            if (left < -8 || left > 24) continue;
            const PixelSet glyph =
                glyphPixels(static_cast<unsigned char>(*p), int(left), toPixel(c.y));
            want.insert(glyph.begin(), glyph.end());
        }
        expectExactly(image, inside(want, 24, 12));
    }
    ImageData image = makeImage(24, 12, Ground);
    drawText(&image, 0, 0, nullptr, Ink);
    std::string longText(100000, 'W');
    // 100000 characters take 800000 pixels, so the text ends at column -100000 and still misses
    // the picture.
    drawText(&image, -900000, 0, longText.c_str(), Ink);
    EXPECT_EQ(pixelsNot(image, Ground), PixelSet{});
}

TEST(FontGlyphs, PrintableAsciiIsDrawnAndDistinct) {
    EXPECT_EQ(glyphPixels(' ', 0, 0), PixelSet{});
    std::set<std::vector<std::uint8_t>> seen;
    for (int c = 33; c < 127; ++c) {
        const std::vector<std::uint8_t> rows(Font8x8[c], Font8x8[c] + 8);
        EXPECT_FALSE(glyphPixels(std::uint8_t(c), 0, 0).empty()) << char(c);
        // Inserting fails if the same eight rows are already there, which means that two
        // characters look alike.
        EXPECT_TRUE(seen.insert(rows).second) << char(c) << " looks like another glyph";
        // The lowest bit is column 7. Cells follow each other every 8 pixels, so this blank column
        // keeps neighbouring characters apart.
        for (std::uint8_t row : rows) EXPECT_EQ(row & 1, 0) << char(c) << " touches column 7";
    }
}

TEST(FontGlyphs, CapitalsStandOnRowSixAndDescendersUseRowSeven) {
    for (const char* set : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"}) {
        for (const char* p = set; *p; ++p) {
            const std::uint8_t* rows = Font8x8[std::uint8_t(*p)];
            // Capitals and digits fill the height from row 0 to row 6 and leave row 7 blank, which
            // separates them from a line of text directly below.
            EXPECT_NE(rows[0], 0) << *p;
            EXPECT_NE(rows[6], 0) << *p;
            EXPECT_EQ(rows[7], 0) << *p;
        }
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        const bool descends = std::string("gjpqy").find(c) != std::string::npos;
        // Works in both directions: the five letters with a tail must use row 7, and the other
        // small letters must not.
        EXPECT_EQ(Font8x8[std::uint8_t(c)][7] != 0, descends) << c;
    }
}

TEST(FontGlyphs, ButtonGlyphsAreCentredOnColumnTwo) {
    // The title bar centres its "x" and "-" on the cell's column 2.
    for (char c : {'x', '-'}) {
        int left = 8, right = -1;
        for (auto [x, y] : glyphPixels(std::uint8_t(c), 0, 0)) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // The sum of the outer columns is twice the middle, so 4 means column 2, as for columns 0
        // to 4 or 1 to 3. A blank glyph would give 8 - 1 = 7 and fail.
        EXPECT_EQ(left + right, 4) << c;
    }
}

// ---- images ----

TEST(Images, CreatedFilledWithTheirSizeFixed) {
    // A side of zero or less gives a valid handle to an empty picture with both sides read as 0,
    // even if the other side was 4. A side above the limit is cut to MaxImageSide.
    const struct {
        std::int32_t width, height;
        Colour fill;
        std::int32_t readWidth, readHeight;
    } cases[] = {
        {3, 2, 0x00000000, 3, 2},
        {1, 1, MaskColour, 1, 1},
        {5, 4, 0x80123456, 5, 4},
        {0, 4, MaskColour, 0, 0},
        {4, 0, MaskColour, 0, 0},
        {-3, 5, MaskColour, 0, 0},
        {MaxImageSide + 1, 1, 0xFF000000, MaxImageSide, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Image image = createImage(c.width, c.height, c.fill);
        ASSERT_NE(image, nullptr);
        std::int32_t width = -1, height = -1;
        imageSize(image, width, height);
        EXPECT_EQ(width, c.readWidth);
        EXPECT_EQ(height, c.readHeight);
        ASSERT_EQ(image->pixels.size(), std::size_t(c.readWidth) * std::size_t(c.readHeight));
        for (Colour p : image->pixels) ASSERT_EQ(p, c.fill);
        // Drawing past its edges leaves it as big as it was.
        fillBox(image, -10, -10, c.width + 10, c.height + 10, 0xFF0000FF);
        imageSize(image, width, height);
        EXPECT_EQ(width, c.readWidth);
        EXPECT_EQ(height, c.readHeight);
        destroyImage(image);
    }
    // Starting from -1 shows that the size is really written as 0 for a null image and not just
    // left alone.
    std::int32_t width = -1, height = -1;
    imageSize(nullptr, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    destroyImage(nullptr);
}

// ---- targets and versions ----

TEST(DrawTarget, NoneDrawsOnTheWorkPage) {
    openPages(16, 12);
    // The drawings go to page 1 while another page stays visible, so a drawing that lands on the
    // wrong page can be told apart.
    selectWorkPage(1, nullptr);
    const std::uint64_t visibleVersion = visiblePage().version;
    ImageData source = makeImage(2, 2, 0xFF00FF00);
    const std::vector<std::function<void()>> ops = {
        [] { drawLine(nullptr, 0, 0, 3, 0, Ink); },
        [] { drawBox(nullptr, 0, 2, 3, 4, Ink); },
        [] { fillBox(nullptr, 5, 0, 6, 1, Ink); },
        [] { setPixel(nullptr, 15, 11, Ink); },
        [] { fillCircle(nullptr, 10, 6, 2, Ink); },
        [] { drawText(nullptr, 0, 4, "x", Ink); },
        [&] { putImage(nullptr, 8, 0, &source, PutOpaque, 255); },
    };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // The page is drawn on in place, so its pixels have to be copied to be compared
        // afterwards. Each operation below reaches pixels that earlier ones left free; ink on ink
        // would look like no change.
        const std::vector<Colour> before = editWorkPage().pixels;
        const std::uint64_t version = editWorkPage().version;
        ops[i]();
        EXPECT_NE(editWorkPage().pixels, before) << "operation " << i;
        EXPECT_NE(editWorkPage().version, version) << "operation " << i;
    }
    EXPECT_EQ(visiblePage().version, visibleVersion);
    for (Colour p : visiblePage().pixels) ASSERT_EQ(p, 0xFF000000);
    // The selected page is shared state that outlives this test, so page 0 is selected again for
    // whatever runs next.
    selectWorkPage(0, nullptr);
}

TEST(DrawTarget, EveryDrawingBumpsTheVersion) {
    ImageData image = makeImage(16, 12, Ground);
    ImageData source = makeImage(2, 2, 0x80FFFFFF);
    // Several of these barely reach the picture: the filled box covers only (0, 0), and the first
    // put shows one pixel of its source at (15, 11). Clipping must not cost them their version
    // change.
    const std::vector<std::function<void()>> ops = {
        [&] { drawLine(&image, 0, 0, 3, 5, Ink); },
        [&] { drawLine(&image, -1e9, 3, 1e9, 3, Ink); },
        [&] { drawBox(&image, 1, 1, 4, 4, Ink); },
        [&] { fillBox(&image, -5, -5, 0, 0, Ink); },
        [&] { setPixel(&image, 2, 2, Ink); },
        [&] { fillCircle(&image, 7, 7, 3, Ink); },
        [&] { drawText(&image, -4, -4, "A", Ink); },
        [&] { putImage(&image, 15, 11, &source, PutOpaque, 255); },
        [&] { putImage(&image, 0, 0, &source, PutAlpha, 255); },
        [&] { putImage(&image, 0, 0, &source, PutAdd, 255); },
    };
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const std::uint64_t version = image.version;
        ops[i]();
        // Only a difference is asked for, not a step of one, so a drawing may raise the version
        // more than once.
        EXPECT_NE(image.version, version) << "operation " << i;
    }
}

} // namespace
