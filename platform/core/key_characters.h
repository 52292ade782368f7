#pragma once

// The characters of keys, one table for every backend.

#include <cstdint>

// The character a key gives without any shift state: 13 for Enter and keypad Enter, 27 for
// Escape, 8 for Backspace and 9 for Tab, told by the key's PC set-1 scancode; for any other
// key the printable ASCII character that its unshifted symbol is, else 0. The symbol is a
// Unicode code point, as the keysyms of X and xkb, SDL's keycodes and Windows' key
// characters are for ASCII.
std::int32_t keyCharacter(std::int32_t scancode, std::uint32_t unshiftedSymbol);
