#include "picture_files.h"

#include <cstdlib>

// The README's screenshot is a frame of the game drawn from the pictures of res/; when the
// game's drawing or a picture changes, the committed screenshot must be made again.
TEST(ScreenshotOffWindows, ReproducesTheCommittedScreenshotByteForByte) {
    const fs::path folder = fs::path(VORN_TEST_TMP) / "tools";
    fs::create_directories(folder);
    const fs::path out = folder / "screenshot.png";
    fs::remove(out);
    const std::string command = std::string("\"") + MAKE_SCREENSHOT + "\" \"" +
                                resFolder().string() + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::uint8_t> made = readBytes(out);
    // A PNG of the window's size.
    ASSERT_GE(made.size(), 24u);
    EXPECT_EQ(be32(made, 16), 648u);
    EXPECT_EQ(be32(made, 20), 511u);
    EXPECT_TRUE(made == readBytes(fs::path(VORN_SOURCE_DIR) / "docs" / "screenshot.png"))
        << "docs/screenshot.png differs from the game's frame; run "
           "make_screenshot res docs/screenshot.png (or build the target pictures)\n  made:      "
        << out.string()
        << "\n  committed: " << (fs::path(VORN_SOURCE_DIR) / "docs" / "screenshot.png").string();
}

TEST(ScreenshotOffWindows, RefusesMissingArguments) {
    const std::string command = std::string("\"") + MAKE_SCREENSHOT + "\" res";
    EXPECT_NE(std::system(command.c_str()), 0);
}
