#pragma once

#include "platform/core/events.h"
#include "platform/core/image.h"
#include "skins/skin_catalogue.h"

#include <cstdint>

// What the settings screen reads and changes of the application, one frame at a time.
struct SettingsScreenView {
    std::int32_t& settingsPress; // 0 idle, 1 act on this frame, 2 held
    std::int32_t& settingsArmed; // 1 once a release has been seen since the last press
    Image* images;               // the picture slots, indexed by Slot
    SkinCatalogue& skins;
    std::int32_t pointerX; // from the last pointer movement
    std::int32_t pointerY;
    const InputEvent& event; // the last event taken, also in frames that took none
};

// Draws the four arrows, follows the press state and steps the skin under the pointer,
// at most once per call.
void settingsScreenFrame(const SettingsScreenView& view);
