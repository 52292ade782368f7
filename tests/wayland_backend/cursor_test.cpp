#include "platform/wayland/cursor.h"
#include "tests/platform/xcursor_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

TEST(Cursor, TheThemeFollowsTheEnvironment) {
    struct Case {
        const char *theme, *size;
        std::int32_t scale;
        const char* name; // nullptr: the default theme
        std::int32_t wantSize;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1, nullptr, 24},
        {"", "", 1, nullptr, 24},
        {"Adwaita", "32", 1, "Adwaita", 32},
        {"Adwaita", "32", 2, "Adwaita", 64},
        {nullptr, nullptr, 3, nullptr, 72},
        {"a", "0", 1, "a", 24},
        {"a", "-5", 1, "a", 24},
        {"a", "24px", 1, "a", 24},
        {"a", " 24", 1, "a", 24},
        {"a", "256", 1, "a", 256},
        {"a", "257", 1, "a", 24},
        {"a", "99999999999999999999", 2, "a", 48},
        {"a", "48", 0, "a", 48}, // no scale known yet: 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme ? c.theme : "(none)") + " " +
                     (c.size ? c.size : "(none)"));
        const CursorTheme got = cursorTheme(c.theme, c.size, c.scale);
        if (c.name)
            EXPECT_STREQ(got.name, c.name);
        else
            EXPECT_EQ(got.name, nullptr);
        EXPECT_EQ(got.size, c.wantSize);
    }
}

