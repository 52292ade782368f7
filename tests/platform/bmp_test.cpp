#include "bmp_builder.h"
#include "platform/core/bmp.h"
#include "platform/fake_file_system.h"
#include "platform/file_fixture.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

using namespace bmptest;

namespace {

constexpr Colour Untouched = 0x12345678;

ImageData makeImage(std::int32_t width, std::int32_t height, Colour fill = Untouched) {
    ImageData image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * std::size_t(height), fill);
    image.version = 7;
    return image;
}

bool decode(const Bytes& file, ImageData& image) {
    return decodeBmp(file.data(), file.size(), image);
}

// Pixels as written top row first, each a palette index given by one character 0-9 or a-f.
std::vector<Colour> fromIndices(const std::string& indices, const std::vector<Colour>& colours) {
    std::vector<Colour> out;
    for (char c : indices) out.push_back(colours[std::stoul(std::string(1, c), nullptr, 16)]);
    return out;
}

Bytes palette256() {
    Bytes p;
    for (int i = 0; i < 256; ++i)
        p.insert(p.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), 0});
    return p;
}

BmpFields fields24(std::int32_t width, std::int32_t height) {
    BmpFields f;
    f.width = width;
    f.height = height;
    return f;
}

// Picture pixel (x, y), top-based: blue x, green y, red 0x80.
Colour gradient(std::int32_t x, std::int32_t y) {
    return 0xFF800000u | std::uint32_t(y) << 8 | std::uint32_t(x);
}

// A 24-bit picture of gradient(), rows in file order for the given height's sign.
BmpFields gradientPicture(std::int32_t width, std::int32_t height) {
    BmpFields f = fields24(width, height);
    std::int32_t rows = height < 0 ? -height : height;
    for (std::int32_t s = 0; s < rows; ++s) {
        std::int32_t y = height < 0 ? s : rows - 1 - s;
        Bytes row;
        for (std::int32_t x = 0; x < width; ++x) {
            row.push_back(std::uint8_t(x));
            row.push_back(std::uint8_t(y));
            row.push_back(0x80);
        }
        f.rows.push_back(row);
    }
    return f;
}

struct FormatCase {
    const char* name;
    BmpFields fields;
    std::vector<Colour> expected; // top row first, picture-sized image
};

