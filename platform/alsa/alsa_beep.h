#pragma once

// The beep's device of the Linux backends (X11 and Wayland): ALSA's "default" device.

#include "platform/core/beep_player.h"

#include <memory>

std::unique_ptr<BeepDevice> alsaBeepDevice();
