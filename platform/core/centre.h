#pragma once

#include <cstdint>

// Where a window of size starts so that it is centred on a desktop side of desktopSize that
// starts at desktopStart; a half pixel left over goes right (or down), also for a desktop
// smaller than the window.
constexpr std::int32_t centredStart(std::int32_t desktopStart, std::int32_t desktopSize,
                                    std::int32_t size) {
    const std::int64_t room = std::int64_t(desktopSize) - size;
    const std::int64_t half = room >= 0 ? room / 2 : -((1 - room) / 2);
    return std::int32_t(desktopStart + half);
}
