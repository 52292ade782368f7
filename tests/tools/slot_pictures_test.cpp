#include "picture_files.h"

namespace {

struct FixedPicture {
    const char* path;
    std::int32_t width, height;
};

// The fixed pictures and the slot sizes the game loads them into.
constexpr FixedPicture FixedPictures[] = {
    {"another/gr.bmp", 23, 21},   {"another/sy.bmp", 23, 21},    {"another/sn.bmp", 23, 21},
    {"message/win.bmp", 321, 35}, {"message/lost.bmp", 251, 40}, {"message/draw.bmp", 229, 40},
    {"arrow/strl.bmp", 50, 46},   {"arrow/strr.bmp", 50, 46},    {"arrow/strl1.bmp", 53, 49},
    {"arrow/strr1.bmp", 53, 49},
};

bool anyPixel(const ImageData& image, bool (*test)(Colour)) {
    for (Colour c : image.pixels) {
        if (test(c)) return true;
    }
    return false;
}

bool opaqueDark(Colour c) {
    return alphaOf(c) == 255 && redOf(c) + greenOf(c) + blueOf(c) < 120;
}
bool opaqueLight(Colour c) {
    return alphaOf(c) == 255 && redOf(c) + greenOf(c) + blueOf(c) > 600;
}

} // namespace

TEST(SlotPictures, FixedPicturesHaveTheirSlotSizeAndLoad) {
    for (const FixedPicture& p : FixedPictures) {
        const std::vector<std::uint8_t> bytes = readBytes(resFolder() / p.path);
        const BmpHeader h = bmpHeader(bytes);
        EXPECT_EQ(h.width, p.width) << p.path;
        EXPECT_EQ(h.height, p.height) << p.path;
        // Uncompressed 32-bit, so the 4th byte of every pixel is its alpha.
        EXPECT_EQ(h.bits, 32u) << p.path;
        EXPECT_EQ(h.compression, 0u) << p.path;
        const ImageData image = loadPicture(resFolder() / p.path);
        EXPECT_FALSE(anyPixel(image, [](Colour c) { return c == 0x12345678u; })) << p.path;
    }
}

TEST(SlotPictures, SkinFoldersHoldEnoughSkinsOfTheirSize) {
    struct Folder {
        const char* name;
        std::int32_t width, height;
        std::size_t atLeast;
    };
    for (const Folder& f : {Folder{"bg", 640, 480, 4}, Folder{"field", 369, 318, 3}}) {
        const std::vector<fs::path> files = filesIn(resFolder() / f.name);
        EXPECT_GE(files.size(), f.atLeast) << f.name;
        EXPECT_LE(files.size(), 11u) << f.name; // the catalogue's capacity
        for (const fs::path& file : files) {
            const ImageData image = loadPicture(file);
            EXPECT_EQ(image.width, f.width) << file;
            EXPECT_EQ(image.height, f.height) << file;
            EXPECT_FALSE(anyPixel(image, [](Colour c) { return alphaOf(c) != 255; })) << file;
        }
    }
}

TEST(SlotPictures, MessagesAndArrowsStandFreeWithOpaqueInk) {
    for (const FixedPicture& p : FixedPictures) {
        if (std::string(p.path).rfind("another/", 0) == 0) continue;
        const ImageData image = loadPicture(resFolder() / p.path);
        if (image.pixels.empty()) continue;
        const std::int32_t w = image.width - 1, h = image.height - 1;
        for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) {
            EXPECT_EQ(alphaOf(image.at(x, y)), 0) << p.path << " corner " << x << "," << y;
        }
        // A dark outline and a light face, so they read on light and dark backgrounds.
        EXPECT_TRUE(anyPixel(image, opaqueDark)) << p.path;
        EXPECT_TRUE(anyPixel(image, [](Colour c) {
            return alphaOf(c) == 255 && std::max({redOf(c), greenOf(c), blueOf(c)}) > 200;
        })) << p.path;
    }
}

