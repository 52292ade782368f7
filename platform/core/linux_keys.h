#pragma once

// Keys as Linux and the X keyboard extension number them, for the backends of X11 and
// Wayland: the numbers (key codes, keysyms) are the same on both, and no header of either
// is needed.

#include <cstdint>

// PC set-1 scancode (extended keys without their E0 prefix) of a Linux input key code
// (evdev's KEY_*, as Wayland sends them; an X server's keycode less 8); 0 for keys we do
// not map.
std::int32_t pcScancodeFromEvdev(std::uint32_t code);

// PC set-1 scancode of a key of an X keymap (X11's, or one that a Wayland compositor or a
// virtual keyboard sends), by its keycode. evdevKeycodes: the keymap numbers its keys as
// Linux's evdev does plus 8, as every Linux X server with the evdev or libinput driver,
// Xvfb and the compositors' keymaps do; the position of the key then tells. Otherwise
// (a virtual keyboard numbers its keys as it likes), and for keys numbered outside that
// table (a client may bind a spare keycode), the key's unshifted keysym tells. 0 for keys
// we do not map.
std::int32_t pcScancodeOfKey(std::uint32_t keycode, std::uint32_t unshiftedKeysym,
                             bool evdevKeycodes);

// Whether the keysyms two keycodes give tell an evdev numbering: Escape at 9 and Up at 111.
// (The older XFree86 numbering has Escape at 9 too, but Print at 111.)
bool looksLikeEvdev(std::uint32_t keysymAt9, std::uint32_t keysymAt111);
