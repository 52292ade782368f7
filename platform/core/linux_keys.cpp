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

// The keysyms of keys that give a control character.
constexpr std::uint32_t KeysymBackSpace = 0xFF08, KeysymTab = 0xFF09, KeysymReturn = 0xFF0D,
                        KeysymEscape = 0xFF1B, KeysymKeypadEnter = 0xFF8D;

} // namespace

std::int32_t pcScancodeFromEvdev(std::uint32_t code) {
    // 84 is unused; 85 (Zenkaku) and 89..95 are keys of other keyboards.
    if (code >= 1 && code <= EvdevSameAsPc && code != 84 && code != 85) return std::int32_t(code);
    for (const EvdevToPc& key : EvdevExtended)
        if (key.evdev == code) return key.scancode;
    return 0;
}

std::int32_t keyCharacter(std::uint32_t unshiftedKeysym) {
    switch (unshiftedKeysym) {
    case KeysymReturn:
    case KeysymKeypadEnter:
        return 13;
    case KeysymEscape:
        return 27;
    case KeysymBackSpace:
        return 8;
    case KeysymTab:
        return 9;
    default:
        // The keysyms of printable ASCII are the characters themselves.
        return unshiftedKeysym >= 32 && unshiftedKeysym < 127 ? std::int32_t(unshiftedKeysym) : 0;
    }
}
