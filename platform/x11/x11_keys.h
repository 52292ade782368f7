#pragma once

// Keys of an X server as the codes the game uses; no display needed.

#include "platform/core/linux_keys.h"

#include <cstdint>

// PC set-1 scancode (extended keys without their E0 prefix) of an X key. evdevKeycodes:
// the server numbers its keys as Linux's evdev does plus 8, as every Linux X server with
// the evdev or libinput driver and Xvfb do; the position of the key then tells. Otherwise,
// and for keys a server numbers outside that table (a client may bind a spare keycode),
// the key's unshifted keysym tells. 0 for keys we do not map.
std::int32_t pcScancodeOfKey(unsigned keycode, unsigned long unshiftedKeysym, bool evdevKeycodes);

// Whether the keysyms two keycodes give tell an evdev numbering: Escape at 9 and Up at 111.
// (The older XFree86 numbering has Escape at 9 too, but Print at 111.)
bool looksLikeEvdev(unsigned long keysymAt9, unsigned long keysymAt111);
