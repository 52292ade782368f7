/*
 * Checks the 8 by 8 glyph table and the way text is drawn from it. A glyph is eight bytes, one for
 * each row from the top, with bit 0x80 as the leftmost column; the helpers turn such bytes into
 * comparable rows, single pixels or printable pictures. The first test goes through drawText and
 * holds the painted pixels against the table, while the others read the table directly, for whole
 * glyphs, for lines that must join between cells and for accents that must look alike. The tests
 * change nothing they share, so their order doesn't matter.
 */
#include "platform/core/draw.h"
#include "platform/core/font8x8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using Rows = std::array<std::uint8_t, 8>;

Rows rowsOf(int code) {
    // Copied into an array object because a plain C array can neither be compared by value nor be
    // put into a set.
    Rows rows{};
    for (int row = 0; row < 8; ++row) rows[std::size_t(row)] = Font8x8[code][row];
    return rows;
}

bool isSet(int code, int col, int row) {
    // Column 0 tests 0x80, column 3 tests 0x10 and column 7 tests 0x01. Nothing is checked, so
    // code must be 0 to 255 and col and row 0 to 7.
    return (Font8x8[code][row] & (0x80 >> col)) != 0;
}

// A picture of 8 lines of 8 characters, '#' set, into glyph rows.
Rows picture(const char* const lines[8]) {
    // Starts at zero because the bits are added one by one: "...#...." becomes 0x10 and "#...#..."
    // becomes 0x88.
    Rows rows{};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (lines[row][col] == '#') rows[std::size_t(row)] |= std::uint8_t(0x80 >> col);
    return rows;
}

std::string show(const Rows& rows) {
    std::string out;
    for (std::uint8_t r : rows) {
        // The break comes before each row, so the picture starts on a line of its own below the
        // text of a failure message.
        out += '\n';
        for (int col = 0; col < 8; ++col) out += (r & (0x80 >> col)) ? '#' : '.';
    }
    return out;
}

// The three codes that must have no pixels. The count of 253 different glyphs further down depends
// on this list.
bool isBlankCode(int code) {
    return code == 0x00 || code == 0x20 || code == 0xFF;
}

TEST(FontCells, EveryVisibleCodeDrawsInsideItsCellAndNothingElse) {
    constexpr Colour Ground = 0xFF102030, Ink = 0x80C0FFEE;
    // The cell is the middle one of nine in a 24 by 24 image, so ink that strays up to 8 pixels in
    // any direction still lands in the image, where it can be seen.
    constexpr int Left = 8, Top = 8;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
        ImageData image;
        image.width = image.height = 24;
        image.pixels.assign(24 * 24, Ground);
        // Code 0 ends a string, so its glyph is looked at in the table only.
        const char text[2] = {char(code), 0};
        // Where char is signed, codes from 0x80 up arrive as negative numbers, 0x82 as -126, so
        // the right glyph appears only if drawText takes them as unsigned.
        drawText(&image, Left, Top, text, Ink);
        int inked = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                if (image.at(x, y) == Ground) continue;
                const bool inCell = x >= Left && x < Left + 8 && y >= Top && y < Top + 8;
                // Must stop the test before isSet is called: outside the cell, x - Left or y - Top
                // leaves the range 0 to 7 and would read beside the glyph.
                ASSERT_TRUE(inCell) << "pixel " << x << "," << y << " outside the cell";
                // The exact value is expected, including its top byte of 0x80, so ink has to be
                // stored as it is and not mixed with the ground.
                ASSERT_EQ(image.at(x, y), Ink);
                ASSERT_TRUE(isSet(code, x - Left, y - Top)) << x << "," << y;
                ++inked;
            }
        }
        // Drawing code 0 paints nothing whatever its glyph looks like, so the count is replaced by
        // 1 if the table has any pixel for it and 0 if not.
        if (code == 0) inked = int(rowsOf(0) != Rows{});
        if (isBlankCode(code)) {
            EXPECT_EQ(inked, 0) << "should stay blank";
        } else {
            EXPECT_GT(inked, 0) << "draws nothing";
        }
    }
}

