/*
 * Checks a skin catalogue through real files: small one-colour pictures go into temporary skin
 * folders, and two stored indices go into the settings file "Option". Each test puts its files in
 * place before initSkinCatalogue, because that call lists the folders and reads the indices.
 * selectSkin then moves or reloads a selection, and the tests judge the result by the indices, the
 * pixels of the image passed in and the bytes left in the settings file. Two tables drive the
 * stepping and reading rules, while the single tests cover listing, name length, missing folders
 * and files of unusual size.
 */
#include "skins/skin_catalogue.h"

#include "skin_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>

using namespace skintest;

namespace {

// Six different colours, so that a background loaded in place of a field, or the wrong entry of a
// list, fails a pixel check. Comparisons take the whole value, including the top byte FF that sets
// a loaded pixel apart from the cleared 0x00000000.
constexpr Colour BackgroundColours[3] = {0xFF112233, 0xFF445566, 0xFF778899};
constexpr Colour FieldColours[3] = {0xFFAA0000, 0xFF00BB00, 0xFF0000CC};
// Differs from the picture colours and from a cleared pixel, so finding it again means the image
// was not touched there.
constexpr Colour Marker = 0xFF00FF00;
// In ascending byte order, so that position i here and in the colour arrays is also entry i of the
// sorted list.
const char* const PictureNames[3] = {"a.bmp", "b.bmp", "c.bmp"};

// The text is copied without a length check, so it must fit into name.text; the longest one passed
// is 64 characters.
SkinName expectedName(const std::string& text) {
    SkinName name;
    std::memset(&name, 0, sizeof name);
    std::memcpy(name.text, text.data(), text.size());
    return name;
}

void expectName(const SkinName& actual, const std::string& text) {
    const SkinName expected = expectedName(text);
    // Compares the whole array, so stray bytes after the end of the name fail too. The message
    // stops at 65 characters even if the stored name has no terminator.
    EXPECT_EQ(std::memcmp(actual.text, expected.text, sizeof expected.text), 0)
        << "stored \"" << std::string(actual.text, strnlen(actual.text, 65)) << "\", expected \""
        << text << "\"";
}

bool allPixels(Image image, Colour colour) {
    for (Colour pixel : image->pixels) {
        if (pixel != colour) return false;
    }
    return true;
}

// The 4 x 3 picture at the top-left and nothing of it beyond.
void expectShows(Image image, Colour colour, Colour beyond) {
    // With a 4 x 3 picture, (0, 0) and (3, 2) are its opposite corners, and (4, 0) and (0, 3) are
    // the first pixels past its right and bottom edges.
    EXPECT_EQ(pixelAt(image, 0, 0), colour);
    EXPECT_EQ(pixelAt(image, PictureWidth - 1, PictureHeight - 1), colour);
    EXPECT_EQ(pixelAt(image, PictureWidth, 0), beyond);
    EXPECT_EQ(pixelAt(image, 0, PictureHeight), beyond);
}

void expectSize(Image image, std::int32_t width, std::int32_t height) {
    std::int32_t w = 0, h = 0;
    imageSize(image, w, h);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
}

// Gives each test an empty executable folder and two cleared images of different sizes. The
// catalogue is left uninitialised here, since a test must first write the files that
// initSkinCatalogue is to find.
class SkinCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        exe = freshExecutableFolder();
        backgrounds = exe / "res" / "bg";
        fields = exe / "res" / "field";
        fs::create_directories(backgrounds);
        fs::create_directories(fields);
        background = createImage(640, 480, 0x00000000);
        field = createImage(369, 318, 0x00000000);
    }
    // Destroys the images the members hold at the end, which need not be those SetUp made: a step
    // can put a fresh image into the variable it is given.
    void TearDown() override {
        destroyImage(background);
        destroyImage(field);
    }

    void writeThreeEach() {
        for (int i = 0; i < 3; ++i) {
            writePicture(backgrounds / PictureNames[i], BackgroundColours[i]);
            writePicture(fields / PictureNames[i], FieldColours[i]);
        }
    }
    fs::path option() const { return exe / "Option"; }

    fs::path exe, backgrounds, fields;
    SkinCatalogue catalogue;
    Image background = nullptr;
    Image field = nullptr;
};

