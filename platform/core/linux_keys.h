#pragma once

// Keys as Linux and the X keyboard extension number them, for the backends of X11 and
// Wayland: the numbers are the same on both, and no header of either is needed.

#include <cstdint>

// PC set-1 scancode (extended keys without their E0 prefix) of a Linux input key code
// (evdev's KEY_*, as Wayland sends them; an X server's keycode less 8); 0 for keys we do
// not map.
std::int32_t pcScancodeFromEvdev(std::uint32_t code);

// The character a key gives without any shift state, from its unshifted keysym: its ASCII
// character, 13 for Enter, 27 for Escape, 8 for Backspace, 9 for Tab, else 0.
std::int32_t keyCharacter(std::uint32_t unshiftedKeysym);
