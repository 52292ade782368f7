// Where the window opens and how its position reads back, on the headless backend.

#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

// The desktop and window sizes, then the position at which the window must open.
struct CentreCase {
    std::int32_t desktopWidth, desktopHeight;
    std::int32_t width, height;
    std::int16_t x, y;
};

// The position asked for, then what must be read back after it is cut to 16 bits.
struct PositionCase {
    std::int32_t x, y;
    std::int16_t readX, readY;
};

class WindowServices : public ::testing::Test {
  protected:
    HeadlessBackend backend;

    void SetUp() override { installBackend(&backend); }
    // Uninstalled before the fixture, and the backend in it, is destroyed.
    void TearDown() override { installBackend(nullptr); }
};

// Half the spare room, rounded down, also when the desktop is smaller than the window.
TEST_F(WindowServices, OpensCentredOnTheDesktop) {
    // A height of 1024 leaves 513 spare rows, so y is 256. With 647 for 648 the spare is -1 and x
    // must be -1, where plain integer division would give 0.
    const CentreCase cases[] = {
        {1280, 1024, 648, 511, 316, 256}, {1920, 1080, 648, 511, 636, 284},
        {649, 512, 648, 511, 0, 0},       {648, 511, 648, 511, 0, 0},
        {647, 510, 648, 511, -1, -1},     {640, 480, 648, 511, -4, -16},
        {100, 100, 103, 105, -2, -3},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktopWidth << "x" << c.desktopHeight << " desktop, "
                                        << c.width << "x" << c.height << " window");
        // The desktop size must be set before the screen opens, since opening places the window.
        backend.desktopWidth = c.desktopWidth;
        backend.desktopHeight = c.desktopHeight;
        openScreen(c.width, c.height);
        // No row expects 99, so a call that leaves the values alone fails.
        std::int16_t x = 99, y = 99;
        getWindowPosition(x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(WindowServices, PositionReadsBackAsSigned16Bit) {
    openScreen(648, 511);
    // 40000 reads back as 40000 - 65536 = -25536, and 65539 as 3.
    const PositionCase cases[] = {
        {10, 20, 10, 20},
        {-5, -7, -5, -7},
        {32767, -32768, 32767, -32768},
        {32768, -32769, -32768, 32767},
        {40000, -40000, -25536, 25536},
        {65536 + 3, 0, 3, 0},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        moveWindow(c.x, c.y);
        // The backend keeps the full 32-bit position; only reading it back narrows it.
        EXPECT_EQ(backend.windowX, c.x);
        EXPECT_EQ(backend.windowY, c.y);
        std::int16_t x = 0, y = 0;
        getWindowPosition(x, y);
        EXPECT_EQ(x, c.readX);
        EXPECT_EQ(y, c.readY);
    }
}

} // namespace
