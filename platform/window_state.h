#pragma once

// The one window that the platform services act on; nothing outside platform/ includes this.

#include "platform/backend.h"
#include "platform/core/events.h"
#include "platform/core/input_rules.h"

struct PlatformWindow {
    Backend* backend = nullptr;
    bool open = false;
    EventQueue queue;
    InputRules rules{queue};
    // The backend has lost the picture it showed, so the next present must show it again
    // even when the page did not change.
    bool mustShow = true;
    // Whether the window shows a picture yet.
    bool shown = false;
    // Somebody looks at the window (off only in tests that check the game's state alone).
    bool watched = true;
};

PlatformWindow& platformWindow();

// Hands the backend's pending raw input to the rules.
void pumpRawInput();
// The game has waited a while: the work page leaves its picture to a window that keeps it
// exactly in our memory, as long as the window shows just that.
void leaveWorkPageWhileIdle();