TEST_F(SkinCatalogueTest, FirstRunSelectsTheFirstEntriesAndWritesEightZeroBytes) {
    writeThreeEach();
    initSkinCatalogue(catalogue);
    EXPECT_EQ(catalogue.backgroundCount, 3);
    EXPECT_EQ(catalogue.fieldCount, 3);
    EXPECT_EQ(catalogue.backgroundIndex, 0);
    EXPECT_EQ(catalogue.fieldIndex, 0);
    ASSERT_TRUE(fs::is_regular_file(option()));
    // Initialising creates the settings file but stores nothing in it; the eight bytes appear once
    // a skin is selected.
    EXPECT_EQ(fs::file_size(option()), 0u);
    EXPECT_TRUE(allPixels(background, 0x00000000)) << "construction loads no picture";

    // A reload loads into the image it is given: a pixel beyond the picture survives.
    background->at(600, 400) = Marker;
    Image backgroundBefore = background;
    selectSkin(catalogue, ReloadBackground, background);
    selectSkin(catalogue, ReloadField, field);
    EXPECT_EQ(background, backgroundBefore);
    EXPECT_EQ(pixelAt(background, 600, 400), Marker);
    expectShows(background, BackgroundColours[0], 0x00000000);
    expectShows(field, FieldColours[0], 0x00000000);
    EXPECT_EQ(readBytes(option()), Bytes(8, 0));
}

// One step from a stored pair of indices, which may lie far outside the list. The flag
// onBackground must agree with the request, because it decides which image the test passes.
struct StepCase {
    const char* name;
    std::int32_t startBackground;
    std::int32_t startField;
    SkinRequest request;
    bool onBackground;
    std::int32_t expectBackground;
    std::int32_t expectField;
    // When false, the image and the settings file must stay as they were, yet the index may still
    // change: Next from 7 in a list of three goes to 2 without a reload.
    bool reloads;
    std::int32_t picture; // entry that shows after the reload, -1 for none
};

// Makes a failing case print its name instead of its raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class SkinStepTest : public SkinCatalogueTest, public ::testing::WithParamInterface<StepCase> {};

// Three entries in each list.
const StepCase StepCases[] = {
    {"NextField", 1, 0, NextField, false, 1, 1, true, 1},
    {"PreviousField", 1, 2, PreviousField, false, 1, 1, true, 1},
    {"NextBackground", 0, 2, NextBackground, true, 1, 2, true, 1},
    {"PreviousBackground", 2, 1, PreviousBackground, true, 1, 1, true, 1},
    {"NextFieldAtLast", 0, 2, NextField, false, 0, 2, false, -1},
    {"PreviousFieldAtFirst", 2, 0, PreviousField, false, 2, 0, false, -1},
    {"NextBackgroundAtLast", 2, 0, NextBackground, true, 2, 0, false, -1},
    {"PreviousBackgroundAtFirst", 0, 1, PreviousBackground, true, 0, 1, false, -1},
    {"NextFromBeyondTheList", 7, 0, NextBackground, true, 2, 0, false, -1},
    {"PreviousFromBeyondTheList", 7, 0, PreviousBackground, true, 6, 0, true, -1},
    {"PreviousFromBelowTheList", -5, 0, PreviousBackground, true, 0, 0, false, -1},
    {"NextFromBelowTheList", -1, 0, NextBackground, true, 0, 0, true, 0},
    {"PreviousFromLowestIndex", INT_MIN, 0, PreviousBackground, true, 0, 0, false, -1},
    {"NextFromLowestIndex", INT_MIN, 0, NextBackground, true, INT_MIN + 1, 0, true, -1},
    {"NextFromHighestIndex", INT_MAX, 0, NextBackground, true, 2, 0, false, -1},
    {"PreviousFromHighestIndex", INT_MAX, 0, PreviousBackground, true, INT_MAX - 1, 0, true, -1},
    {"PreviousFieldFromLowestIndex", 1, INT_MIN, PreviousField, false, 1, 0, false, -1},
    {"NextFieldFromHighestIndex", 1, INT_MAX, NextField, false, 1, 2, false, -1},
    {"NextFieldFromLowestIndex", 1, INT_MIN, NextField, false, 1, INT_MIN + 1, true, -1},
    {"PreviousFieldFromHighestIndex", 1, INT_MAX, PreviousField, false, 1, INT_MAX - 1, true, -1},
};

