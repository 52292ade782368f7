/*
 * Runs one frame of the settings screen: it draws the arrows, advances the press state from the
 * last event, then highlights the arrow under the pointer or has it step its skin list. The press
 * state lives in the caller's variables and is updated before the arrow is used, so a press acts
 * in the frame that first sees it.
 */
#include "skins/settings_screen.h"

#include "platform/core/draw.h"
#include "skins/slots.h"

namespace {

struct Arrow {
    std::int32_t x;
    std::int32_t y;
    Slot picture;
    Slot highlight;
    SkinRequest request;
    Slot target;
};

// In the order the pointer is looked up.
constexpr Arrow Arrows[] = {
    {143, 244, ArrowLeftImage, ArrowLeftHoverImage, PreviousField, FieldImage},
    {455, 244, ArrowRightImage, ArrowRightHoverImage, NextField, FieldImage},
    {250, 444, ArrowLeftImage, ArrowLeftHoverImage, PreviousBackground, BackgroundImage},
    {347, 444, ArrowRightImage, ArrowRightHoverImage, NextBackground, BackgroundImage},
};

// The pointer area reaches 2 pixels above the arrow and covers the larger highlighted
// picture: 54 x 54, both ends inclusive.
constexpr std::int32_t AreaSide = 54;
constexpr std::int32_t AreaAbove = 2;

bool isUnderPointer(const Arrow& arrow, std::int32_t x, std::int32_t y) {
    const std::int32_t top = arrow.y - AreaAbove;
    // The arrow at 143, 244 covers x 143 to 196 and y 242 to 295.
    return x >= arrow.x && x <= arrow.x + AreaSide - 1 && y >= top && y <= top + AreaSide - 1;
}

const Arrow* arrowUnderPointer(std::int32_t x, std::int32_t y) {
    for (const Arrow& arrow : Arrows) {
        if (isUnderPointer(arrow, x, y)) return &arrow;
    }
    return nullptr;
}

// A press still in view on the next frame finds the state disarmed and turns 1 into 2, which stops
// the stepping. Other event kinds leave the state alone, so a movement taken right after the press
// keeps it at 1 and the arrow steps on each frame.
void updatePressState(const SettingsScreenView& view) {
    if (view.event.kind == ButtonPress) {
        if (view.settingsArmed == 1) {
            view.settingsPress = 1;
            view.settingsArmed = 0;
        } else {
            view.settingsPress = 2;
        }
    } else if (view.event.kind == ButtonRelease) {
        view.settingsPress = 0;
        view.settingsArmed = 1;
    }
}

} // namespace

void settingsScreenFrame(const SettingsScreenView& view) {
    for (const Arrow& arrow : Arrows) {
        putImage(nullptr, arrow.x, arrow.y, view.images[arrow.picture], PutAlpha, 255);
    }
    updatePressState(view);

    const Arrow* arrow = arrowUnderPointer(view.pointerX, view.pointerY);
    if (!arrow) return;
    if (view.settingsPress == 0) {
        putImage(nullptr, arrow->x, arrow->y, view.images[arrow->highlight], PutAlpha, 255);
    } else if (view.settingsPress == 1) {
        selectSkin(view.skins, arrow->request, view.images[arrow->target]);
    }
}
