// GoogleTest before X's headers, whose macros (None, Bool) would rename its own names.
#include <gtest/gtest.h>

#include "platform/x11/x11_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace {

struct KeyCase {
    const char* name;
    unsigned keycode; // as an evdev server numbers the key
    unsigned long keysym;
    std::int32_t scancode; // PC set 1
};

// What a US keyboard on Xvfb or an evdev/libinput server sends, and the code the game
// must see: written from the PC keyboard's table, not from ours.
const KeyCase EvdevKeys[] = {
    {"Escape", 9, XK_Escape, 0x01},
    {"1", 10, XK_1, 0x02},
    {"0", 19, XK_0, 0x0B},
    {"Backspace", 22, XK_BackSpace, 0x0E},
    {"Tab", 23, XK_Tab, 0x0F},
    {"q", 24, XK_q, 0x10},
    {"Enter", 36, XK_Return, 0x1C},
    {"left Ctrl", 37, XK_Control_L, 0x1D},
    {"a", 38, XK_a, 0x1E},
    {"left Shift", 50, XK_Shift_L, 0x2A},
    {"z", 52, XK_z, 0x2C},
    {"m", 58, XK_m, 0x32},
    {"right Shift", 62, XK_Shift_R, 0x36},
    {"left Alt", 64, XK_Alt_L, 0x38},
    {"space", 65, XK_space, 0x39},
    {"F1", 67, XK_F1, 0x3B},
    {"F10", 76, XK_F10, 0x44},
    {"F11", 95, XK_F11, 0x57},
    {"F12", 96, XK_F12, 0x58},
    {"keypad Enter", 104, XK_KP_Enter, 0x1C},
    {"right Ctrl", 105, XK_Control_R, 0x1D},
    {"right Alt", 108, XK_Alt_R, 0x38},
    {"Home", 110, XK_Home, 0x47},
    {"Up", 111, XK_Up, 0x48},
    {"Left", 113, XK_Left, 0x4B},
    {"Right", 114, XK_Right, 0x4D},
    {"Down", 116, XK_Down, 0x50},
    {"Delete", 119, XK_Delete, 0x53},
    {"left Windows", 133, XK_Super_L, 0x5B},
    {"Menu", 135, XK_Menu, 0x5D},
    {"keypad 7", 79, XK_KP_Home, 0x47},
};

TEST(X11Keys, EvdevKeycodesGiveThePositionsScancode) {
    for (const KeyCase& k : EvdevKeys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(pcScancodeOfKey(k.keycode, k.keysym, true), k.scancode);
        // A server of another numbering still gets the key by what it says.
        EXPECT_EQ(pcScancodeOfKey(k.keycode + 1000, k.keysym, false), k.scancode);
    }
}

TEST(X11Keys, TheKeysPositionWinsOverWhatItSaysOnEvdev) {
    // A French keyboard: the key where Q is says a, the one where A is says q.
    EXPECT_EQ(pcScancodeOfKey(24, XK_a, true), 0x10);
    EXPECT_EQ(pcScancodeOfKey(38, XK_q, true), 0x1E);
    // The old XFree86 numbering puts Up at 98, where evdev has Katakana.
    EXPECT_EQ(pcScancodeOfKey(98, XK_Up, false), 0x48);
    // A spare keycode a client bound to a key: what it says tells.
    EXPECT_EQ(pcScancodeOfKey(250, XK_F5, true), 0x3F);
}

TEST(X11Keys, KeysWithoutACodeGiveNone) {
    EXPECT_EQ(pcScancodeOfKey(127, XK_Pause, true), 0); // Pause has no one-byte code
    EXPECT_EQ(pcScancodeOfKey(0, NoSymbol, true), 0);
    EXPECT_EQ(pcScancodeOfKey(7, NoSymbol, true), 0);
    EXPECT_EQ(pcScancodeOfKey(300, NoSymbol, true), 0);
}

TEST(X11Keys, EvdevIsToldByEscapeAndUp) {
    EXPECT_TRUE(looksLikeEvdev(XK_Escape, XK_Up));
    EXPECT_FALSE(looksLikeEvdev(XK_Escape, XK_Print)); // XFree86
    EXPECT_FALSE(looksLikeEvdev(NoSymbol, XK_Up));
}

} // namespace