TEST(SlotPictures, LitArrowsCoverTheirNormalArrow) {
    // The lit twin is put over the normal arrow at the same corner: where the normal one is
    // opaque, the twin must be too, or its edge would show twice.
    for (auto [normalPath, litPath] : {std::pair{"arrow/strl.bmp", "arrow/strl1.bmp"},
                                       std::pair{"arrow/strr.bmp", "arrow/strr1.bmp"}}) {
        const ImageData normal = loadPicture(resFolder() / normalPath);
        const ImageData lit = loadPicture(resFolder() / litPath);
        ASSERT_FALSE(normal.pixels.empty() || lit.pixels.empty());
        for (std::int32_t y = 0; y < normal.height; ++y) {
            for (std::int32_t x = 0; x < normal.width; ++x) {
                if (alphaOf(normal.at(x, y)) == 255) {
                    EXPECT_EQ(alphaOf(lit.at(x, y)), 255) << litPath << " " << x << "," << y;
                }
            }
        }
    }
}

TEST(SlotPictures, ButtonIconsAddNothingAroundAnOpaqueOutlinedSymbol) {
    for (const char* path : {"another/gr.bmp", "another/sy.bmp", "another/sn.bmp"}) {
        const ImageData icon = loadPicture(resFolder() / path);
        if (icon.pixels.empty()) continue;
        const std::int32_t w = icon.width - 1, h = icon.height - 1;
        for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) {
            // Added onto the face, a zero pixel leaves it as it is.
            EXPECT_EQ(icon.at(x, y), 0u) << path << " corner " << x << "," << y;
        }
        EXPECT_TRUE(anyPixel(icon, opaqueDark)) << path;
        EXPECT_TRUE(anyPixel(icon, opaqueLight)) << path;
        // A pixel the face would skip can only be a mistake in a 32-bit icon.
        EXPECT_FALSE(anyPixel(icon, [](Colour c) { return (c & 0xFFFFFF) == 0xFF00FF; })) << path;
    }
    EXPECT_NE(readBytes(resFolder() / "another/sy.bmp"), readBytes(resFolder() / "another/sn.bmp"));
}

namespace {

// The rows of a picture that hold lettering's light face, as runs of rows [first, last].
std::vector<std::pair<std::int32_t, std::int32_t>> faceRowRuns(const ImageData& image) {
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
    for (std::int32_t y = 0; y < image.height; ++y) {
        bool face = false;
        for (std::int32_t x = 0; x < image.width && !face; ++x) {
            const Colour c = image.at(x, y);
            face = alphaOf(c) == 255 && std::max({redOf(c), greenOf(c), blueOf(c)}) > 150;
        }
        if (!face) continue;
        if (!runs.empty() && runs.back().second == y - 1) {
            runs.back().second = y;
        } else {
            runs.push_back({y, y});
        }
    }
    return runs;
}

} // namespace

// A player at the end of a game reads the headline and, under it, what to do next; the
// smaller line must still be readable and lie wholly inside the picture.
TEST(SlotPictures, ResultPicturesHoldAHeadlineAndASecondLineUnderIt) {
    for (const char* path : {"message/win.bmp", "message/lost.bmp", "message/draw.bmp"}) {
        const ImageData image = loadPicture(resFolder() / path);
        ASSERT_FALSE(image.pixels.empty()) << path;
        const auto runs = faceRowRuns(image);
        ASSERT_EQ(runs.size(), 2u) << path << ": expected two lines of lettering";
        const std::int32_t headline = runs[0].second - runs[0].first + 1;
        const std::int32_t hint = runs[1].second - runs[1].first + 1;
        EXPECT_GE(hint, 7) << path << ": the second line's letters are too small to read";
        EXPECT_GT(headline, hint) << path << ": the headline is not the larger line";
        EXPECT_LT(runs[1].second, image.height - 1) << path << ": the second line is cut off";
        EXPECT_GT(runs[0].first, 0) << path << ": the headline is cut off";
    }
}
