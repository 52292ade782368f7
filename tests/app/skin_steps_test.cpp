#include "app_fixture.h"
#include "platform/harness.h"

// The settings screen inside the running game: a click on an arrow steps a skin, the next
// frame shows it and "Option" keeps it.

namespace {

constexpr Colour BackgroundColours[2] = {0xFF203040, 0xFF304050};
constexpr Colour FieldColours[2] = {0xFF8090A0, 0xFFB0C0D0};

std::string optionBytes(const std::filesystem::path& dir) {
    return readFileBytes((dir / "Option").string().c_str(), 64);
}

std::string settingsBytes(std::int32_t background, std::int32_t field) {
    std::string bytes;
    for (std::int32_t value : {background, field}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char(std::uint32_t(value) >> shift & 0xFF));
    }
    return bytes;
}

} // namespace

TEST_F(AppTest, ClickOnTheFieldForwardArrowShowsTheNextFieldFromTheNextFrame) {
    for (int i = 0; i < 2; ++i) {
        writePicture("res/bg/" + std::to_string(i) + ".bmp", 640, 480, BackgroundColours[i]);
        writePicture("res/field/" + std::to_string(i) + ".bmp", 369, 318, FieldColours[i]);
    }
    start();
    primePointer();
    clickAt(595, 490);
    ASSERT_EQ(app->settingsShown, 1);
    ASSERT_EQ(optionBytes(dir), settingsBytes(0, 0));

    // Away from the arrows, which are missing and so draw nothing.
    const std::int32_t fieldX = 300, fieldY = 150, backgroundX = 50, backgroundY = 60;
    pointTo(480, 270);
    EXPECT_EQ(shown(fieldX, fieldY), FieldColours[0]);

    backend.press();
    frames(1);
    EXPECT_EQ(app->skins.fieldIndex, 1);
    // The field was drawn before the step, in the same frame.
    EXPECT_EQ(shown(fieldX, fieldY), FieldColours[0]);
    frames(1);
    EXPECT_EQ(shown(fieldX, fieldY), FieldColours[1]);
    EXPECT_EQ(shown(backgroundX, backgroundY), BackgroundColours[0]);
    backend.release();
    frames(2);
    EXPECT_EQ(app->skins.fieldIndex, 1);
    EXPECT_EQ(shown(fieldX, fieldY), FieldColours[1]);
    EXPECT_EQ(optionBytes(dir), settingsBytes(0, 1));
}
