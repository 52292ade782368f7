#include "picture_files.h"

namespace {

// Where the game stands its pieces, as a field pixel: a piece's picture goes to
// (148 + 52 c, 117 + 52 (5 - r)) on the window, its disc centred at (20, 19) in it,
// and the field to (139, 106).
std::int32_t holeX(std::int32_t column) {
    return 148 + 52 * column + 20 - 139;
}
std::int32_t holeY(std::int32_t row) {
    return 117 + 52 * (5 - row) + 19 - 106;
}

std::int32_t luma(Colour c) {
    return (redOf(c) * 30 + greenOf(c) * 59 + blueOf(c) * 11) / 100;
}

} // namespace

TEST(Fields, HolesSitUnderThePiecesWithBoardBetweenThem) {
    const std::vector<fs::path> fields = filesIn(resFolder() / "field");
    ASSERT_FALSE(fields.empty());
    for (const fs::path& file : fields) {
        const ImageData field = loadPicture(file);
        ASSERT_EQ(field.width, 369) << file;
        ASSERT_EQ(field.height, 318) << file;
        const Colour hole = field.at(holeX(0), holeY(0));
        const Colour board = field.at(holeX(0) + 26, holeY(0));
        // Dark and neutral, since it shows through every translucent piece.
        EXPECT_LT(luma(hole), 50) << file;
        EXPECT_LT(std::max({redOf(hole), greenOf(hole), blueOf(hole)}) -
                      std::min({redOf(hole), greenOf(hole), blueOf(hole)}),
                  16)
            << file;
        EXPECT_GT(luma(board) - luma(hole), 60) << file;
        for (std::int32_t c = 0; c < 7; ++c) {
            for (std::int32_t r = 0; r < 6; ++r) {
                const std::int32_t x = holeX(c), y = holeY(r);
                EXPECT_EQ(field.at(x, y), hole) << file << " hole " << c << "," << r;
                // Midway to the next hole on the right and to the one below.
                if (c < 6) {
                    EXPECT_EQ(field.at(x + 26, y), board) << file << " right of " << c << "," << r;
                }
                if (r > 0) {
                    EXPECT_EQ(field.at(x, y + 26), board) << file << " below " << c << "," << r;
                }
                // The hole reaches past the rim of a piece's disc (radius 19) on every side.
                for (auto [dx, dy] : {std::pair{-19, 0}, {19, 0}, {0, -19}, {0, 19}}) {
                    EXPECT_LT(luma(field.at(x + dx, y + dy)), 50)
                        << file << " hole " << c << "," << r << " at " << dx << "," << dy;
                }
            }
        }
    }
}
