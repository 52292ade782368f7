#include "platform/core/xcursor.h"
#include "xcursor_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace xcursortest;

namespace {

// What a refused file must leave as it was.
CursorImage untouched() {
    CursorImage image;
    image.width = 2;
    image.height = 1;
    image.hotX = 1;
    image.pixels = {7, 8};
    return image;
}

void expectUntouched(const CursorImage& image) {
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.hotX, 1);
    EXPECT_EQ(image.hotY, 0);
    EXPECT_EQ(image.pixels, (std::vector<Colour>{7, 8}));
}

} // namespace

// The picture as the file has it: little-endian words, rows top down, the hot spot.
TEST(Xcursor, ReadsTheImageAsWritten) {
    File f;
    Chunk c = image(24, 3, 2);
    c.hotX = 3; // the edge itself is still inside
    c.hotY = 1;
    c.pixels = {0xFF000000, 0x80402010, 0x00000000, 0xFFFFFFFF, 0x01020304, 0xA0B0C0D0};
    f.chunks = {c};
    const Bytes file = buildXcursor(f);
    CursorImage got;
    ASSERT_TRUE(decodeXcursor(file.data(), file.size(), 24, got));
    EXPECT_EQ(got.width, 3);
    EXPECT_EQ(got.height, 2);
    EXPECT_EQ(got.hotX, 3);
    EXPECT_EQ(got.hotY, 1);
    EXPECT_EQ(got.pixels, c.pixels);
    // The first byte of the pixels is the blue one.
    EXPECT_EQ(file[file.size() - 4], 0xD0);
}

// Of the sizes in the table the nearest to the one asked, the first of those as near, and
// its first image (an animation's first picture); other chunks are passed over.
TEST(Xcursor, ChoosesTheNearestSizeAndItsFirstImage) {
    Chunk comment;
    comment.type = CommentType;
    comment.nominal = 1;
    File f;
    f.chunks = {comment,
                image(32, 1, 1, 0x32A),
                image(24, 1, 1, 0x24A),
                image(48, 1, 1, 0x48A),
                image(24, 1, 1, 0x24B),
                image(32, 1, 1, 0x32B)};
    const Bytes file = buildXcursor(f);
    struct Case {
        std::int32_t size;
        Colour want;
    };
    const Case cases[] = {{24, 0x24A}, {32, 0x32A}, {48, 0x48A}, {0, 0x24A},
                          {-5, 0x24A}, {28, 0x32A}, // as near as 24, and first in the table
                          {27, 0x24A}, {40, 0x32A}, {41, 0x48A}, {1000, 0x48A}};
    for (const Case& c : cases) {
        CursorImage got;
        ASSERT_TRUE(decodeXcursor(file.data(), file.size(), c.size, got)) << c.size;
        EXPECT_EQ(got.pixels, std::vector<Colour>{c.want}) << c.size;
    }
}

// A header longer than the usual, and a chunk header too: what follows them is where they
// say.
TEST(Xcursor, LongerHeadersAreSkipped) {
    File f;
    f.headerBytes = 28;
    Chunk c = image(16, 2, 2, 0x500);
    c.headerBytes = 44;
    f.chunks = {c};
    const Bytes file = buildXcursor(f);
    CursorImage got;
    ASSERT_TRUE(decodeXcursor(file.data(), file.size(), 16, got));
    EXPECT_EQ(got.pixels, (std::vector<Colour>{0x500, 0x501, 0x502, 0x503}));
}

