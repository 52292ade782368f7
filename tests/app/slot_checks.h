#pragma once

#include "app/game_app.h"

#include <gtest/gtest.h>

// The size of every picture slot as start-up makes it. Skin steps replace slots 3 and 11,
// but every slot keeps its size for the whole run.
struct SlotShape {
    std::int32_t width, height;
};
inline constexpr SlotShape SlotSizes[SlotCount] = {
    {40, 40}, {40, 40}, {40, 40}, {640, 480}, {23, 21},  {23, 21},  {23, 21},  {50, 46},
    {50, 46}, {53, 49}, {53, 49}, {369, 318}, {251, 40}, {229, 40}, {321, 35},
};

inline void expectSlotsIntact(const GameApp& app) {
    for (int s = 0; s < SlotCount; ++s) {
        const Image image = app.images[s];
        ASSERT_NE(image, nullptr) << "slot " << s;
        ASSERT_EQ(image->width, SlotSizes[s].width) << "slot " << s;
        ASSERT_EQ(image->height, SlotSizes[s].height) << "slot " << s;
        ASSERT_EQ(image->pixels.size(), std::size_t(image->width) * std::size_t(image->height))
            << "slot " << s;
    }
}
