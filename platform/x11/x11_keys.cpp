/*
 * Turns an X key into a PC scancode in two ways. Where the server numbers its keys as evdev does,
 * the keycode alone decides, so the physical place of the key counts whatever the layout says.
 * Otherwise, or when that finds nothing, the unshifted keysym is looked up in a table.
 * looksLikeEvdev tells the two numberings apart from two sample keys.
 */
#include "platform/x11/x11_keys.h"

#include "platform/core/linux_keys.h"

#include <X11/keysym.h>

namespace {

// An evdev numbering has the Linux key codes plus 8.
constexpr std::uint32_t EvdevOffset = 8;

struct KeysymToPc {
    unsigned long keysym;
    // One byte without an extended-key mark, so twin keys share a code: Return and KP_Enter are
    // both 0x1C.
    std::uint8_t scancode;
};

// The keys of a US keyboard by what they say, for servers of another numbering.
constexpr KeysymToPc KeysymKeys[] = {
    {XK_Escape, 0x01},
    {XK_1, 0x02},
    {XK_2, 0x03},
    {XK_3, 0x04},
    {XK_4, 0x05},
    {XK_5, 0x06},
    {XK_6, 0x07},
    {XK_7, 0x08},
    {XK_8, 0x09},
    {XK_9, 0x0A},
    {XK_0, 0x0B},
    {XK_minus, 0x0C},
    {XK_equal, 0x0D},
    {XK_BackSpace, 0x0E},
    {XK_Tab, 0x0F},
    {XK_q, 0x10},
    {XK_w, 0x11},
    {XK_e, 0x12},
    {XK_r, 0x13},
    {XK_t, 0x14},
    {XK_y, 0x15},
    {XK_u, 0x16},
    {XK_i, 0x17},
    {XK_o, 0x18},
    {XK_p, 0x19},
    {XK_bracketleft, 0x1A},
    {XK_bracketright, 0x1B},
    {XK_Return, 0x1C},
    {XK_Control_L, 0x1D},
    {XK_a, 0x1E},
    {XK_s, 0x1F},
    {XK_d, 0x20},
    {XK_f, 0x21},
    {XK_g, 0x22},
    {XK_h, 0x23},
    {XK_j, 0x24},
    {XK_k, 0x25},
    {XK_l, 0x26},
    {XK_semicolon, 0x27},
    {XK_apostrophe, 0x28},
    {XK_grave, 0x29},
    {XK_Shift_L, 0x2A},
    {XK_backslash, 0x2B},
    {XK_z, 0x2C},
    {XK_x, 0x2D},
    {XK_c, 0x2E},
    {XK_v, 0x2F},
    {XK_b, 0x30},
    {XK_n, 0x31},
    {XK_m, 0x32},
    {XK_comma, 0x33},
    {XK_period, 0x34},
    {XK_slash, 0x35},
    {XK_Shift_R, 0x36},
    {XK_KP_Multiply, 0x37},
    {XK_Alt_L, 0x38},
    {XK_space, 0x39},
    {XK_Caps_Lock, 0x3A},
    {XK_F1, 0x3B},
    {XK_F2, 0x3C},
    {XK_F3, 0x3D},
    {XK_F4, 0x3E},
    {XK_F5, 0x3F},
    {XK_F6, 0x40},
    {XK_F7, 0x41},
    {XK_F8, 0x42},
    {XK_F9, 0x43},
    {XK_F10, 0x44},
    {XK_Num_Lock, 0x45},
    {XK_Scroll_Lock, 0x46},
    {XK_KP_Home, 0x47},
    {XK_KP_Up, 0x48},
    {XK_KP_Prior, 0x49},
    {XK_KP_Subtract, 0x4A},
    {XK_KP_Left, 0x4B},
    {XK_KP_Begin, 0x4C},
    {XK_KP_Right, 0x4D},
    {XK_KP_Add, 0x4E},
    {XK_KP_End, 0x4F},
    {XK_KP_Down, 0x50},
    {XK_KP_Next, 0x51},
    {XK_KP_Insert, 0x52},
    {XK_KP_Delete, 0x53},
    {XK_F11, 0x57},
    {XK_F12, 0x58},
    {XK_KP_Enter, 0x1C},
    {XK_Control_R, 0x1D},
    {XK_KP_Divide, 0x35},
    {XK_Print, 0x37},
    {XK_Alt_R, 0x38},
    {XK_ISO_Level3_Shift, 0x38},
    {XK_Home, 0x47},
    {XK_Up, 0x48},
    {XK_Prior, 0x49},
    {XK_Left, 0x4B},
    {XK_Right, 0x4D},
    {XK_End, 0x4F},
    {XK_Down, 0x50},
    {XK_Next, 0x51},
    {XK_Insert, 0x52},
    {XK_Delete, 0x53},
    {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},
};

// Compares exact keysyms, so it needs the unshifted one: XK_a gives 0x1E, while XK_A is not in the
// table and gives 0.
std::int32_t fromKeysym(unsigned long keysym) {
    for (const KeysymToPc& key : KeysymKeys)
        if (key.keysym == keysym) return key.scancode;
    return 0;
}

} // namespace

std::int32_t pcScancodeOfKey(unsigned keycode, unsigned long unshiftedKeysym, bool evdevKeycodes) {
    // Keycode 9 becomes evdev code 1. The lower bound keeps the unsigned subtraction from
    // wrapping, and a result of 0 falls through to the keysym.
    if (evdevKeycodes && keycode >= EvdevOffset)
        if (const std::int32_t code = pcScancodeFromEvdev(keycode - EvdevOffset)) return code;
    return fromKeysym(unshiftedKeysym);
}

// Under evdev numbering Escape is 1 + 8 = 9 and Up is 103 + 8 = 111. Both must match, since Escape
// is also 9 in the older XFree86 numbering; a keymap that moves either key gives false.
bool looksLikeEvdev(unsigned long keysymAt9, unsigned long keysymAt111) {
    return keysymAt9 == XK_Escape && keysymAt111 == XK_Up;
}