// Next at or past the last entry settles on the last, and Previous at or below 0 settles on 0,
// both without loading. Otherwise the index moves by one and reloads, even if it is still outside:
// Previous from 7 gives 6 and a black image. The cases at INT_MIN and INT_MAX make sure that no
// step wraps around.
TEST_P(SkinStepTest, StepsAndReloadsOnlyInsideTheList) {
    const StepCase& c = GetParam();
    writeThreeEach();
    writeBytes(option(), settingsBytes(c.startBackground, c.startField));
    initSkinCatalogue(catalogue);
    // Initialising must keep a stored index as it is, even one outside the list; otherwise the
    // step would start from another place than the case says.
    ASSERT_EQ(catalogue.backgroundIndex, c.startBackground);
    ASSERT_EQ(catalogue.fieldIndex, c.startField);
    // Gone, so a write shows up as a new file.
    fs::remove(option());

    // A reference, so that an image replaced by selectSkin reaches the fixture's member and
    // TearDown destroys the right one.
    Image& slot = c.onBackground ? background : field;
    Image other = c.onBackground ? field : background;
    // The point (300, 300) lies inside both image sizes, 640 x 480 and 369 x 318, and well outside
    // the 4 x 3 picture.
    slot->at(300, 300) = Marker;
    other->at(300, 300) = Marker;
    // Kept for comparing addresses and not read through, since the step may have replaced the
    // image.
    Image before = slot;

    selectSkin(catalogue, c.request, slot);

    EXPECT_EQ(catalogue.backgroundIndex, c.expectBackground);
    EXPECT_EQ(catalogue.fieldIndex, c.expectField);
    EXPECT_EQ(pixelAt(other, 300, 300), Marker);
    if (c.reloads) {
        // Both indices are written, though the step moved just one of them.
        EXPECT_EQ(readBytes(option()), settingsBytes(c.expectBackground, c.expectField));
        ASSERT_NE(slot, nullptr);
        if (c.onBackground) {
            expectSize(slot, 640, 480);
        } else {
            expectSize(slot, 369, 318);
        }
        EXPECT_EQ(pixelAt(slot, 300, 300), 0x00000000u) << "a step loads into a fresh image";
        if (c.picture >= 0) {
            const Colour* colours = c.onBackground ? BackgroundColours : FieldColours;
            expectShows(slot, colours[c.picture], 0x00000000);
        } else {
            // The index moved but still names no entry, so the fresh image stays cleared.
            EXPECT_TRUE(allPixels(slot, 0x00000000));
        }
    } else {
        EXPECT_FALSE(fs::exists(option()));
        EXPECT_EQ(slot, before);
        EXPECT_EQ(pixelAt(slot, 300, 300), Marker);
    }
}