TEST(FontCells, VisibleGlyphsAllDiffer) {
    std::set<Rows> seen;
    for (int code = 0; code < 256; ++code) {
        if (isBlankCode(code)) continue;
        // Inserting into a set reports false when an equal element is already there, which here
        // means that two codes share the same eight rows.
        EXPECT_TRUE(seen.insert(rowsOf(code)).second)
            << "code 0x" << std::hex << code << " looks like another glyph";
    }
    // 256 codes less the three blank ones. It also notices when isBlankCode begins to skip more or
    // fewer codes.
    EXPECT_EQ(seen.size(), 253u);
}

TEST(FontGlyphs, PinnedPictures) {
    const struct {
        int code;
        const char* lines[8];
    } cases[] = {
        {0x82,
         {"...#....", "..#.....", ".###....", "#...#...", "#####...", "#.......", ".###....",
          "........"}},
        {0xB3,
         {"...#....", "...#....", "...#....", "...#....", "...#....", "...#....", "...#....",
          "...#...."}},
        {0xC9,
         {"........", "........", "..######", "..#.....", "..#.####", "..#.#...", "..#.#...",
          "..#.#..."}},
        {0xE0,
         {"........", "........", ".##.#...", "#..#....", "#..#....", "#..#....", ".##.#...",
          "........"}},
        {0xF8,
         {".##.....", "#..#....", "#..#....", ".##.....", "........", "........", "........",
          "........"}},
        {0x01,
         {"..####..", ".#....#.", "#.#..#.#", "#......#", "#.#..#.#", "#..##..#", ".#....#.",
          "..####.."}},
        {0xB1,
         {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.",
          ".#.#.#.#"}},
    };
    // Compared as text instead of bytes, so a failure prints both glyphs as pictures.
    for (const auto& c : cases)
        EXPECT_EQ(show(rowsOf(c.code)), show(picture(c.lines))) << "code 0x" << std::hex << c.code;
}

// What a box-drawing character joins on each side: nothing, a single or a double line.
enum Arm { None, Single, Double };

// The pixels of an edge that a line of that kind crosses: single lines run along column and
// row 3, double lines along 2 and 4, so that any two glyphs that meet with the same kind join.
std::set<int> crossing(Arm arm) {
    // The columns for a top or bottom edge, the rows for a left or right one. The numbers must
    // suit both uses, since a line leaving one cell on the right enters the next on the left at
    // the same row.
    if (arm == Single) return {3};
    if (arm == Double) return {2, 4};
    return {};
}

