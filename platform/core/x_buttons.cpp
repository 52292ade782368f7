/*
 * Maps X button numbers and state masks to the Button codes by two separate stateless routes, one
 * for a single button, one for a whole set.
 */
#include "platform/core/x_buttons.h"

#include "platform/core/events.h"

namespace {

// X's Button1 to Button3, and their bits in an event's state (Button1Mask ...).
constexpr unsigned XLeft = 1, XMiddle = 2, XRight = 3;
constexpr unsigned XLeftMask = 1u << 8, XMiddleMask = 1u << 9, XRightMask = 1u << 10;

} // namespace

std::int32_t xButtonCode(unsigned xButton) {
    switch (xButton) {
    case XLeft:
        return ButtonLeft;
    case XMiddle:
        return ButtonMiddle;
    case XRight:
        return ButtonRight;
    default:
        return 0;
    }
}

// Other state bits are ignored: 0x500 has bits 8 and 10 set and gives ButtonLeft | ButtonRight.
std::int32_t xButtonsDown(unsigned state) {
    std::int32_t down = 0;
    if (state & XLeftMask) down |= ButtonLeft;
    if (state & XMiddleMask) down |= ButtonMiddle;
    if (state & XRightMask) down |= ButtonRight;
    return down;
}