// The suffix becomes part of the test's name, so case names must be unique and made of letters and
// digits. The temporary folder is named after the test, which keeps the cases apart on disk.
INSTANTIATE_TEST_SUITE_P(Requests, SkinStepTest, ::testing::ValuesIn(StepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reloading does not pull a stored index into the list; stepping does.
TEST_F(SkinCatalogueTest, IndexBeyondTheListShowsBlackUntilSteppedBackIntoIt) {
    writeThreeEach();
    writeBytes(option(), settingsBytes(7, 0));
    initSkinCatalogue(catalogue);
    selectSkin(catalogue, ReloadBackground, background);
    selectSkin(catalogue, ReloadField, field);
    EXPECT_TRUE(allPixels(background, 0x00000000));
    EXPECT_EQ(readBytes(option()), settingsBytes(7, 0)) << "written back unchanged";

    fs::remove(option());
    Image before = background;
    // Going from 7 to 2 counts as no step, so entry 2 is selected while the image stays black. The
    // next PreviousBackground therefore shows entry 1, and entry 2 has not been seen.
    selectSkin(catalogue, NextBackground, background);
    EXPECT_EQ(catalogue.backgroundIndex, 2);
    EXPECT_EQ(background, before);
    EXPECT_TRUE(allPixels(background, 0x00000000));
    EXPECT_FALSE(fs::exists(option()));

    selectSkin(catalogue, PreviousBackground, background);
    EXPECT_EQ(catalogue.backgroundIndex, 1);
    expectShows(background, BackgroundColours[1], 0x00000000);
    EXPECT_EQ(readBytes(option()), settingsBytes(1, 0));
}

// Of the six names in the folder three are listed: the hidden file, the read-only file and the
// subfolder with its content are passed over, while the extension does not matter.
TEST_F(SkinCatalogueTest, ListsOnlyPlainFilesInByteOrder) {
    writePicture(backgrounds / "c.bmp", BackgroundColours[2]);
    writePicture(backgrounds / "b.bmp", BackgroundColours[1]);
    writeText(backgrounds / "a.txt", "not a picture\n");
    writePicture(backgrounds / ".hidden.bmp", BackgroundColours[0]);
    writePicture(backgrounds / "ro.bmp", BackgroundColours[0]);
    // Done after writing, as a file with mode 0444 could not normally be opened for writing.
    fs::permissions(backgrounds / "ro.bmp", fs::perms(0444));
    fs::create_directories(backgrounds / "sub");
    writePicture(backgrounds / "sub" / "x.bmp", BackgroundColours[0]);

    initSkinCatalogue(catalogue);
    ASSERT_EQ(catalogue.backgroundCount, 3);
    expectName(catalogue.backgroundNames[0], "a.txt");
    expectName(catalogue.backgroundNames[1], "b.bmp");
    expectName(catalogue.backgroundNames[2], "c.bmp");
    // Slots past the count must be all zero, not just unused.
    for (int i = 3; i < MaxSkins; ++i) expectName(catalogue.backgroundNames[i], "");
    EXPECT_EQ(catalogue.fieldCount, 0);

    // The text file is a skin that shows as transparent black.
    selectSkin(catalogue, ReloadBackground, background);
    EXPECT_TRUE(allPixels(background, 0x00000000));
    selectSkin(catalogue, NextBackground, background);
    expectShows(background, BackgroundColours[1], 0x00000000);
    // Back on the text file the image is black again, so nothing of b.bmp may linger from the step
    // before.
    selectSkin(catalogue, PreviousBackground, background);
    EXPECT_EQ(catalogue.backgroundIndex, 0);
    EXPECT_TRUE(allPixels(background, 0x00000000));
}

// The first name is 60 + 4 = 64 characters and fits exactly. The second is 66 + 4 = 70 and keeps
// its first 64, all of them "b", so its extension is lost and the picture can no longer be opened
// by that name.
TEST_F(SkinCatalogueTest, NamesAreCutToSixtyFourCharacters) {
    const std::string exact = std::string(60, 'a') + ".bmp";
    const std::string longer = std::string(66, 'b') + ".bmp";
    ASSERT_EQ(exact.size(), 64u);
    ASSERT_EQ(longer.size(), 70u);
    writePicture(fields / exact, FieldColours[0]);
    writePicture(fields / longer, FieldColours[1]);

    initSkinCatalogue(catalogue);
    ASSERT_EQ(catalogue.fieldCount, 2);
    expectName(catalogue.fieldNames[0], exact);
    expectName(catalogue.fieldNames[1], longer.substr(0, 64));

    selectSkin(catalogue, ReloadField, field);
    expectShows(field, FieldColours[0], 0x00000000);
    selectSkin(catalogue, NextField, field);
    EXPECT_EQ(catalogue.fieldIndex, 1);
    EXPECT_TRUE(allPixels(field, 0x00000000)) << "the cut name names no file";
}

TEST_F(SkinCatalogueTest, KeepsTheFirstElevenOfTwelveFiles) {
    // Created last to first, so that creation order is not listing order.
    const auto name = [](int i) { return (i < 10 ? "f0" : "f") + std::to_string(i); };
    // The names are padded to two digits because the order is by bytes: "f2" would sort after
    // "f10", but "f02" comes before it. The file left out is f11.
    for (int i = 11; i >= 0; --i) writePicture(backgrounds / name(i), BackgroundColours[0]);
    writePicture(fields / "only.bmp", FieldColours[0]);

    initSkinCatalogue(catalogue);
    ASSERT_EQ(catalogue.backgroundCount, MaxSkins);
    for (int i = 0; i < MaxSkins; ++i) expectName(catalogue.backgroundNames[i], name(i));
    // The field list lies right after the background list and is listed before it.
    EXPECT_EQ(catalogue.fieldCount, 1);
    // A twelfth background name written past its own list would turn up here in place of
    // "only.bmp".
    expectName(catalogue.fieldNames[0], "only.bmp");
    expectName(catalogue.fieldNames[1], "");

    writeBytes(option(), settingsBytes(10, 0));
    // Takes in the new indices without listing the folders again. Index 10 is the last of eleven
    // entries, so the step below must leave it there.
    readSettings(catalogue);
    selectSkin(catalogue, NextBackground, background);
    EXPECT_EQ(catalogue.backgroundIndex, 10);
}

TEST_F(SkinCatalogueTest, MissingFoldersGiveEmptyLists) {
    fs::remove_all(exe / "res");
    initSkinCatalogue(catalogue);
    EXPECT_EQ(catalogue.backgroundCount, 0);
    EXPECT_EQ(catalogue.fieldCount, 0);
    selectSkin(catalogue, ReloadBackground, background);
    EXPECT_TRUE(allPixels(background, 0x00000000));
    // A reload writes the settings even when there is nothing to load.
    EXPECT_EQ(readBytes(option()), Bytes(8, 0));

    fs::remove(option());
    Image before = background;
    selectSkin(catalogue, NextBackground, background);
    // With no entries the last index is 0 - 1 = -1, so Next settles there and Previous then
    // settles on 0. Neither loads or writes anything.
    EXPECT_EQ(catalogue.backgroundIndex, -1);
    selectSkin(catalogue, PreviousBackground, background);
    EXPECT_EQ(catalogue.backgroundIndex, 0);
    EXPECT_EQ(background, before);
    EXPECT_FALSE(fs::exists(option()));
}

struct ReadCase {
    const char* name;
    Bytes bytes;
    std::int32_t background;
    std::int32_t field;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsReadTest : public SkinCatalogueTest,
                         public ::testing::WithParamInterface<ReadCase> {};

// Bytes fill each index from the lowest up: 01 02 03 gives 0x030201, and in the six-byte case the
// field gets 05 01, which is 0x0105. Bytes after the eighth do not affect the indices.
const ReadCase ReadCases[] = {
    {"Empty", {}, 0, 0},
    {"ThreeBytes", {0x01, 0x02, 0x03}, 0x030201, 0},
    {"FourBytes", {0x02, 0x00, 0x00, 0x00}, 2, 0},
    {"SixBytes", {0x01, 0x00, 0x00, 0x00, 0x05, 0x01}, 1, 0x0105},
    {"Negative", {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}, -1, INT_MIN},
    {"Longer", {0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x09, 0x09, 0x09, 0x09}, 3, 4},
};

// The skin folders are empty here, so the indices must come through unchecked against the lists.
TEST_P(SettingsReadTest, ReadsTwoLittleEndianIndicesWithMissingBytesAsZero) {
    const ReadCase& c = GetParam();
    writeBytes(option(), c.bytes);
    initSkinCatalogue(catalogue);
    EXPECT_EQ(catalogue.backgroundIndex, c.background);
    EXPECT_EQ(catalogue.fieldIndex, c.field);
    // A short file is not padded on reading; it grows when a selection is written.
    EXPECT_EQ(readBytes(option()), c.bytes) << "reading changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsReadTest, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The four bytes hold background 2, and the missing field index counts as 0. The reload then
// writes both indices in full.
TEST_F(SkinCatalogueTest, ShortFileGrowsToEightBytes) {
    writeThreeEach();
    writeBytes(option(), {0x02, 0x00, 0x00, 0x00});
    initSkinCatalogue(catalogue);
    selectSkin(catalogue, ReloadBackground, background);
    expectShows(background, BackgroundColours[2], 0x00000000);
    EXPECT_EQ(readBytes(option()), Bytes({0x02, 0, 0, 0, 0, 0, 0, 0}));
}

// The first eight bytes are overwritten in place without truncating the file: the background goes
// from 1 to 2 and the four bytes behind the indices survive.
TEST_F(SkinCatalogueTest, LongerFileKeepsItsTail) {
    writeThreeEach();
    writeBytes(option(), {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD});
    initSkinCatalogue(catalogue);
    selectSkin(catalogue, NextBackground, background);
    EXPECT_EQ(readBytes(option()), Bytes({0x02, 0, 0, 0, 0x02, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD}));
}

TEST_F(SkinCatalogueTest, UnwritableSettingsFileStillLetsTheSelectionChange) {
    writeThreeEach();
    // A folder at the settings path makes opening it for writing fail whatever rights the user
    // has, which a read-only file would not do for an administrator. Reading fails as well, so
    // both indices start at 0.
    fs::create_directories(option());
    initSkinCatalogue(catalogue);
    EXPECT_EQ(catalogue.backgroundIndex, 0);
    EXPECT_EQ(catalogue.fieldIndex, 0);
    selectSkin(catalogue, ReloadBackground, background);
    selectSkin(catalogue, ReloadField, field);
    expectShows(background, BackgroundColours[0], 0x00000000);

    selectSkin(catalogue, NextBackground, background);
    selectSkin(catalogue, NextField, field);
    // The second field step goes from 1 to 2, which shows that the index is kept in the catalogue
    // and not read back from the file between steps.
    selectSkin(catalogue, NextField, field);
    EXPECT_EQ(catalogue.backgroundIndex, 1);
    EXPECT_EQ(catalogue.fieldIndex, 2);
    expectShows(background, BackgroundColours[1], 0x00000000);
    expectShows(field, FieldColours[2], 0x00000000);
    // The failed writes must neither replace the folder nor leave a file inside it.
    EXPECT_TRUE(fs::is_directory(option()));
    EXPECT_TRUE(fs::is_empty(option()));
}

} // namespace