TEST(Xcursor, RefusesWhatIsNoCursorFile) {
    struct Case {
        const char* what;
        File file;
    };
    auto with = [](auto change) {
        File f;
        f.chunks = {image(24, 2, 2)};
        change(f);
        return f;
    };
    const Case cases[] = {
        {"another magic", with([](File& f) { f.magic[3] = 's'; })},
        {"a header shorter than its fields", with([](File& f) { f.headerBytes = 12; })},
        {"no image in the table", with([](File& f) { f.chunks[0].type = CommentType; })},
        {"an empty table", with([](File& f) { f.chunks.clear(); })},
        {"a chunk of another kind than its entry",
         with([](File& f) { f.chunks[0].chunkType = CommentType; })},
        {"a chunk of another size than its entry",
         with([](File& f) { f.chunks[0].chunkNominal = 32; })},
        {"a chunk header shorter than its fields",
         with([](File& f) { f.chunks[0].headerBytes = 32; })},
        {"no width", with([](File& f) { f.chunks[0] = image(24, 0, 2); })},
        {"no height", with([](File& f) { f.chunks[0] = image(24, 2, 0); })},
        {"the hot spot right of the picture", with([](File& f) { f.chunks[0].hotX = 3; })},
        {"the hot spot below the picture", with([](File& f) { f.chunks[0].hotY = 3; })},
        {"a side larger than the format's", with([](File& f) {
             f.chunks[0].width = 0x8000;
             f.chunks[0].height = 1;
         })},
        {"fewer pixels than its sides", with([](File& f) { f.chunks[0].pixels.pop_back(); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = buildXcursor(c.file);
        CursorImage image = untouched();
        EXPECT_FALSE(decodeXcursor(file.data(), file.size(), 24, image));
        expectUntouched(image);
    }
}

// A table that claims more entries than the file holds, or more than the format allows, is
// refused without reading past the end; so is every file cut short of the chunk asked for,
// the last one here.
TEST(Xcursor, RefusesEveryFileCutShort) {
    File f;
    f.chunks = {image(32, 1, 1), image(24, 2, 3)};
    Bytes file = buildXcursor(f);
    for (std::size_t length = 0; length < file.size(); ++length) {
        const Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(length));
        CursorImage image = untouched();
        EXPECT_FALSE(decodeXcursor(cut.data(), cut.size(), 24, image)) << length;
        expectUntouched(image);
    }
    CursorImage whole;
    EXPECT_TRUE(decodeXcursor(file.data(), file.size(), 24, whole));
    for (std::uint32_t entries : {1000u, 0x10001u, 0xFFFFFFFFu}) {
        Bytes lying = file;
        for (int i = 0; i < 4; ++i) lying[12 + i] = std::uint8_t(entries >> (8 * i));
        CursorImage image = untouched();
        EXPECT_FALSE(decodeXcursor(lying.data(), lying.size(), 24, image)) << entries;
    }
}

// The chunk is read where its entry says, at any place in the file, and an entry that points
// past the end is refused.
TEST(Xcursor, FollowsTheTableToItsChunk) {
    File f;
    f.chunks = {image(24, 1, 1, 0xABC)};
    Bytes file = buildXcursor(f);
    // The chunk moved 8 bytes on, its entry with it.
    file.insert(file.begin() + 28, 8, 0xEE);
    file[24] += 8;
    CursorImage got;
    ASSERT_TRUE(decodeXcursor(file.data(), file.size(), 24, got));
    EXPECT_EQ(got.pixels, std::vector<Colour>{0xABC});
    for (std::uint32_t at : {std::uint32_t(file.size()), 0xFFFFFFF0u}) {
        Bytes lying = file;
        for (int i = 0; i < 4; ++i) lying[24 + i] = std::uint8_t(at >> (8 * i));
        CursorImage image = untouched();
        EXPECT_FALSE(decodeXcursor(lying.data(), lying.size(), 24, image)) << at;
        expectUntouched(image);
    }
}

// A theme's index.theme: the first line that starts with Inherits and an equals sign.
TEST(Xcursor, TheInheritsLineNamesTheThemes) {
    struct Case {
        const char* text;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"Inherits=Adwaita", {"Adwaita"}},
        {"[Icon Theme]\nName=x\nInherits=a,b\n", {"a", "b"}},
        {"Inherits = a ; b,,c  d\n", {"a", "b", "c", "d"}},
        {"Inherits=a\r\nInherits=b\n", {"a"}},
        {"Inherits=\nInherits=b", {}},
        {" Inherits=a", {}},
        {"InheritsFrom=a", {}},
        {"Inherits a", {}},
        {"Name=Inherits=a", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inheritedThemes(c.text, std::strlen(c.text)), c.want) << c.text;
    // Only as far as it is given.
    EXPECT_EQ(inheritedThemes("Inherits=abc", 11), std::vector<std::string>{"ab"});
}
