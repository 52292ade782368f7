#pragma once

// Keys of an X server as the codes the game uses: the rules of X keymaps, which the
// Wayland backend shares, are in the core.

#include "platform/core/key_characters.h"
#include "platform/core/linux_keys.h"