// A theme's image whose sides are not whole surface pixels at the scale is shown at 1 (a
// protocol error otherwise), as the invisible one-pixel theme of the tests is at 2.
TEST(Cursor, ImagesOfPartSurfacePixelsAreShownAtOne) {
    struct Case {
        std::int32_t width, height, scale, want;
    };
    const Case cases[] = {
        {48, 48, 2, 2}, {24, 24, 1, 1}, {1, 1, 2, 1},   {48, 47, 2, 1},
        {47, 48, 2, 1}, {72, 72, 3, 3}, {48, 48, 3, 3}, {32, 32, 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursorBufferScale(c.width, c.height, c.scale), c.want)
            << c.width << " x " << c.height << " at " << c.scale;
}

// Our arrow's tip is its hot spot and black; at scale s every pixel is an s x s block of the
// 1x arrow; every pixel is opaque black or white or wholly transparent (premultiplied: 0).
TEST(Cursor, OurArrowIsPlainAndInBlocksAtEveryScale) {
    std::vector<Colour> one(std::size_t(ArrowWidth) * ArrowHeight);
    drawArrow(one.data(), 1);
    auto at = [&](std::int32_t x, std::int32_t y) { return one[std::size_t(y) * ArrowWidth + x]; };
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(1, 0), 0x00000000u);
    EXPECT_EQ(at(1, 2), 0xFFFFFFFFu);   // inside
    EXPECT_EQ(at(11, 10), 0x00000000u); // beside the slant's end
    EXPECT_EQ(at(0, ArrowHeight - 1), 0x00000000u);
    for (Colour c : one) EXPECT_TRUE(c == 0 || c == 0xFF000000u || c == 0xFFFFFFFFu);

    for (std::int32_t s = 2; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const std::int32_t width = ArrowWidth * s;
        std::vector<Colour> scaled(std::size_t(width) * ArrowHeight * s);
        drawArrow(scaled.data(), s);
        for (std::int32_t y = 0; y < ArrowHeight * s; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                ASSERT_EQ(scaled[std::size_t(y) * width + x], at(x / s, y / s)) << x << "," << y;
    }
}

namespace {

namespace fs = std::filesystem;

// Cursor themes in folders of the test's own: a theme's cursors are one-pixel pictures of a
// colour of their own, so that the picture found tells which file it came from.
class CursorThemes : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of each test's own: the tests may run side by side.
        root_ = fs::path(VORN_TEST_TMP) /
                ("cursor-themes-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        folders_ = {(root_ / "first").string(), (root_ / "second").string()};
    }
    void TearDown() override { fs::remove_all(root_); }

    void cursor(int folder, const std::string& theme, const std::string& name, Colour colour) {
        const fs::path dir = fs::path(folders_[folder]) / theme / "cursors";
        fs::create_directories(dir);
        xcursortest::File f;
        f.chunks = {xcursortest::image(24, 1, 1, colour)};
        write(dir / name, xcursortest::buildXcursor(f));
    }
    void index(int folder, const std::string& theme, const std::string& text) {
        const fs::path dir = fs::path(folders_[folder]) / theme;
        fs::create_directories(dir);
        write(dir / "index.theme", xcursortest::Bytes(text.begin(), text.end()));
    }
    // The colour of the arrow found, 0 where there is none.
    Colour arrow(const char* theme) {
        CursorImage image;
        if (!loadThemeArrow(theme, 24, folders_, image)) return 0;
        return image.pixels.at(0);
    }

    fs::path root_;
    std::vector<std::string> folders_;

  private:
    static void write(const fs::path& path, const xcursortest::Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

} // namespace

// left_ptr, else default, of the theme, else of the themes it inherits, in the order its
// index.theme names them; the first folder that holds a theme's file wins.
TEST_F(CursorThemes, TheArrowComesFromTheThemeOrWhatItInherits) {
    cursor(0, "own", "left_ptr", 1);
    cursor(0, "own", "default", 2);
    cursor(0, "plain", "default", 3);
    cursor(1, "later", "left_ptr", 4);
    cursor(0, "both", "left_ptr", 5);
    cursor(1, "both", "left_ptr", 6);
    index(0, "heir", "[Icon Theme]\nName=Heir\nInherits = nothing, plain;own\n");
    index(1, "default", "[Icon Theme]\r\nInherits=later\r\n");
    // A left_ptr inherited is taken before the theme's own default, as a whole theme loaded
    // with what it inherits gives it.
    cursor(0, "defaultonly", "default", 7);
    index(0, "defaultonly", "Inherits=own");
    index(0, "loop", "Inherits=round");
    index(1, "round", "Inherits=loop,round");

    EXPECT_EQ(arrow("own"), 1u);
    EXPECT_EQ(arrow("plain"), 3u);
    EXPECT_EQ(arrow("later"), 4u);
    EXPECT_EQ(arrow("both"), 5u);
    EXPECT_EQ(arrow("heir"), 1u); // plain's default comes after own's left_ptr
    EXPECT_EQ(arrow("defaultonly"), 1u);
    EXPECT_EQ(arrow(nullptr), 4u); // the theme called "default"
    EXPECT_EQ(arrow(""), 4u);
    EXPECT_EQ(arrow("loop"), 0u);
    EXPECT_EQ(arrow("missing"), 0u);
}

// A file that is no cursor is passed over like a missing one.
TEST_F(CursorThemes, AFileThatIsNoCursorIsPassedOver) {
    fs::create_directories(fs::path(folders_[0]) / "broken" / "cursors");
    std::ofstream(fs::path(folders_[0]) / "broken" / "cursors" / "left_ptr") << "Xcur, not quite";
    fs::create_directories(fs::path(folders_[0]) / "broken" / "cursors" / "default");
    cursor(1, "broken", "default", 9);
    EXPECT_EQ(arrow("broken"), 9u);
}

TEST(Cursor, TheThemeFoldersFollowTheEnvironment) {
    struct Case {
        const char *path, *home, *data;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"/a:~/b::/c:", "/h", nullptr, {"/a", "/h/b", "/c"}},
        {"~/b:/c", nullptr, nullptr, {"/c"}},
        {nullptr,
         "/h",
         nullptr,
         {"/h/.local/share/icons", "/h/.icons", "/usr/share/icons", "/usr/share/pixmaps",
          "/h/.cursors", "/usr/share/cursors/xorg-x11"}},
        {"",
         "/h",
         "/d",
         {"/d/icons", "/h/.icons", "/usr/share/icons", "/usr/share/pixmaps", "/h/.cursors",
          "/usr/share/cursors/xorg-x11"}},
        {nullptr,
         nullptr,
         nullptr,
         {"/usr/share/icons", "/usr/share/pixmaps", "/usr/share/cursors/xorg-x11"}},
    };
    for (const Case& c : cases) {
        const auto variable = [&c](const char* name) -> const char* {
            if (std::strcmp(name, "XCURSOR_PATH") == 0) return c.path;
            if (std::strcmp(name, "HOME") == 0) return c.home;
            if (std::strcmp(name, "XDG_DATA_HOME") == 0) return c.data;
            return nullptr;
        };
        EXPECT_EQ(cursorFolders(variable), c.want) << (c.path ? c.path : "(no XCURSOR_PATH)");
    }
}