TEST(FontBoxDrawing, LinesMeetEachEdgeWhereTheirNeighboursDo) {
    const struct {
        int code;
        // In the order up, right, down, left. 0xC9 has None, Double, Double, None: a corner whose
        // double lines leave to the right and downwards.
        Arm up, right, down, left;
    } cases[] = {
        {0xB3, Single, None, Single, None},     {0xB4, Single, None, Single, Single},
        {0xB5, Single, None, Single, Double},   {0xB6, Double, None, Double, Single},
        {0xB7, None, None, Double, Single},     {0xB8, None, None, Single, Double},
        {0xB9, Double, None, Double, Double},   {0xBA, Double, None, Double, None},
        {0xBB, None, None, Double, Double},     {0xBC, Double, None, None, Double},
        {0xBD, Double, None, None, Single},     {0xBE, Single, None, None, Double},
        {0xBF, None, None, Single, Single},     {0xC0, Single, Single, None, None},
        {0xC1, Single, Single, None, Single},   {0xC2, None, Single, Single, Single},
        {0xC3, Single, Single, Single, None},   {0xC4, None, Single, None, Single},
        {0xC5, Single, Single, Single, Single}, {0xC6, Single, Double, Single, None},
        {0xC7, Double, Single, Double, None},   {0xC8, Double, Double, None, None},
        {0xC9, None, Double, Double, None},     {0xCA, Double, Double, None, Double},
        {0xCB, None, Double, Double, Double},   {0xCC, Double, Double, Double, None},
        {0xCD, None, Double, None, Double},     {0xCE, Double, Double, Double, Double},
        {0xCF, Single, Double, None, Double},   {0xD0, Double, Single, None, Single},
        {0xD1, None, Double, Single, Double},   {0xD2, None, Single, Double, Single},
        {0xD3, Double, Single, None, None},     {0xD4, Single, Double, None, None},
        {0xD5, None, Double, Single, None},     {0xD6, None, Single, Double, None},
        {0xD7, Double, Single, Double, Single}, {0xD8, Single, Double, Single, Double},
        {0xD9, Single, None, None, Single},     {0xDA, None, Single, Single, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << c.code << show(rowsOf(c.code)));
        std::set<int> top, bottom, left, right;
        // One index walks along the four edges at once, as a column for top and bottom and as a
        // row for left and right. For 0xC9 this gives {2, 4} at the bottom and the right and
        // nothing at the top and the left.
        for (int i = 0; i < 8; ++i) {
            if (isSet(c.code, i, 0)) top.insert(i);
            if (isSet(c.code, i, 7)) bottom.insert(i);
            if (isSet(c.code, 0, i)) left.insert(i);
            if (isSet(c.code, 7, i)) right.insert(i);
        }
        // Whole sets are compared, so a stray pixel on an edge fails just as a missing one does,
        // even on a side without an arm.
        EXPECT_EQ(top, crossing(c.up));
        EXPECT_EQ(bottom, crossing(c.down));
        EXPECT_EQ(left, crossing(c.left));
        EXPECT_EQ(right, crossing(c.right));
        // Each arm is a straight line from its edge to the middle of the cell.
        for (int at : crossing(c.up))
            for (int row = 0; row < 2; ++row) EXPECT_TRUE(isSet(c.code, at, row)) << "up";
        // Lines run within rows and columns 2 to 4, which leaves two pixels before that middle and
        // three after it; hence 0 to 1 for up and left and 5 to 7 for down and right. The middle
        // itself isn't checked, as its shape depends on which arms meet there.
        for (int at : crossing(c.down))
            for (int row = 5; row < 8; ++row) EXPECT_TRUE(isSet(c.code, at, row)) << "down";
        for (int at : crossing(c.left))
            for (int col = 0; col < 2; ++col) EXPECT_TRUE(isSet(c.code, col, at)) << "left";
        for (int at : crossing(c.right))
            for (int col = 5; col < 8; ++col) EXPECT_TRUE(isSet(c.code, col, at)) << "right";
    }
}

TEST(FontBoxDrawing, BlocksFillTheirPartExactlyAndShadesSpreadEvenly) {
    const struct {
        int code;
        // 0xDC is 0, 4, 8, 8: columns 0 to 7 of rows 4 to 7, the lower half.
        int left, top, right, bottom; // the filled part, right and bottom excluded
    } blocks[] = {
        {0xDB, 0, 0, 8, 8}, {0xDC, 0, 4, 8, 8}, {0xDD, 0, 0, 4, 8},
        {0xDE, 4, 0, 8, 8}, {0xDF, 0, 0, 8, 4},
    };
    // Both directions are tested for each pixel: set inside the rectangle and clear outside it.
    for (const auto& b : blocks)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                EXPECT_EQ(isSet(b.code, col, row),
                          col >= b.left && col < b.right && row >= b.top && row < b.bottom)
                    << "code 0x" << std::hex << b.code << " at " << std::dec << col << "," << row;

    // Light, medium and dark shade: a quarter, a half and three quarters of every row.
    const struct { int code, perRow; } shades[] = {{0xB0, 2}, {0xB1, 4}, {0xB2, 6}};
    for (const auto& s : shades) {
        for (int row = 0; row < 8; ++row) {
            int set = 0;
            // A set pixel adds 1, so this counts the row. Where the pixels lie is left open; 2, 4
            // or 6 of 8 in each row is what counts.
            for (int col = 0; col < 8; ++col) set += isSet(s.code, col, row);
            EXPECT_EQ(set, s.perRow) << "code 0x" << std::hex << s.code << " row " << row;
        }
    }
}