std::vector<FormatCase> formatCases() {
    std::vector<FormatCase> cases;
    {
        // 10 wide: a row spans two bytes, padded to four.
        BmpFields f;
        f.width = 10;
        f.height = 2;
        f.bitsPerPixel = 1;
        f.palette = {0x10, 0x20, 0x30, 0x00, 0xFF, 0x80, 0x00, 0x00};
        f.rows = {{0xA0, 0xC0}, {0x01, 0x40}};
        cases.push_back(
            {"OneBit", f, fromIndices("00000001011010000011", {0xFF302010, 0xFF0080FF})});
    }
    {
        // Three colours used: index 3 is past the palette and reads as opaque black, not as
        // the pixel bytes that follow the palette.
        BmpFields f;
        f.width = 3;
        f.height = 2;
        f.bitsPerPixel = 4;
        f.colorsUsed = 3;
        f.palette = {1, 2, 3, 0, 0x40, 0x50, 0x60, 0x99, 0xFF, 0xFF, 0xFF, 0};
        f.rows = {{0x01, 0x20}, {0x12, 0x30}};
        cases.push_back({"FourBitShortPalette", f,
                         fromIndices("123012", {0xFF030201, 0xFF605040, 0xFFFFFFFF, 0xFF000000})});
    }
    {
        // Entry i is blue i, green 255 - i, red i / 2.
        BmpFields f;
        f.width = 2;
        f.height = 2;
        f.bitsPerPixel = 8;
        f.colorsUsed = 1000; // more than a byte can index: all 256
        f.palette = palette256();
        f.rows = {{7, 200}, {255, 0}};
        cases.push_back({"EightBit", f, {0xFF7F00FF, 0xFF00FF00, 0xFF03F807, 0xFF6437C8}});
    }
    {
        // 5-5-5: 31 -> 255, 20 -> 165, 10 -> 82, 5 -> 41; the top bit is not a channel.
        BmpFields f;
        f.width = 3;
        f.bitsPerPixel = 16;
        f.rows = {{0xFF, 0x7F, 0x00, 0xFC, 0x85, 0x2A}};
        cases.push_back({"SixteenBit555", f, {0xFFFFFFFF, 0xFFFF0000, 0xFF52A529}});
    }
    {
        // 5-6-5: green 32 of 63 -> 130, blue 16 of 31 -> 132.
        BmpFields f;
        f.width = 3;
        f.bitsPerPixel = 16;
        f.compression = 3;
        f.masks = {0xF800, 0x07E0, 0x001F};
        f.rows = {{0xFF, 0xFF, 0x00, 0xF8, 0x10, 0x04}};
        cases.push_back({"SixteenBit565", f, {0xFFFFFFFF, 0xFFFF0000, 0xFF008284}});
    }
    {
        BmpFields f = fields24(3, 2);
        f.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};
        cases.push_back({"TwentyFourBit",
                         f,
                         {0xFF0C0B0A, 0xFF0F0E0D, 0xFF121110, 0xFF030201, 0xFF060504, 0xFF090807}});
    }
    {
        BmpFields f;
        f.width = 2;
        f.bitsPerPixel = 32;
        f.rows = {{0x11, 0x22, 0x33, 0x44, 0xFF, 0xFF, 0xFF, 0x00}};
        cases.push_back({"ThirtyTwoBitAlpha", f, {0x44332211, 0x00FFFFFF}});
    }
    {
        // Masks in the order red, green, blue, alpha = bytes 0, 1, 2, 3.
        BmpFields f;
        f.headerSize = 108;
        f.bitsPerPixel = 32;
        f.compression = 3;
        f.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
        f.rows = {{0x11, 0x22, 0x33, 0x44}};
        cases.push_back({"ThirtyTwoBitFieldsWithAlphaMask", f, {0x44112233}});
    }
    {
        // 10-10-10-2: blue 512 of 1023 -> 128, alpha 1 of 3 -> 85.
        BmpFields f;
        f.headerSize = 56;
        f.bitsPerPixel = 32;
        f.compression = 3;
        f.masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
        f.rows = {{0x00, 0x02, 0xF0, 0x7F}};
        cases.push_back({"ThirtyTwoBitTenBitFields", f, {0x55FF0080}});
    }
    {
        BmpFields f;
        f.bitsPerPixel = 32;
        f.compression = 3;
        f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
        f.rows = {{0x11, 0x22, 0x33, 0x44}};
        cases.push_back({"ThirtyTwoBitFieldsWithoutAlphaMask", f, {0x00332211}});
    }
    {
        // A V2 header holds three masks and no alpha mask.
        BmpFields f;
        f.headerSize = 52;
        f.bitsPerPixel = 32;
        f.compression = 3;
        f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
        f.rows = {{0x11, 0x22, 0x33, 0x44}};
        cases.push_back({"ThirtyTwoBitFieldsV2Header", f, {0x00332211}});
    }
    {
        // Four-bit channels after a 40-byte header: v -> 17 v.
        BmpFields f;
        f.bitsPerPixel = 32;
        f.compression = 6;
        f.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
        f.rows = {{0x4C, 0xF8, 0x00, 0x00}};
        cases.push_back({"ThirtyTwoBitAlphaBitFields", f, {0xFF8844CC}});
    }
    {
        // Bit-field 16-bit pictures stay opaque even with an alpha mask.
        BmpFields f;
        f.headerSize = 124;
        f.bitsPerPixel = 16;
        f.compression = 3;
        f.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
        f.rows = {{0x4C, 0x08}};
        cases.push_back({"SixteenBitFieldsIgnoreAlphaMask", f, {0xFF8844CC}});
    }
    {
        // Core header: 16-bit sides and 3-byte palette entries (blue 16 i, green i, red 0xAA).
        BmpFields f;
        f.headerSize = 12;
        f.width = 2;
        f.height = 2;
        f.bitsPerPixel = 4;
        for (int i = 0; i < 16; ++i)
            f.palette.insert(f.palette.end(), {std::uint8_t(16 * i), std::uint8_t(i), 0xAA});
        f.rows = {{0x5F}, {0xF5}};
        cases.push_back({"CoreHeaderFourBit", f, {0xFFAA0FF0, 0xFFAA0550, 0xFFAA0550, 0xFFAA0FF0}});
    }
    {
        BmpFields f = fields24(2, 1);
        f.headerSize = 12;
        f.rows = {{1, 2, 3, 4, 5, 6}};
        cases.push_back({"CoreHeaderTwentyFourBit", f, {0xFF030201, 0xFF060504}});
    }
    {
        // The shortest information header ends after the depth: no compression field.
        BmpFields f = fields24(2, 1);
        f.headerSize = 16;
        f.rows = {{1, 2, 3, 4, 5, 6}};
        cases.push_back({"ShortOs2Header", f, {0xFF030201, 0xFF060504}});
    }
    {
        BmpFields f;
        f.headerSize = 64;
        f.width = 2;
        f.bitsPerPixel = 8;
        f.palette = palette256();
        f.rows = {{7, 200}};
        cases.push_back({"Os2HeaderEightBit", f, {0xFF03F807, 0xFF6437C8}});
    }
    {
        BmpFields f = fields24(2, -2);
        f.headerSize = 124;
        f.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
        cases.push_back({"TopDownV5", f, {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}});
    }
    return cases;
}

} // namespace

