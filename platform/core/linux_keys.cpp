#include "platform/core/linux_keys.h"

namespace {

// evdev numbers the keys of a PC keyboard by their set-1 scancode up to F12 (88); past it,
// the extended keys have numbers of their own.
constexpr std::uint32_t EvdevSameAsPc = 88;

struct EvdevToPc {
    std::uint32_t evdev;
    std::uint8_t scancode;
};

constexpr EvdevToPc EvdevExtended[] = {
    {96, 0x1C},  // keypad Enter
    {97, 0x1D},  // right Ctrl
    {98, 0x35},  // keypad /
    {99, 0x37},  // Print Screen
    {100, 0x38}, // right Alt
    {102, 0x47}, // Home
    {103, 0x48}, // Up
    {104, 0x49}, // Page Up
    {105, 0x4B}, // Left
    {106, 0x4D}, // Right
    {107, 0x4F}, // End
    {108, 0x50}, // Down
    {109, 0x51}, // Page Down
    {110, 0x52}, // Insert
    {111, 0x53}, // Delete
    {125, 0x5B}, // left Windows
    {126, 0x5C}, // right Windows
    {127, 0x5D}, // Menu
};

// The keysyms that tell an evdev numbering.
constexpr std::uint32_t KeysymEscape = 0xFF1B, KeysymUp = 0xFF52;

// An evdev numbering has the Linux key codes plus 8.
constexpr std::uint32_t EvdevOffset = 8;

struct KeysymToPc {
    std::uint32_t keysym;
    std::uint8_t scancode;
};

// The keys of a US keyboard by what they say, for keymaps of another numbering.
constexpr KeysymToPc KeysymKeys[] = {
    {0xFF1B, 0x01}, // Escape
    {0x31, 0x02},   // 1
    {0x32, 0x03},   // 2
    {0x33, 0x04},   // 3
    {0x34, 0x05},   // 4
    {0x35, 0x06},   // 5
    {0x36, 0x07},   // 6
    {0x37, 0x08},   // 7
    {0x38, 0x09},   // 8
    {0x39, 0x0A},   // 9
    {0x30, 0x0B},   // 0
    {0x2D, 0x0C},   // minus
    {0x3D, 0x0D},   // equal
    {0xFF08, 0x0E}, // BackSpace
    {0xFF09, 0x0F}, // Tab
    {0x71, 0x10},   // q
    {0x77, 0x11},   // w
    {0x65, 0x12},   // e
    {0x72, 0x13},   // r
    {0x74, 0x14},   // t
    {0x79, 0x15},   // y
    {0x75, 0x16},   // u
    {0x69, 0x17},   // i
    {0x6F, 0x18},   // o
    {0x70, 0x19},   // p
    {0x5B, 0x1A},   // bracketleft
    {0x5D, 0x1B},   // bracketright
    {0xFF0D, 0x1C}, // Return
    {0xFFE3, 0x1D}, // Control_L
    {0x61, 0x1E},   // a
    {0x73, 0x1F},   // s
    {0x64, 0x20},   // d
    {0x66, 0x21},   // f
    {0x67, 0x22},   // g
    {0x68, 0x23},   // h
    {0x6A, 0x24},   // j
    {0x6B, 0x25},   // k
    {0x6C, 0x26},   // l
    {0x3B, 0x27},   // semicolon
    {0x27, 0x28},   // apostrophe
    {0x60, 0x29},   // grave
    {0xFFE1, 0x2A}, // Shift_L
    {0x5C, 0x2B},   // backslash
    {0x7A, 0x2C},   // z
    {0x78, 0x2D},   // x
    {0x63, 0x2E},   // c
    {0x76, 0x2F},   // v
    {0x62, 0x30},   // b
    {0x6E, 0x31},   // n
    {0x6D, 0x32},   // m
    {0x2C, 0x33},   // comma
    {0x2E, 0x34},   // period
    {0x2F, 0x35},   // slash
    {0xFFE2, 0x36}, // Shift_R
    {0xFFAA, 0x37}, // KP_Multiply
    {0xFFE9, 0x38}, // Alt_L
    {0x20, 0x39},   // space
    {0xFFE5, 0x3A}, // Caps_Lock
    {0xFFBE, 0x3B}, // F1
    {0xFFBF, 0x3C}, // F2
    {0xFFC0, 0x3D}, // F3
    {0xFFC1, 0x3E}, // F4
    {0xFFC2, 0x3F}, // F5
    {0xFFC3, 0x40}, // F6
    {0xFFC4, 0x41}, // F7
    {0xFFC5, 0x42}, // F8
    {0xFFC6, 0x43}, // F9
    {0xFFC7, 0x44}, // F10
    {0xFF7F, 0x45}, // Num_Lock
    {0xFF14, 0x46}, // Scroll_Lock
    {0xFF95, 0x47}, // KP_Home
    {0xFF97, 0x48}, // KP_Up
    {0xFF9A, 0x49}, // KP_Prior
    {0xFFAD, 0x4A}, // KP_Subtract
    {0xFF96, 0x4B}, // KP_Left
    {0xFF9D, 0x4C}, // KP_Begin
    {0xFF98, 0x4D}, // KP_Right
    {0xFFAB, 0x4E}, // KP_Add
    {0xFF9C, 0x4F}, // KP_End
    {0xFF99, 0x50}, // KP_Down
    {0xFF9B, 0x51}, // KP_Next
    {0xFF9E, 0x52}, // KP_Insert
    {0xFF9F, 0x53}, // KP_Delete
    {0xFFC8, 0x57}, // F11
    {0xFFC9, 0x58}, // F12
    {0xFF8D, 0x1C}, // KP_Enter
    {0xFFE4, 0x1D}, // Control_R
    {0xFFAF, 0x35}, // KP_Divide
    {0xFF61, 0x37}, // Print
    {0xFFEA, 0x38}, // Alt_R
    {0xFE03, 0x38}, // ISO_Level3_Shift
    {0xFF50, 0x47}, // Home
    {0xFF52, 0x48}, // Up
    {0xFF55, 0x49}, // Prior
    {0xFF51, 0x4B}, // Left
    {0xFF53, 0x4D}, // Right
    {0xFF57, 0x4F}, // End
    {0xFF54, 0x50}, // Down
    {0xFF56, 0x51}, // Next
    {0xFF63, 0x52}, // Insert
    {0xFFFF, 0x53}, // Delete
    {0xFFEB, 0x5B}, // Super_L
    {0xFFEC, 0x5C}, // Super_R
    {0xFF67, 0x5D}, // Menu
};

std::int32_t fromKeysym(std::uint32_t keysym) {
    for (const KeysymToPc& key : KeysymKeys)
        if (key.keysym == keysym) return key.scancode;
    return 0;
}

} // namespace

std::int32_t pcScancodeFromEvdev(std::uint32_t code) {
    // 84 is unused; 85 (Zenkaku) and 89..95 are keys of other keyboards.
    if (code >= 1 && code <= EvdevSameAsPc && code != 84 && code != 85) return std::int32_t(code);
    for (const EvdevToPc& key : EvdevExtended)
        if (key.evdev == code) return key.scancode;
    return 0;
}

std::int32_t pcScancodeOfKey(std::uint32_t keycode, std::uint32_t unshiftedKeysym,
                             bool evdevKeycodes) {
    if (evdevKeycodes && keycode >= EvdevOffset)
        if (const std::int32_t code = pcScancodeFromEvdev(keycode - EvdevOffset)) return code;
    return fromKeysym(unshiftedKeysym);
}

bool looksLikeEvdev(std::uint32_t keysymAt9, std::uint32_t keysymAt111) {
    return keysymAt9 == KeysymEscape && keysymAt111 == KeysymUp;
}