TEST(FontAccents, AccentedLettersKeepTheirLetterAndShareEachAccent) {
    // The letter's own rows that its accented form keeps unchanged, first to last.
    const struct {
        int code;
        char base;
        // Both ends are included. Rows 2 to 7 leave the top two to the accent, and rows 0 to 6
        // leave the bottom one to the cedilla. The codes 0xA1, 0x8C and 0x8D aren't in this table;
        // only their accent rows are checked, further down.
        int first, last;
    } letters[] = {
        {0x80, 'C', 0, 6}, {0x81, 'u', 2, 7}, {0x82, 'e', 2, 7}, {0x83, 'a', 2, 7},
        {0x84, 'a', 2, 7}, {0x85, 'a', 2, 7}, {0x86, 'a', 2, 7}, {0x87, 'c', 0, 6},
        {0x88, 'e', 2, 7}, {0x89, 'e', 2, 7}, {0x8A, 'e', 2, 7}, {0x8B, 'i', 2, 7},
        {0x93, 'o', 2, 7}, {0x94, 'o', 2, 7}, {0x95, 'o', 2, 7}, {0x96, 'u', 2, 7},
        {0x97, 'u', 2, 7}, {0x98, 'y', 2, 7}, {0xA0, 'a', 2, 7}, {0xA2, 'o', 2, 7},
        {0xA3, 'u', 2, 7}, {0xA4, 'n', 2, 7},
    };
    for (const auto& l : letters) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << l.code << " and " << l.base);
        for (int row = l.first; row <= l.last; ++row)
            EXPECT_EQ(Font8x8[l.code][row], Font8x8[std::uint8_t(l.base)][row]) << "row " << row;
    }
    // The cedillas hang below the letter, on row 7 only.
    EXPECT_NE(Font8x8[0x80][7], 0);
    EXPECT_NE(Font8x8[0x87][7], 0);

    // Rows 0 and 1 of each lower-case letter with one accent, in the order a e i o u y.
    const std::vector<std::vector<int>> accents = {
        {0xA0, 0x82, 0xA1, 0xA2, 0xA3},       // acute
        {0x85, 0x8A, 0x8D, 0x95, 0x97},       // grave
        {0x83, 0x88, 0x8C, 0x93, 0x96},       // circumflex
        {0x84, 0x89, 0x8B, 0x94, 0x81, 0x98}, // diaeresis
    };
    // One pair of row bytes for each kind of accent, to show that no two kinds look the same.
    std::set<std::pair<int, int>> marks;
    for (const auto& group : accents) {
        const int first = group.front();
        // The two rows are joined so that an accent may use either one, but not neither. Without
        // this, a group with no accent at all would pass the comparisons below.
        EXPECT_NE(Font8x8[first][0] | Font8x8[first][1], 0);
        for (int code : group) {
            // The first letter of the group sets the pattern, and the others must have the same
            // bytes in both rows, so an accent keeps its shape and its columns from letter to
            // letter.
            EXPECT_EQ(Font8x8[code][0], Font8x8[first][0]) << std::hex << code << " vs " << first;
            EXPECT_EQ(Font8x8[code][1], Font8x8[first][1]) << std::hex << code << " vs " << first;
        }
        EXPECT_TRUE(marks.insert({Font8x8[first][0], Font8x8[first][1]}).second)
            << "two accents look alike";
    }
}

} // namespace
