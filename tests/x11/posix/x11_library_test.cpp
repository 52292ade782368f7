#include <gtest/gtest.h>

#include "platform/x11/x11_library.h"

// This machine has both libraries (the build needs their headers, whose packages bring
// them): a library name or a call that is not found here shows no fault on the screen, as
// the game then ends with a word or draws its pictures the slow way.
TEST(X11Library, FindsLibX11AndLibXextWithEveryCall) {
    ASSERT_TRUE(loadX11());
    ASSERT_TRUE(loadXext());
#define VORN_EXPECT_FOUND(name) EXPECT_NE(xlib.name, nullptr) << #name;
    VORN_X11_CALLS(VORN_EXPECT_FOUND)
#undef VORN_EXPECT_FOUND
#define VORN_EXPECT_FOUND(name) EXPECT_NE(xext.name, nullptr) << #name;
    VORN_XEXT_CALLS(VORN_EXPECT_FOUND)
#undef VORN_EXPECT_FOUND
    // Loading again keeps what was found.
    EXPECT_TRUE(loadX11());
    EXPECT_TRUE(loadXext());
}
