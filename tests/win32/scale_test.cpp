// The window at a whole-number scale on Win32: a move to a monitor of another density.

#include "platform/win32/win32_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr std::int32_t W = 64, H = 48; // small, so that 4x fits any screen

// Under wine a window needs an X display: tests/window/scaled.sh runs this test on one.
bool wineWithoutDisplay() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") && !std::getenv("DISPLAY");
}

// The window's place and size, and the picture it gives back, after the system tells it
// that its monitor's DPI is now dpi and suggests a place.
struct Seen {
    RECT rect;
    std::int32_t x, y;
    bool sameShown;
};

Seen afterDpiChange(Win32Backend& backend, const std::vector<Colour>& picture, UINT dpi,
                    RECT suggested) {
    SendMessageA(static_cast<HWND>(backend.nativeHandle()), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 LPARAM(&suggested));
    Seen seen{};
    GetWindowRect(static_cast<HWND>(backend.nativeHandle()), &seen.rect);
    backend.windowPosition(seen.x, seen.y);
    std::vector<Colour> back(picture.size());
    seen.sameShown = backend.readShownPicture(back.data(), W, H) && back == picture;
    return seen;
}

TEST(Win32Scale, AMoveToAMonitorOfAnotherDensityRescalesTheWindowKeepingItsPicture) {
    if (std::getenv("VORN_SCALE")) GTEST_SKIP() << "VORN_SCALE is set";
    if (wineWithoutDisplay()) GTEST_SKIP() << "no display for wine";
    Win32Backend backend;
    ASSERT_TRUE(backend.openWindow(W, H));
    std::vector<Colour> picture(std::size_t(W) * H);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = 0xFF000000u | Colour(i * 4099);
    backend.show(picture.data(), W, H, {0, 0, W - 1, H - 1});

    struct Case {
        UINT dpi;
        RECT suggested;
        std::int32_t scale;
    };
    const Case cases[] = {
        {192, {101, 51, 101 + 2 * W, 51 + 2 * H}, 2},
        {288, {30, 40, 30 + 3 * W, 40 + 3 * H}, 3},
        {120, {7, 9, 7 + W, 9 + H}, 1}, // 1.25 is 1
        {96, {60, 61, 60 + W, 61 + H}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const Seen seen = afterDpiChange(backend, picture, c.dpi, c.suggested);
        EXPECT_EQ(seen.rect.left, c.suggested.left);
        EXPECT_EQ(seen.rect.top, c.suggested.top);
        EXPECT_EQ(seen.rect.right - seen.rect.left, W * c.scale);
        EXPECT_EQ(seen.rect.bottom - seen.rect.top, H * c.scale);
        // in picture pixels, the remainder kept
        EXPECT_EQ(seen.x, c.suggested.left / c.scale);
        EXPECT_EQ(seen.y, c.suggested.top / c.scale);
        EXPECT_TRUE(seen.sameShown);
    }
    DestroyWindow(static_cast<HWND>(backend.nativeHandle()));
}

} // namespace