TEST(BmpDecode, ReadsEachAcceptedFormat) {
    for (const FormatCase& c : formatCases()) {
        SCOPED_TRACE(c.name);
        std::int32_t height = c.fields.height < 0 ? -c.fields.height : c.fields.height;
        ImageData image = makeImage(c.fields.width, height);
        ASSERT_TRUE(decode(buildBmp(c.fields), image));
        EXPECT_EQ(image.pixels, c.expected);
        EXPECT_EQ(image.version, 7u); // the caller bumps it
    }
}

TEST(BmpDecode, CopiesIntoTheTopLeftCornerOfAFixedSizeImage) {
    struct Case {
        const char* name;
        std::int32_t width, height; // negative height: rows stored top first
    };
    const Case cases[] = {
        {"Smaller", 10, 10},       {"Larger", 30, 30},       {"LargerTopDown", 30, -30},
        {"NarrowAndTall", 10, 30}, {"WideAndShort", 30, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageData image = makeImage(20, 20, 0x00000000);
        ASSERT_TRUE(decode(buildBmp(gradientPicture(c.width, c.height)), image));
        std::int32_t rows = std::min(20, c.height < 0 ? -c.height : c.height);
        std::int32_t cols = std::min(20, c.width);
        ASSERT_EQ(image.pixels.size(), 400u);
        for (std::int32_t y = 0; y < 20; ++y)
            for (std::int32_t x = 0; x < 20; ++x) {
                Colour want = x < cols && y < rows ? gradient(x, y) : 0x00000000;
                ASSERT_EQ(image.at(x, y), want) << x << "," << y;
            }
    }
}

TEST(BmpDecode, RefusesWhatIsNotAnAcceptedBitmap) {
    struct Case {
        const char* name;
        void (*change)(BmpFields&);
    };
    const Case cases[] = {
        {"NotBM", [](BmpFields& f) { f.magic[1] = 'A'; }},
        {"HeaderSize8", [](BmpFields& f) { f.headerSize = 8; }},
        {"HeaderSize13", [](BmpFields& f) { f.headerSize = 13; }},
        {"HeaderSize15", [](BmpFields& f) { f.headerSize = 15; }},
        {"WidthZero", [](BmpFields& f) { f.width = 0; }},
        {"WidthNegative", [](BmpFields& f) { f.width = -2; }},
        {"HeightZero", [](BmpFields& f) { f.height = 0; }},
        {"PlanesZero", [](BmpFields& f) { f.planes = 0; }},
        {"PlanesTwo", [](BmpFields& f) { f.planes = 2; }},
        {"Rle8",
         [](BmpFields& f) {
             f.bitsPerPixel = 8;
             f.compression = 1;
         }},
        {"Rle4",
         [](BmpFields& f) {
             f.bitsPerPixel = 4;
             f.compression = 2;
         }},
        {"Jpeg", [](BmpFields& f) { f.compression = 4; }},
        {"Bpp0", [](BmpFields& f) { f.bitsPerPixel = 0; }},
        {"Bpp2", [](BmpFields& f) { f.bitsPerPixel = 2; }},
        {"Bpp7", [](BmpFields& f) { f.bitsPerPixel = 7; }},
        {"Bpp64", [](BmpFields& f) { f.bitsPerPixel = 64; }},
        {"BitFields24",
         [](BmpFields& f) {
             f.compression = 3;
             f.masks = {0xFF0000, 0xFF00, 0xFF};
         }},
        {"BitFields8",
         [](BmpFields& f) {
             f.bitsPerPixel = 8;
             f.compression = 3;
             f.masks = {0xE0, 0x1C, 0x03};
         }},
        {"CoreBpp2",
         [](BmpFields& f) {
             f.headerSize = 12;
             f.bitsPerPixel = 2;
         }},
        {"CorePlanes0",
         [](BmpFields& f) {
             f.headerSize = 12;
             f.planes = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFields f = gradientPicture(4, 4);
        c.change(f);
        ImageData image = makeImage(4, 4);
        EXPECT_FALSE(decode(buildBmp(f), image));
        EXPECT_EQ(image.pixels, std::vector<Colour>(16, Untouched));
        EXPECT_EQ(image.version, 7u);
    }
}

TEST(BmpDecode, RefusesInputsTooShortForTheirHeaders) {
    ImageData image = makeImage(2, 2);
    Bytes cutInHeader = buildBmp(gradientPicture(2, 2));
    cutInHeader.resize(14 + 39);
    Bytes cutCoreHeader = buildBmp(gradientPicture(2, 2));
    cutCoreHeader[14] = 12;
    cutCoreHeader.resize(14 + 11);
    std::vector<Bytes> inputs = {{},
                                 {'B'},
                                 {'B', 'M'},
                                 Bytes(17, 0),
                                 {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0},
                                 cutInHeader,
                                 cutCoreHeader};
    // Headers longer than the fields read of them, in files that hold those fields but end
    // inside the header: a 124-byte header in 86 bytes must not read its missing bytes as 0.
    for (const auto& [headerSize, fileSize] : {std::pair{124u, 86u}, std::pair{124u, 137u},
                                               std::pair{108u, 121u}, std::pair{64u, 77u}}) {
        BmpFields f = gradientPicture(2, 2);
        f.headerSize = headerSize;
        Bytes cut = buildBmp(f);
        cut.resize(fileSize);
        inputs.push_back(cut);
    }
    for (const Bytes& in : inputs)
        EXPECT_FALSE(decodeBmp(in.data(), in.size(), image)) << in.size() << " bytes";
    EXPECT_FALSE(decodeBmp(nullptr, 0, image));
    EXPECT_EQ(image.pixels, std::vector<Colour>(4, Untouched));
}

TEST(BmpDecode, TruncatedFileKeepsTheRowsRead) {
    // 4 x 4 at 24 bits: 12 bytes a row, no padding. Cut after two and a half stored rows.
    struct Case {
        const char* name;
        std::int32_t height;
        std::size_t pixelBytes;
        std::vector<std::int32_t> filledRows; // image rows, top-based
    };
    const Case cases[] = {
        {"BottomUp", 4, 30, {2, 3}},
        {"TopDown", -4, 30, {0, 1}},
        {"NoPixels", 4, 0, {}},
        {"LastRowComplete", 4, 48, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = buildBmp(gradientPicture(4, c.height));
        file.resize(54 + c.pixelBytes);
        ImageData image = makeImage(4, 4);
        EXPECT_TRUE(decode(file, image));
        for (std::int32_t y = 0; y < 4; ++y) {
            bool filled =
                std::find(c.filledRows.begin(), c.filledRows.end(), y) != c.filledRows.end();
            for (std::int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(image.at(x, y), filled ? gradient(x, y) : Untouched) << x << "," << y;
        }
    }
}

TEST(BmpDecode, LastRowMayLackItsPadding) {
    // 3 wide at 24 bits: 9 pixel bytes and 3 of padding a row. Drop the final padding.
    Bytes file = buildBmp(gradientPicture(3, 2));
    file.resize(file.size() - 3);
    ImageData image = makeImage(3, 2);
    EXPECT_TRUE(decode(file, image));
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(image.at(x, y), gradient(x, y));
}

TEST(BmpDecode, PixelOffsetAtOrPastTheEndReadsNoRow) {
    for (std::uint32_t offset : {70u, 71u, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(offset);
        BmpFields f = gradientPicture(2, 2); // 54 + 2 * 8 = 70 bytes
        f.pixelOffset = offset;
        ImageData image = makeImage(2, 2);
        EXPECT_TRUE(decode(buildBmp(f), image));
        EXPECT_EQ(image.pixels, std::vector<Colour>(4, Untouched));
    }
}

TEST(BmpDecode, AbsurdSidesOnASmallFile) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        std::uint16_t bitsPerPixel;
    };
    const Case cases[] = {
        {"Huge", 100000, 100000, 24},
        {"HugeTopDown", 100000, -100000, 24},
        {"Extreme", 0x7FFFFFFF, std::int32_t(0x80000000u), 32},
        {"ExtremeBottomUp", 0x7FFFFFFF, 0x7FFFFFFF, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFields f;
        f.width = c.width;
        f.height = c.height;
        f.bitsPerPixel = c.bitsPerPixel;
        f.rows = {Bytes(46, 0xAB)};
        ImageData image = makeImage(20, 20);
        EXPECT_TRUE(decode(buildBmp(f), image)); // a header we accept, data that ends at once
        EXPECT_EQ(image.pixels, std::vector<Colour>(400, Untouched));
    }
}

TEST(BmpDecode, HugeTopDownPictureWithOneRowOfData) {
    // 100000 one-bit pixels: 12500 bytes, all set; only the top row is in the file.
    BmpFields f;
    f.width = 100000;
    f.height = -100000;
    f.bitsPerPixel = 1;
    f.palette = {0, 0, 0, 0, 0x33, 0x22, 0x11, 0};
    f.rows = {Bytes(12500, 0xFF)};
    ImageData image = makeImage(20, 20);
    EXPECT_TRUE(decode(buildBmp(f), image));
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(image.at(x, y), y == 0 ? 0xFF112233 : Untouched) << x << "," << y;
}

TEST(BmpDecode, SurvivesRandomMutations) {
    std::vector<Bytes> seeds;
    for (const FormatCase& c : formatCases()) seeds.push_back(buildBmp(c.fields));
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        Bytes file = seeds[random() % seeds.size()];
        int edits = 1 + random() % 6;
        for (int e = 0; e < edits; ++e) {
            std::size_t at = random() % file.size();
            switch (random() % 4) {
            case 0:
                file[at] = std::uint8_t(random());
                break;
            case 1:
                file[at] ^= std::uint8_t(1u << (random() % 8));
                break;
            case 2:
                file[at] = random() % 2 ? 0xFF : 0x00;
                break;
            default:
                file.resize(at + 1);
                break;
            }
        }
        ImageData image = makeImage(1 + random() % 8, 1 + random() % 8);
        ImageData before = image;
        bool accepted = decode(file, image);
        ASSERT_EQ(image.pixels.size(), before.pixels.size());
        ASSERT_EQ(image.width, before.width);
        if (!accepted) {
            ASSERT_EQ(image.pixels, before.pixels);
        }
    }
}

TEST(BmpEncode, WritesA24BitFileByteForByte) {
    ImageData image = makeImage(3, 2);
    image.pixels = {0xFF010203, 0x80040506, 0x00070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112};
    // clang-format off
    const Bytes expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                  // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,                // sides, planes, depth
        0, 0, 0, 0, 24, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,     // uncompressed, 2835/m
        0, 0, 0, 0, 0, 0, 0, 0,                                          // no palette
        0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10, 0, 0, 0,   // bottom row first
        0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0x09, 0x08, 0x07, 0, 0, 0,
    };
    // clang-format on
    EXPECT_EQ(encodeBmp24(image), expected);
}

TEST(BmpEncode, Writes32BitHeaderAndAlphaBytes) {
    ImageData image = makeImage(2, 1);
    image.pixels = {0x80112233, 0x00445566};
    Bytes file = encodeBmp32(image);
    ASSERT_EQ(file.size(), 54u + 8u);
    EXPECT_EQ(file[2], 62);  // file size
    EXPECT_EQ(file[10], 54); // pixel offset
    EXPECT_EQ(file[14], 40); // header size
    EXPECT_EQ(file[28], 32); // depth
    EXPECT_EQ(file[30], 0);  // uncompressed
    EXPECT_EQ(file[34], 8);  // image size
    EXPECT_EQ(Bytes(file.begin() + 54, file.end()),
              (Bytes{0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0x00}));
}

TEST(BmpEncode, RoundTripsThroughTheReader) {
    ImageData source = makeImage(5, 3);
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        source.pixels[i] = Colour(0x01020304u * (i + 1) + (i << 28));

    ImageData read32 = makeImage(5, 3);
    ASSERT_TRUE(decode(encodeBmp32(source), read32));
    EXPECT_EQ(read32.pixels, source.pixels);

    ImageData read24 = makeImage(5, 3);
    ASSERT_TRUE(decode(encodeBmp24(source), read24));
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        EXPECT_EQ(read24.pixels[i], source.pixels[i] | 0xFF000000) << i;
}

namespace {

using LoadBmpFile = filetest::ScratchFolder;

} // namespace

// The file around the reader: what cannot be read as a picture leaves the image as it was.
TEST_F(LoadBmpFile, LoadsThroughEitherSeparatorAndLeavesTheImageOnFailure) {
    const Bytes picture = buildBmp(gradientPicture(10, 10));
    filetest::writeBytes(dir / "pic.bmp", std::string(picture.begin(), picture.end()));
    filetest::writeBytes(dir / "empty.bmp", "");
    filetest::writeBytes(dir / "text.bmp", "not a picture at all");
    filetest::fs::create_directory(dir / "folder.bmp");

    for (const std::string& path : {at("pic.bmp"), filetest::backslashed(at("pic.bmp"))}) {
        SCOPED_TRACE(path);
        ImageData image = makeImage(20, 20, 0x00000000);
        EXPECT_TRUE(loadBmp(path.c_str(), &image));
        for (std::int32_t y = 0; y < 20; ++y)
            for (std::int32_t x = 0; x < 20; ++x)
                ASSERT_EQ(image.at(x, y), x < 10 && y < 10 ? gradient(x, y) : 0x00000000u)
                    << x << "," << y;
    }
    for (const char* name : {"missing.bmp", "empty.bmp", "text.bmp", "folder.bmp"}) {
        SCOPED_TRACE(name);
        ImageData image = makeImage(4, 3);
        EXPECT_FALSE(loadBmp(at(name).c_str(), &image));
        EXPECT_EQ(image.width, 4);
        EXPECT_EQ(image.height, 3);
        EXPECT_EQ(image.pixels, std::vector<Colour>(12, Untouched));
    }
    ImageData image = makeImage(2, 2);
    EXPECT_FALSE(loadBmp(nullptr, &image));
    EXPECT_FALSE(loadBmp(at("pic.bmp").c_str(), nullptr));
    EXPECT_EQ(image.pixels, std::vector<Colour>(4, Untouched));
}

namespace {

struct BigCase {
    const char* name;
    std::int32_t width;
    std::int32_t height; // negative: rows stored top row first
    std::uint16_t bitsPerPixel;
};

// Picture pixel (x, y) of the big pictures, as the three bytes of a 24-bit pixel, or its
// low byte as the palette index of an 8-bit one; the columns past 255 differ too.
std::uint8_t bigBlue(std::int32_t x, std::int32_t) {
    return std::uint8_t(x);
}
std::uint8_t bigGreen(std::int32_t x, std::int32_t y) {
    return std::uint8_t(y + 3 * (x >> 8));
}
Colour bigColour(const BigCase& c, std::int32_t x, std::int32_t y) {
    const std::uint8_t blue = bigBlue(x, y);
    if (c.bitsPerPixel == 8) {
        // palette256(): blue i, green 255 - i, red i / 2.
        return makeColour(0xFF, blue / 2, 255 - blue, blue);
    }
    return makeColour(0xFF, 0x80, bigGreen(x, y), blue);
}

// Writes a picture of the case's size whose rows that land in an image of imageWidth x
// imageHeight hold bigColour(); every other row is left a hole of the file, so the file takes
// little room on the disk. Returns the bytes before the rows: the headers and the palette.
std::uint64_t writeBigPicture(const filetest::fs::path& path, const BigCase& c,
                              std::int32_t imageHeight) {
    BmpFields f = fields24(c.width, c.height);
    f.bitsPerPixel = c.bitsPerPixel;
    if (c.bitsPerPixel == 8) f.palette = palette256();
    const Bytes header = buildBmp(f);
    const std::uint64_t stride = (std::uint64_t(c.width) * c.bitsPerPixel + 31) / 32 * 4;
    const std::int32_t rows = c.height < 0 ? -c.height : c.height;

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    for (std::int32_t y = 0; y < imageHeight; ++y) {
        const std::int64_t stored = c.height < 0 ? y : rows - 1 - y;
        Bytes row;
        for (std::int32_t x = 0; x < c.width; ++x) {
            if (c.bitsPerPixel == 8) {
                row.push_back(bigBlue(x, y));
            } else {
                row.insert(row.end(), {bigBlue(x, y), bigGreen(x, y), 0x80});
            }
        }
        out.seekp(std::streamoff(header.size() + stored * stride));
        out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
    }
    out.close();
    filetest::fs::resize_file(path, header.size() + stride * std::uint64_t(rows));
    return header.size();
}

// Loads the case's picture into an image of width x height through counting, removes the
// file, and checks that every pixel of the image is the case's colour.
void loadBigPicture(const filetest::fs::path& path, const BigCase& c, std::int32_t width,
                    std::int32_t height, filetest::CountingFileSystem& counting) {
    installFileSystem(&counting);
    ImageData image = makeImage(width, height);
    const bool loaded = loadBmp(path.string().c_str(), &image);
    installFileSystem(nullptr);
    filetest::fs::remove(path);

    EXPECT_TRUE(loaded);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            ASSERT_EQ(image.at(x, y), bigColour(c, x, y)) << x << "," << y;
}

} // namespace

// A picture far larger than its slot, and than any limit on a whole file, shows its
// top-left part; what is read of it is the headers, the palette and the rows that land.
TEST_F(LoadBmpFile, APictureOfAnySizeShowsItsTopLeftPart) {
    const BigCase cases[] = {
        {"24-bit, bottom row first", 5000, 4700, 24},
        {"24-bit, top row first", 5000, -4700, 24},
        {"8-bit, bottom row first", 9000, 8000, 8},
        {"8-bit, top row first", 9000, -8000, 8},
    };
    constexpr std::int32_t Width = 640, Height = 480;
    for (const BigCase& c : cases) {
        SCOPED_TRACE(c.name);
        const filetest::fs::path path = dir / "big.bmp";
        const std::uint64_t before = writeBigPicture(path, c, Height);
        const std::uint64_t stride = (std::uint64_t(c.width) * c.bitsPerPixel + 31) / 32 * 4;
        ASSERT_GT(filetest::fs::file_size(path), std::uint64_t(64) << 20);

        filetest::CountingFileSystem counting(systemFileSystem());
        loadBigPicture(path, c, Width, Height, counting);
        EXPECT_LE(counting.bytesRead, before + Height * stride);
        EXPECT_GT(counting.bytesRead, 0u);
    }
}

// A picture of the slot's own width is read in many pieces, one after the other; every row
// lands where it belongs, and each byte of it is read once.
TEST_F(LoadBmpFile, APictureReadInManyPiecesLandsRowForRow) {
    const BigCase cases[] = {
        {"24-bit, bottom row first", 640, 480, 24},
        {"24-bit, top row first", 640, -480, 24},
        {"8-bit, bottom row first", 640, 480, 8},
    };
    constexpr std::int32_t Width = 640, Height = 480;
    for (const BigCase& c : cases) {
        SCOPED_TRACE(c.name);
        const filetest::fs::path path = dir / "whole.bmp";
        const std::uint64_t before = writeBigPicture(path, c, Height);
        const std::uint64_t pixelBytes = filetest::fs::file_size(path) - before;

        filetest::CountingFileSystem counting(systemFileSystem());
        loadBigPicture(path, c, Width, Height, counting);
        EXPECT_LE(counting.bytesRead, before + pixelBytes);
        EXPECT_GT(counting.reads, 2u); // more than one piece, or the case shows nothing
    }
}
